// Draws the screens' sprites into assets/sprites/ui/: panels, pills, round buttons, icons (gear,
// restart, close, level list, lock, shop), the settings switches, coins, stars, the hint's hand
// and the glow of a hit round the screen's edge. Shapes are tested per
// sample on a 4 × 4 grid in each pixel, so edges are smooth; white shapes are tinted by the images
// that show them, the others carry their own colours. The output is the same on every run; the
// pictures are kept in git.
//
//   g++ -std=c++20 -O2 tools/make_ui_sprites.cpp -o /tmp/make_ui_sprites
//   /tmp/make_ui_sprites assets
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSamples = 4;

struct Colour {
    float r, g, b, a;
};

constexpr Colour kWhite{1, 1, 1, 1};
constexpr Colour kGreen{0.18f, 0.80f, 0.44f, 1};
constexpr Colour kGrey{0.50f, 0.55f, 0.58f, 1};
constexpr Colour kGold{0.98f, 0.78f, 0.10f, 1};
constexpr Colour kDarkGold{0.80f, 0.52f, 0.05f, 1};
constexpr Colour kLightGold{1.0f, 0.92f, 0.55f, 1};

// A point in a sprite, in pixels from its centre, y up.
struct Point {
    float x, y;
};
using Shape = std::function<bool(Point)>;

float length(Point p) {
    return std::hypot(p.x, p.y);
}

Shape disc(Point centre, float radius) {
    return [=](Point p) { return length({p.x - centre.x, p.y - centre.y}) <= radius; };
}

Shape ring(Point centre, float inner, float outer) {
    return [=](Point p) {
        const float d = length({p.x - centre.x, p.y - centre.y});
        return d >= inner && d <= outer;
    };
}

// A rectangle of half size (hx, hy) with corners rounded by `radius`.
Shape roundedRect(float hx, float hy, float radius) {
    return [=](Point p) {
        const float qx = std::max(std::abs(p.x) - (hx - radius), 0.0f);
        const float qy = std::max(std::abs(p.y) - (hy - radius), 0.0f);
        return std::abs(p.x) <= hx && std::abs(p.y) <= hy && std::hypot(qx, qy) <= radius;
    };
}

// A stroke of half width `width` from a to b, with round ends.
Shape segment(Point a, Point b, float width) {
    return [=](Point p) {
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float t =
            std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) <= width;
    };
}

// A filled polygon (even-odd rule).
Shape polygon(std::vector<Point> corners) {
    return [corners = std::move(corners)](Point p) {
        bool inside = false;
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Point a = corners[i], b = corners[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside;
    };
}

std::vector<Point> starCorners(float outer, float inner) {
    std::vector<Point> corners;
    for (int i = 0; i < 10; ++i) {
        const float angle = kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        corners.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return corners;
}

Shape unite(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](Point p) {
        return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s(p); });
    };
}

Shape subtract(Shape from, Shape hole) {
    return [=](Point p) { return from(p) && !hole(p); };
}

// How opaque a layer is at a point, 0 to 1: a shape's soft edge.
using Fade = std::function<float(Point)>;

struct Layer {
    Shape shape;
    Colour colour;
    Fade fade = {};
};

// Composites the layers, first at the bottom, and writes the PNG.
bool draw(const std::filesystem::path& file, int width, int height,
          const std::vector<Layer>& layers) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::array<float, 4> sum{};  // premultiplied
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Point p{x + (sx + 0.5f) / kSamples - width / 2.0f,
                                  height / 2.0f - (y + (sy + 0.5f) / kSamples)};
                    std::array<float, 4> sample{};
                    for (const Layer& layer : layers) {
                        if (!layer.shape(p)) continue;
                        const float a = layer.colour.a * (layer.fade ? layer.fade(p) : 1.0f);
                        sample = {layer.colour.r * a + sample[0] * (1 - a),
                                  layer.colour.g * a + sample[1] * (1 - a),
                                  layer.colour.b * a + sample[2] * (1 - a),
                                  a + sample[3] * (1 - a)};
                    }
                    for (int c = 0; c < 4; ++c) sum[c] += sample[c];
                }
            }
            const float n = kSamples * kSamples;
            const float alpha = sum[3] / n;
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<std::uint8_t>(
                    std::lround(alpha > 0 ? std::clamp(sum[c] / sum[3], 0.0f, 1.0f) * 255 : 0));
            }
            out[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4)) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

Shape gear() {
    const auto body = [](Point p) {
        const float angle = std::atan2(p.y, p.x);
        // Eight teeth: the radius steps between the rim and the tooth tips.
        const float tooth = std::cos(angle * 8) > 0.2f ? 54.0f : 43.0f;
        return length(p) <= tooth;
    };
    return subtract(body, disc({0, 0}, 19));
}

// A circular arrow: most of a ring, with an arrow head at its upper end.
// `shape` moved by `by`.
Shape moved(Shape shape, Point by) {
    return [=](Point p) { return shape({p.x - by.x, p.y - by.y}); };
}

// Four rounded tiles in a square: the level list.
Shape levelTiles() {
    std::vector<Shape> tiles;
    for (float x : {-25.0f, 25.0f}) {
        for (float y : {-25.0f, 25.0f}) tiles.push_back(moved(roundedRect(20, 20, 6), {x, y}));
    }
    return unite(tiles);
}

// A padlock: a rounded body with a keyhole under a shackle.
Shape padlock() {
    const Shape body = moved(roundedRect(40, 30, 8), {0, -22});
    const Shape keyhole = unite({disc({0, -16}, 8), segment({0, -18}, {0, -36}, 4)});
    const Shape shackle = subtract(ring({0, 14}, 18, 29), [](Point p) { return p.y < 8; });
    return unite({subtract(body, keyhole), shackle});
}

Shape restartArrow() {
    const auto arc = [](Point p) {
        const float d = length(p);
        float angle = std::atan2(p.y, p.x) * 180 / kPi;  // -180..180
        if (angle < 0) angle += 360;
        return d >= 32 && d <= 46 && !(angle > 60 && angle < 115);
    };
    const float a = 60 * kPi / 180;
    const Point tip{39 * std::cos(a), 39 * std::sin(a)};
    const Shape head =
        polygon({{tip.x - 22, tip.y + 26}, {tip.x + 26, tip.y + 4}, {tip.x - 6, tip.y - 30}});
    return unite({arc, head});
}

// `shape` grown by `by` pixels all round (tested on sixteen directions): an outline under it.
Shape grown(Shape shape, float by) {
    return [=](Point p) {
        if (shape(p)) return true;
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) * kPi / 8;
            if (shape({p.x + by * std::cos(angle), p.y + by * std::sin(angle)})) return true;
        }
        return false;
    };
}

// A hand pointing up with its index finger, the finger's tip at the top: the hint's finger.
Shape pointingHand() {
    return unite({segment({0, 8}, {0, 62}, 13),               // the index finger
                  moved(roundedRect(38, 34, 16), {10, -30}),  // the palm
                  segment({22, -2}, {22, 6}, 11), segment({42, -6}, {42, 2}, 10),  // knuckles
                  segment({-26, -36}, {-42, -8}, 11),                              // the thumb
                  moved(roundedRect(30, 12, 5), {10, -74})});                      // the cuff
}

// Opaque at the picture's edge, clear `band` pixels in: a glow round a frame of half size
// (hx, hy).
Fade edgeGlow(float hx, float hy, float band) {
    return [=](Point p) {
        const float inside = std::min(hx - std::abs(p.x), hy - std::abs(p.y));
        const float t = std::clamp(1.0f - inside / band, 0.0f, 1.0f);
        return t * t;
    };
}

// A bag with a handle: the skins shop.
Shape shopBag() {
    const Shape bag = polygon({{-40, 22}, {40, 22}, {48, -48}, {-48, -48}});
    const Shape handle = subtract(ring({0, 22}, 16, 26), [](Point p) { return p.y < 22; });
    return unite({bag, handle});
}

Shape swipeArrows() {
    return unite({segment({-90, 0}, {90, 0}, 9), polygon({{-124, 0}, {-82, 30}, {-82, -30}}),
                  polygon({{124, 0}, {82, 30}, {82, -30}})});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ui_sprites <assets folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "sprites" / "ui";
    std::filesystem::create_directories(folder);
    bool ok = true;
    const auto write = [&](const char* name, int width, int height,
                           const std::vector<Layer>& layers) {
        ok = draw(folder / name, width, height, layers) && ok;
    };

    // Tinted white shapes, drawn at half the size they show at (or at it).
    write("panel.png", 450, 580, {{roundedRect(223, 288, 40), kWhite}});
    write("button.png", 300, 86, {{roundedRect(148, 41, 41), kWhite}});
    write("pill.png", 200, 64, {{roundedRect(98, 30, 30), kWhite}});
    write("track.png", 200, 22, {{roundedRect(99, 10, 10), kWhite}});
    write("circle.png", 128, 128, {{disc({0, 0}, 62), kWhite}});
    write("icon_gear.png", 128, 128, {{gear(), kWhite}});
    write("icon_restart.png", 128, 128, {{restartArrow(), kWhite}});
    write(
        "icon_close.png", 128, 128,
        {{unite({segment({-34, -34}, {34, 34}, 10), segment({-34, 34}, {34, -34}, 10)}), kWhite}});
    write("icon_levels.png", 128, 128, {{levelTiles(), kWhite}});
    write("icon_lock.png", 128, 128, {{padlock(), kWhite}});
    write("swipe.png", 256, 96, {{swipeArrows(), kWhite}});
    write("icon_shop.png", 128, 128, {{shopBag(), kWhite}});
    write("edge_glow.png", 128, 128, {{[](Point) { return true; }, kWhite, edgeGlow(64, 64, 22)}});
    write("star_slot.png", 128, 128, {{polygon(starCorners(60, 26)), kWhite}});

    // Shapes with colours of their own.
    write("switch_on.png", 220, 106,
          {{roundedRect(108, 51, 51), kGreen}, {disc({57, 0}, 42), kWhite}});
    write("switch_off.png", 220, 106,
          {{roundedRect(108, 51, 51), kGrey}, {disc({-57, 0}, 42), kWhite}});
    write("coin.png", 128, 128,
          {{disc({0, 0}, 60), kDarkGold},
           {disc({0, 0}, 52), kGold},
           {ring({0, 0}, 38, 43), kDarkGold},
           {segment({-10, 18}, {-10, -18}, 5), kLightGold},
           {segment({8, 18}, {8, -18}, 5), kLightGold}});
    write("star.png", 128, 128,
          {{polygon(starCorners(61, 27)), kDarkGold}, {polygon(starCorners(52, 23)), kGold}});
    // The glass ball with coloured balls inside.
    write("ball.png", 128, 128,
          {{disc({0, 0}, 60), {0.70f, 0.88f, 1.0f, 0.45f}},
           {ring({0, 0}, 54, 60), {0.85f, 0.95f, 1.0f, 0.95f}},
           {disc({-18, -16}, 17), {0.95f, 0.30f, 0.35f, 1}},
           {disc({18, -18}, 16), {0.25f, 0.55f, 0.98f, 1}},
           {disc({0, 14}, 17), {0.98f, 0.80f, 0.15f, 1}},
           {disc({-26, 28}, 9), {1, 1, 1, 0.8f}}});
    // The hint's hand: white with a dark outline, so it reads over any road.
    write("hand.png", 128, 184,
          {{grown(pointingHand(), 6), {0.05f, 0.07f, 0.16f, 0.85f}}, {pointingHand(), kWhite}});
    // The shattered glass ball of the lose panel.
    write("broken_ball.png", 160, 160,
          {{disc({0, 0}, 74), {0.70f, 0.88f, 1.0f, 0.35f}},
           {ring({0, 0}, 67, 75), {0.85f, 0.95f, 1.0f, 0.95f}},
           {unite({segment({-6, 70}, {4, 30}, 3), segment({4, 30}, {-14, 4}, 3),
                   segment({-14, 4}, {10, -24}, 3), segment({10, -24}, {-2, -70}, 3),
                   segment({-14, 4}, {-50, 10}, 3), segment({10, -24}, {46, -30}, 3),
                   segment({4, 30}, {40, 48}, 3)}),
            {1, 1, 1, 0.95f}}});
    if (ok) std::printf("wrote the UI sprites to %s\n", folder.c_str());
    return ok ? 0 : 1;
}
