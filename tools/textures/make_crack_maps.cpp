// Draws the glass ball's crack maps: white cracks on black, one picture per number of hits
// taken (1 to 3). Each hit adds a star of cracks that branch and wander out from its point, with
// a ring of short cracks around it. The same seed always draws the same pictures.
//
//   orbel_make_crack_maps <assets folder>   writes textures/cracks/crack_<n>.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "kiln/render/image.h"

namespace {

constexpr int kSize = 512;
constexpr float kPi = 3.14159265f;

struct Canvas {
    kiln::Image image;
    Canvas() {
        image.width = kSize;
        image.height = kSize;
        image.rgba.assign(kSize * kSize * 4, 0);
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    }
    // A soft dot; the texture wraps around the sphere horizontally.
    void dot(float x, float y, float radius, float strength) {
        const int r = static_cast<int>(std::ceil(radius)) + 1;
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                const int py = static_cast<int>(y) + dy;
                if (py < 0 || py >= kSize) continue;
                const int px = ((static_cast<int>(x) + dx) % kSize + kSize) % kSize;
                const float d = std::hypot(dx + (x - std::floor(x)), dy + (y - std::floor(y)));
                const float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f) * strength;
                std::uint8_t* texel = &image.rgba[(py * kSize + px) * 4];
                const auto value = static_cast<std::uint8_t>(
                    std::max<float>(texel[0], std::min(255.0f, cover * 255.0f)));
                texel[0] = texel[1] = texel[2] = value;
            }
        }
    }
    void line(float x0, float y0, float x1, float y1, float width, float strength) {
        const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2.0f) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width, strength);
        }
    }
};

// A crack that wanders from (x, y) along `angle`, thinning, and now and then splits.
void crack(Canvas& canvas, std::mt19937& random, float x, float y, float angle, float length,
           float width, int depth) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int segments = std::max(2, static_cast<int>(length / 9.0f));
    for (int i = 0; i < segments; ++i) {
        angle += (unit(random) - 0.5f) * 0.7f;
        const float step = length / static_cast<float>(segments);
        const float nx = x + std::cos(angle) * step;
        const float ny = y + std::sin(angle) * step;
        canvas.line(x, y, nx, ny, width, 1.0f);
        x = nx;
        y = ny;
        width = std::max(0.5f, width * 0.93f);
        if (depth > 0 && unit(random) < 0.12f) {
            crack(canvas, random, x, y, angle + (unit(random) < 0.5f ? -0.8f : 0.8f),
                  length * 0.45f, width * 0.8f, depth - 1);
        }
    }
}

void hit(Canvas& canvas, std::mt19937& random, float x, float y) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int arms = 7 + static_cast<int>(unit(random) * 5.0f);
    for (int arm = 0; arm < arms; ++arm) {
        const float angle = 2.0f * kPi * (static_cast<float>(arm) + unit(random) * 0.6f) / arms;
        crack(canvas, random, x, y, angle, 90.0f + unit(random) * 110.0f, 2.2f, 2);
    }
    // The ring of short cracks between the arms, where the glass gave way around the hit.
    const float ring = 22.0f + unit(random) * 12.0f;
    for (int arm = 0; arm < arms; ++arm) {
        const float a0 = 2.0f * kPi * arm / arms + unit(random) * 0.3f;
        const float a1 = a0 + 2.0f * kPi / arms * (0.5f + unit(random) * 0.4f);
        canvas.line(x + std::cos(a0) * ring, y + std::sin(a0) * ring, x + std::cos(a1) * ring,
                    y + std::sin(a1) * ring, 1.3f, 0.9f);
    }
    canvas.dot(x, y, 3.5f, 1.0f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "textures" / "cracks";
    // Where each hit lands on the ball's texture, in pixels.
    const float hits[3][2] = {{150, 260}, {360, 170}, {300, 380}};
    std::mt19937 random(20261223u);
    Canvas canvas;
    for (int count = 1; count <= 3; ++count) {
        hit(canvas, random, hits[count - 1][0], hits[count - 1][1]);
        const auto file = folder / ("crack_" + std::to_string(count) + ".png");
        if (!kiln::writePng(canvas.image, file)) return 1;
        std::printf("wrote %s\n", file.string().c_str());
    }
    return 0;
}
