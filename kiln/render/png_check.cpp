/*
 * Judges a PNG file from its chunk structure without decoding any pixels. pngProblem tests the
 * length and signature, then walks the chunks: the first must be a valid header, and later ones
 * only add to the image data total, settle whether a palette is still owed, or end the walk. What
 * the header claims is then weighed against that total. The first problem found is returned as
 * text, and an empty string means that none was found.
 */
#include "kiln/render/png_check.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "kiln/base/file_bytes.h"

namespace kiln {
namespace {

using bytes::bigEndian32;
using bytes::tagName;
using bytes::tagOf;

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate packs at most 1032 bytes into one: image data this much smaller than the header's
// size cannot be that image.
constexpr std::uint64_t kMostDeflateRatio = 1032;

// Used for files that break the format. Files refused only for their size get a plain message
// instead.
std::string unreadable(const std::string& why) {
    return "not a readable PNG image (" + why + ")";
}

// Bits per sample PNG allows for each colour type, and the samples per pixel.
std::optional<int> samplesPerPixel(int colourType, int depth) {
    // Depths below 8 bits are allowed only for the single-sample types, 0 (grey) and 3 (palette).
    const bool low = depth == 1 || depth == 2 || depth == 4;
    switch (colourType) {
        case 0:
            return (low || depth == 8 || depth == 16) ? std::optional(1) : std::nullopt;
        case 3:
            return (low || depth == 8) ? std::optional(1) : std::nullopt;
        case 2:
            return (depth == 8 || depth == 16) ? std::optional(3) : std::nullopt;
        case 4:
            return (depth == 8 || depth == 16) ? std::optional(2) : std::nullopt;
        case 6:
            return (depth == 8 || depth == 16) ? std::optional(4) : std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

// CRC-32 taken a byte at a time. The table holds the effect of eight single-bit steps for each
// byte value and is built once, on the first call.
std::uint32_t pngChecksum(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string pngProblem(std::span<const std::uint8_t> file) {
    // stb_image takes the length as an int.
    if (file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return "larger than the 2 GB an image file may be";
    }
    if (file.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), file.begin())) {
        return unreadable("no PNG signature");
    }
    std::uint64_t width = 0, height = 0;
    int samples = 0, depth = 0;
    bool palette = false;
    std::uint64_t imageData = 0;
    std::size_t at = kSignature.size();
    for (bool first = true;; first = false) {
        // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. `at` never
        // passes the end of the file, so the subtraction cannot wrap.
        if (file.size() - at < 12) {
            return unreadable(first ? "cut short before its header" : "cut short before its end");
        }
        const std::uint32_t length = bigEndian32(file, at);
        const std::uint32_t type = bigEndian32(file, at + 4);
        // Comparing with what remains, rather than adding length to `at`, avoids overflow; the
        // test above guarantees that at least 12 bytes are left to subtract.
        if (length > 0x7FFFFFFFu || length > file.size() - at - 12) {
            return unreadable("cut short: the " + tagName(type) + " chunk at byte " +
                              std::to_string(at) + " claims " + std::to_string(length) +
                              " bytes, " + std::to_string(file.size() - at - 12) + " remain");
        }
        const auto data = file.subspan(at + 8, length);
        if (first) {
            if (type != tagOf("IHDR") || length != 13) {
                return unreadable("the first chunk is " + tagName(type) + ", not the header");
            }
            // The checksum covers the type and the data but not the length: 17 bytes from at + 4,
            // with the stored value at at + 21. It is compared before any header field is used.
            if (pngChecksum(file.subspan(at + 4, 4 + length)) !=
                bigEndian32(file, at + 8 + length)) {
                return unreadable("the header is damaged: its checksum is wrong");
            }
            width = bigEndian32(data, 0);
            height = bigEndian32(data, 4);
            depth = data[8];
            const auto perPixel = samplesPerPixel(data[9], depth);
            if (!perPixel) {
                return unreadable("colour type " + std::to_string(data[9]) + " at " +
                                  std::to_string(depth) + " bits is no kind of PNG image");
            }
            samples = *perPixel;
            // True while a palette is still owed: an indexed image sets it and a PLTE chunk clears
            // it.
            palette = data[9] == 3;
            if (data[10] != 0 || data[11] != 0 || data[12] > 1) {
                return unreadable("unknown compression, filter or interlace method");
            }
            if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
                return unreadable("the header gives a size of " + std::to_string(width) + "x" +
                                  std::to_string(height) + " pixels");
            }
            // Past this point the pixel arithmetic below cannot overflow: 8192 x 8192 pixels of 64
            // bits are 2^32 bits, well within 64.
            if (width > kMaxPngSide || height > kMaxPngSide) {
                return "the image is " + std::to_string(width) + "x" + std::to_string(height) +
                       " pixels, larger than the " + std::to_string(kMaxPngSide) +
                       " pixels allowed per side";
            }
        } else if (type == tagOf("IDAT")) {
            imageData += length;
        } else if (type == tagOf("PLTE")) {
            palette = false;
        } else if (type == tagOf("IEND")) {
            // The only way out of the loop without a problem. Bytes after this chunk are not
            // looked at.
            break;
        }
        // The header chunk at byte 8 takes 12 + 13 bytes, so the second chunk starts at byte 33.
        at += 12 + length;
    }
    if (palette) return unreadable("an indexed image with no palette");
    if (imageData == 0) return unreadable("no image data");
    // The pixels' bits alone, whether interlaced or not, before filter bytes and row padding.
    const std::uint64_t pixelBytes =
        width * height * static_cast<std::uint64_t>(samples * depth) / 8;
    // A 1000x1000 image with four 8-bit samples has 4,000,000 pixel bytes; divided by 1032 that is
    // 3875, so 3874 bytes of image data are refused and 3875 pass. Rounding down favours the file.
    if (pixelBytes / kMostDeflateRatio > imageData) {
        return "the header claims " + std::to_string(width) + "x" + std::to_string(height) +
               " pixels, more than its " + std::to_string(imageData) +
               " bytes of image data can hold";
    }
    return {};
}

}  // namespace kiln
