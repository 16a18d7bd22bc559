#include "kiln/render/image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "kiln/base/log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace kiln {

glm::u8vec4 Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Four bytes per pixel, rows packed without padding: at width 4, pixel (1, 2) starts at byte
    // (2 * 4 + 1) * 4 = 36. The casts keep the product out of int range limits.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool writePng(const Image& image, const std::filesystem::path& file) {
    const std::string name = file.string();
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        log::error(name + ": no picture to write");
        return false;
    }
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    const int stride = image.width * 4;
    // Start at the top row and walk down with a negative stride.
    const std::uint8_t* top = image.rgba.data() + static_cast<std::size_t>(image.height - 1) *
                                                      static_cast<std::size_t>(stride);
    // Encoded in memory first: stb's own file writer does not check its writes, and a picture
    // cut short by a full disk must not count as written.
    std::vector<std::uint8_t> png;
    const auto append = [](void* context, void* data, int size) {
        auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
        const auto* from = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), from, from + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, top, -stride)) {
        log::error(name + ": cannot encode the PNG file");
        return false;
    }
    std::FILE* out = std::fopen(name.c_str(), "wb");
    if (!out) {
        log::error(name + ": cannot write the PNG file: " + std::strerror(errno));
        return false;
    }
    const bool whole = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    const int error = errno;
    const bool closed = std::fclose(out) == 0;
    if (!whole || !closed) {
        log::error(name + ": cannot write the PNG file: " + std::strerror(whole ? errno : error));
        // No cut-short picture is left to pass for a whole one; a device (/dev/full) stays.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
        return false;
    }
    return true;
}

}  // namespace kiln
