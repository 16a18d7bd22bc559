// The check a PNG file passes before stb_image decodes it. stb_image reads the header and trusts
// it: a damaged size becomes an allocation of gigabytes or a vague "unknown image type". The
// check walks the chunks (each inside the file, up to IEND), checks the header (its checksum,
// its size within kMaxPngSide per side, a kind of image PNG has) and that the image data could
// hold as many pixels as the header claims.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kiln {

// Larger images are refused before decoding: nothing the game ships comes near this.
inline constexpr int kMaxPngSide = 8192;

// What is wrong with the file, as the reader would say it after the file's name ("the image is
// 9000x20 pixels, larger than the 8192 pixels allowed per side"); empty for a sound image.
std::string pngProblem(std::span<const std::uint8_t> file);

// The checksum that closes each chunk of a PNG file, over the chunk's type and data.
std::uint32_t pngChecksum(std::span<const std::uint8_t> bytes);

}  // namespace kiln
