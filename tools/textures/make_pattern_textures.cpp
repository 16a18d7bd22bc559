// Draws the patterns the track and the skins paint with:
//
//   orbel_make_pattern_textures <assets folder>
//
// writes under textures/patterns/: hazard.png (yellow and black diagonal stripes, for what hurts
// the glass ball: the sweeper's blade, the crates), spikes.png (red and white, long and low for
// the spike strip, which stretches one picture over its whole width), and stripes.png and
// dots.png (white and grey, for the coloured balls of the patterned skins, whose materials tint
// them). The same pictures on every run; they are kept in git.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "kiln/render/image.h"

namespace {

struct Colour {
    float r, g, b;
};

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

kiln::Image blank(int width, int height) {
    kiln::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    return image;
}

void put(kiln::Image& image, int x, int y, Colour c) {
    std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    out[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
    out[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
    out[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
    out[3] = 255;
}

// `bands` pairs of diagonal stripes across a `width` × `height` picture, at 45 degrees in
// pixels, so a square picture tiles.
kiln::Image stripes(int width, int height, int bands, Colour first, Colour second) {
    kiln::Image image = blank(width, height);
    const float period = static_cast<float>(width) / static_cast<float>(bands);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float phase = std::fmod(static_cast<float>(x + y), period) / period;  // 0..1
            // One pixel of blend at each edge, as the samples of a wider brush would give.
            const float edge = 1.0f / period;
            const float toSecond =
                std::clamp((std::abs(phase - 0.5f) * 2.0f - 0.5f) / edge + 0.5f, 0.0f, 1.0f);
            put(image, x, y, mix(first, second, toSecond));
        }
    }
    return image;
}

// Round dots of `second` on `first`, `across` of them along the width in a staggered grid, each
// `share` of its cell wide.
kiln::Image dots(int width, int height, int across, float share, Colour first, Colour second) {
    kiln::Image image = blank(width, height);
    const float cell = static_cast<float>(width) / static_cast<float>(across);
    const float radius = cell * share * 0.5f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float row = std::floor((static_cast<float>(y) + 0.5f) / cell);
            // Every other row moves half a cell along.
            const float shift = std::fmod(row, 2.0f) * 0.5f * cell;
            const float cx = std::fmod(static_cast<float>(x) + 0.5f + shift, cell) - cell / 2;
            const float cy = std::fmod(static_cast<float>(y) + 0.5f, cell) - cell / 2;
            const float inside = std::clamp(radius - std::hypot(cx, cy) + 0.5f, 0.0f, 1.0f);
            put(image, x, y, mix(first, second, inside));
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orbel_make_pattern_textures <assets folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "textures" / "patterns";
    std::filesystem::create_directories(folder);
    const Colour yellow{0.98f, 0.78f, 0.10f};
    const Colour black{0.10f, 0.10f, 0.12f};
    const Colour red{0.86f, 0.16f, 0.14f};
    const Colour white{0.96f, 0.94f, 0.92f};
    const Colour pureWhite{1.0f, 1.0f, 1.0f};
    const Colour grey{0.42f, 0.42f, 0.42f};
    const bool ok = kiln::writePng(stripes(128, 128, 4, yellow, black), folder / "hazard.png") &&
                    kiln::writePng(stripes(512, 64, 24, red, white), folder / "spikes.png") &&
                    kiln::writePng(stripes(128, 128, 6, pureWhite, grey), folder / "stripes.png") &&
                    kiln::writePng(dots(128, 128, 4, 0.55f, pureWhite, grey), folder / "dots.png");
    if (!ok) {
        std::fprintf(stderr, "cannot write the patterns under %s\n", folder.c_str());
        return 1;
    }
    std::printf("wrote the patterns to %s\n", folder.c_str());
    return 0;
}
