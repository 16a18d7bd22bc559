/*
 * Holds RGBA pixels in memory and turns them into a GL texture when one is first asked for. The
 * pixels come from a decoded PNG, a single colour or the caller, and all pass through the
 * constructor, which guarantees a buffer that matches the size. Drawing code calls glTexture,
 * which uploads the image and its mipmaps if there is no valid handle and otherwise applies filter
 * or wrap changes that are still pending. That state is mutable because the upload happens behind
 * a const interface. The calls that reach GL need a current context; decoding, texel and the
 * setters do not.
 */
#include "kiln/render/texture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <glm/common.hpp>
#include <iterator>

#include "kiln/base/log.h"
#include "kiln/render/gl.h"
#include "kiln/render/png_check.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace kiln {

namespace {

// The next level of a mipmap chain: each texel the mean of the (up to) four below it. Made here
// rather than by glGenerateMipmap, which a software GL runs as a draw of its own, tens of
// milliseconds for each picture the first frames show.
std::vector<std::uint8_t> halved(const std::vector<std::uint8_t>& rgba, int width, int height) {
    // Sides round down but stop at 1, so 5×1 becomes 2×1. With a height of 1 the second row asked
    // for is pulled back to row 0, and the mean is of that row alone.
    const int w = std::max(1, width / 2);
    const int h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // An odd last row or column counts twice rather than reading past the edge.
    auto at = [&](int x, int y, int c) -> unsigned {
        const std::size_t texel =
            static_cast<std::size_t>(std::min(y, height - 1)) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(std::min(x, width - 1));
        return rgba[texel * 4 + static_cast<std::size_t>(c)];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                     at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 before dividing by 4 rounds to nearest: 10, 10, 11, 11 sum to 42, and
                // 44 / 4 = 11. The largest sum, 1020, still gives 255.
                out[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {
    // The sign is tested first, since a negative side cast to size_t would become huge. The
    // members are used here because the parameters have been moved from. From here on rgba_ holds
    // width_ × height_ × 4 bytes, which texel and upload index without further checks.
    if (width <= 0 || height <= 0 ||
        rgba_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log::error("texture '" + name_ + "': " + std::to_string(rgba_.size()) +
                   " bytes do not make a " + std::to_string(width) + "x" + std::to_string(height) +
                   " RGBA image; using a magenta placeholder");
        width_ = height_ = 1;
        rgba_ = {255, 0, 255, 255};
    }
}

Texture::~Texture() {
    release();
}

std::shared_ptr<Texture> Texture::decodePng(const std::vector<std::uint8_t>& png,
                                            const std::string& name, const std::string& displayName,
                                            std::string& error) {
    // An empty string means no problem was found. `error` is written on failure alone.
    if (const std::string problem = pngProblem(png); !problem.empty()) {
        error = displayName + ": " + problem;
        return nullptr;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // The final 4 makes stb_image expand grey, palette or RGB images to RGBA, so the row size
    // below holds whatever count lands in `channels`.
    stbi_uc* data =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    if (data == nullptr) {
        error = displayName + ": cannot decode the PNG image (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    const auto rowBytes = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> rgba(rowBytes * static_cast<std::size_t>(h));
    // Files store the top row first; textures keep the bottom row first.
    for (int y = 0; y < h; ++y) {
        // With h = 3, file row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
        std::memcpy(rgba.data() + static_cast<std::size_t>(h - 1 - y) * rowBytes,
                    data + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    stbi_image_free(data);
    return std::make_shared<Texture>(name, w, h, std::move(rgba));
}

std::shared_ptr<Texture> Texture::loadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::error(file.string() + ": cannot be read");
        return nullptr;
    }
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
    std::string error;
    auto texture = decodePng(png, file.stem().string(), file.string(), error);
    if (!texture) log::error(error);
    return texture;
}

std::shared_ptr<Texture> Texture::solid(const std::string& name, glm::vec4 colour) {
    // The clamp keeps the casts within a byte, and the added 0.5 makes their truncation round: 0.5
    // becomes 127.5 + 0.5 = 128, and 1 becomes 255.5, stored as 255.
    const glm::vec4 c = glm::clamp(colour, 0.0f, 1.0f) * 255.0f + 0.5f;
    return std::make_shared<Texture>(
        name, 1, 1,
        std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                  static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
}

// Made on the first call and kept until the program ends. All callers get the same object, so
// changing its filter or wrap changes it for everyone.
const std::shared_ptr<Texture>& Texture::white() {
    static const std::shared_ptr<Texture> texture = solid("white", glm::vec4(1.0f));
    return texture;
}

const std::shared_ptr<Texture>& Texture::black() {
    static const std::shared_ptr<Texture> texture = solid("black", glm::vec4(0, 0, 0, 1));
    return texture;
}

glm::u8vec4 Texture::texel(int x, int y) const {
    // The constructor leaves no side below 1, so the upper bound is never less than the lower, as
    // std::clamp requires.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2], rgba_[i + 3]};
}

// Records the choice without touching GL; the next glTexture call applies it.
void Texture::setFilter(TextureFilter filter) {
    filter_ = filter;
    samplingDirty_ = true;
}

void Texture::setWrap(TextureWrap wrap) {
    wrap_ = wrap;
    samplingDirty_ = true;
}

// Binds the texture when it uploads or applies new sampling, but not when nothing has changed, so
// callers cannot count on it being bound afterwards. When it does bind, it replaces the 2D texture
// of the active unit.
std::uint32_t Texture::glTexture() const {
    if (!handle_.valid()) {
        upload();
    } else if (samplingDirty_) {
        glBindTexture(GL_TEXTURE_2D, handle_.id);
        const GLint wrap = wrap_ == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Linear blends between mipmap levels when shrinking; Nearest reads level 0 alone.
        // Magnifying has no mipmap modes, hence the separate setting below.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        filter_ == TextureFilter::Linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        filter_ == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST);
        samplingDirty_ = false;
    }
    return handle_.id;
}

void Texture::upload() const {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba_.data());
    std::vector<std::uint8_t> level;
    const std::vector<std::uint8_t>* above = &rgba_;
    // Runs down to 1×1, since GL treats a texture with missing levels as incomplete under a mipmap
    // filter. An 8×2 image gets 4×1, 2×1 and 1×1 as levels 1 to 3.
    for (int w = width_, h = height_, n = 1; w > 1 || h > 1; ++n) {
        // halved needs the size of the level above, so w and h shrink after it. It returns a new
        // vector, so `above` may point at `level` while `level` is being replaced.
        level = halved(*above, w, h);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        above = &level;
    }
    // The handle must be stored before glTexture is called again: it then finds a valid handle and
    // sets the sampling instead of uploading once more.
    handle_ = {id, gpu::generation()};
    samplingDirty_ = true;
    glTexture();
}

// Deletes the GL name if the handle is still valid, and clears the handle either way, so a later
// glTexture would upload afresh.
void Texture::release() const {
    if (handle_.valid()) {
        GLuint id = handle_.id;
        glDeleteTextures(1, &id);
    }
    handle_ = {};
}

}  // namespace kiln
