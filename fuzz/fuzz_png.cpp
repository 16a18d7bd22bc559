// PNG pictures, decoded as textures are. The header's checksum is made right before the check
// sees it, so that mutated headers reach the decoder rather than stopping at the checksum. The
// seeds are two of the game's pictures and small files of each kind of image PNG has (grey at 1
// and 16 bits, grey with alpha, a palette with transparency, RGB at 16 bits, interlaced RGB).
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_support.h"
#include "kiln/render/png_check.h"
#include "kiln/render/texture.h"

namespace {

// The IHDR chunk's checksum over its type and data (bytes 12 to 29 of a PNG).
void mendHeaderChecksum(std::vector<std::uint8_t>& png) {
    if (png.size() < 33) return;
    const std::uint32_t crc = kiln::pngChecksum(std::span(png).subspan(12, 17));
    for (std::size_t i = 0; i < 4; ++i)
        png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::silenceLog(), true);
    (void)quiet;
    std::vector<std::uint8_t> png(data, data + size);
    mendHeaderChecksum(png);
    std::string error;
    kiln::Texture::decodePng(png, "fuzz", "assets/textures/fuzz.png", error);
    return 0;
}
