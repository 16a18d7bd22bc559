// Texture: an RGBA8 image kept on the CPU and uploaded on first use, with its mipmaps (halved
// on the CPU). Rows run bottom to top (row 0 is v = 0), as texture coordinates do.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "kiln/render/gpu_context.h"

namespace kiln {

enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    // `rgba` holds width × height × 4 bytes, bottom row first; a wrong size leaves a 1×1
    // magenta texture and logs an error naming the texture.
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes a PNG into a texture called `name`; the file passes pngProblem (png_check.h) before
    // stb_image, which is not hardened against damaged files, decodes it. On failure: nullptr with
    // `error` naming the file as `displayName`
    // ("assets/textures/crack1.png"). Asset textures come through RenderAssets.
    static std::shared_ptr<Texture> decodePng(const std::vector<std::uint8_t>& png,
                                              const std::string& name,
                                              const std::string& displayName, std::string& error);
    // A PNG file that is not an asset (a screenshot the game took), read by its own path; an
    // error is logged with the path.
    static std::shared_ptr<Texture> loadPng(const std::filesystem::path& file);
    // A 1×1 texture of one colour (components 0..1).
    static std::shared_ptr<Texture> solid(const std::string& name, glm::vec4 colour);
    // Shared 1×1 textures bound for texture properties a material leaves unset.
    static const std::shared_ptr<Texture>& white();
    static const std::shared_ptr<Texture>& black();

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }
    // Components 0..255 of the texel at (x, y), y counted from the bottom; clamped to the edges.
    glm::u8vec4 texel(int x, int y) const;

    TextureFilter filter() const { return filter_; }
    void setFilter(TextureFilter filter);
    TextureWrap wrap() const { return wrap_; }
    void setWrap(TextureWrap wrap);

    // Renderer use: the GL texture name in the current context, uploading on first call.
    std::uint32_t glTexture() const;

private:
    void upload() const;
    void release() const;

    std::string name_;
    int width_ = 1;
    int height_ = 1;
    std::vector<std::uint8_t> rgba_;
    TextureFilter filter_ = TextureFilter::Linear;
    TextureWrap wrap_ = TextureWrap::Repeat;
    mutable gpu::Handle handle_;
    mutable bool samplingDirty_ = false;
};

}  // namespace kiln
