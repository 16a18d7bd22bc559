// Numbers and four-character tags read out of a file's bytes, as the checks that walk a font, a
// picture or a sound before its decoder sees it read them. Each read trusts its caller to have
// made sure the bytes are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace kiln::bytes {

inline std::uint16_t bigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

inline std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bigEndian16(bytes, at)) << 16 | bigEndian16(bytes, at + 2);
}

inline std::uint16_t littleEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return littleEndian16(bytes, at) | static_cast<std::uint32_t>(littleEndian16(bytes, at + 2))
                                           << 16;
}

// A tag as its four characters read in file order: tagOf("IHDR") == bigEndian32 of "IHDR".
constexpr std::uint32_t tagOf(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

// Whether all four characters of a tag are printable.
inline bool printableTag(std::uint32_t tag) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        const std::uint32_t c = (tag >> shift) & 0xFF;
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// "'glyf'", or the number ("0x0000DEAD") when the tag is not printable.
inline std::string tagName(std::uint32_t tag) {
    if (!printableTag(tag)) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", tag);
        return hex;
    }
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((tag >> shift) & 0xFF);
    return text + "'";
}

}  // namespace kiln::bytes
