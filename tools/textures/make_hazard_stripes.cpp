// Draws the stripes that mark what hurts the glass ball: diagonal bands of two colours, with a
// soft edge between them, tiling across the picture's width.
//
//   orbel_make_hazard_stripes <assets folder>
//
// writes textures/hazard/stripes.png (yellow and black, for the sweeper's blade and the crates)
// and textures/hazard/spikes.png (red and white, long and low for the spike strip, which stretches
// one picture over its whole width). The same pictures on every run; they are kept in git.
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

// `bands` pairs of diagonal stripes across a `width` × `height` picture, at 45 degrees in
// pixels, so a square picture tiles.
kiln::Image stripes(int width, int height, int bands, Colour first, Colour second) {
    kiln::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    const float period = static_cast<float>(width) / static_cast<float>(bands);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float phase = std::fmod(static_cast<float>(x + y), period) / period;  // 0..1
            // One pixel of blend at each edge, as the samples of a wider brush would give.
            const float edge = 1.0f / period;
            const float toSecond =
                std::clamp((std::abs(phase - 0.5f) * 2.0f - 0.5f) / edge + 0.5f, 0.0f, 1.0f);
            const Colour c{first.r + (second.r - first.r) * toSecond,
                           first.g + (second.g - first.g) * toSecond,
                           first.b + (second.b - first.b) * toSecond};
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
            out[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
            out[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
            out[3] = 255;
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orbel_make_hazard_stripes <assets folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "textures" / "hazard";
    std::filesystem::create_directories(folder);
    const Colour yellow{0.98f, 0.78f, 0.10f};
    const Colour black{0.10f, 0.10f, 0.12f};
    const Colour red{0.86f, 0.16f, 0.14f};
    const Colour white{0.96f, 0.94f, 0.92f};
    const bool ok = kiln::writePng(stripes(128, 128, 4, yellow, black), folder / "stripes.png") &&
                    kiln::writePng(stripes(512, 64, 24, red, white), folder / "spikes.png");
    if (!ok) {
        std::fprintf(stderr, "cannot write the stripes under %s\n", folder.c_str());
        return 1;
    }
    std::printf("wrote the hazard stripes to %s\n", folder.c_str());
    return 0;
}
