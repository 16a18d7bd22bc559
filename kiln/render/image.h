// Image: RGBA8 pixels read back from the screen, bottom row first (as GL returns them), and
// PNG writing for screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/ext/vector_uint4_sized.hpp>
#include <vector>

namespace kiln {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4, bottom row first

    // The pixel at (x, y), y counted from the bottom; (0, 0, 0, 0) outside the image.
    glm::u8vec4 at(int x, int y) const;
};

// Writes `image` as a PNG (top row first, as files keep it), creating the folder if needed.
// On failure (a full disk, /dev/full included): false and one error line naming the file, and no
// file cut short left behind.
bool writePng(const Image& image, const std::filesystem::path& file);

}  // namespace kiln
