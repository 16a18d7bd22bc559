/*
 * Decides whether a WAV file may be decoded and, if not, says in words what is wrong. wavProblem()
 * steps from chunk to chunk after the 12-byte header, making sure each fits in the file before its
 * body is used. The first 'fmt ' chunk goes to formatProblem(), and the first 'data' chunk after
 * it settles the answer by its length in seconds. That length is divided by the frame size and
 * rate, which formatProblem() has by then shown not to be zero.
 */
#include "kiln/audio/wav_check.h"

#include <optional>

#include "kiln/base/file_bytes.h"

namespace kiln {
namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible =
    0xFFFE;  // the real format is in the first two bytes of a GUID
constexpr std::uint32_t kLowestRate = 1000;
constexpr std::uint32_t kHighestRate = 384000;
constexpr std::uint16_t kMostChannels = 8;

// A WAV file's numbers are little-endian; its chunk ids are four characters in file order.
std::uint16_t u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes::littleEndian16(bytes, at);
}

std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes::littleEndian32(bytes, at);
}

std::uint32_t idAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes::bigEndian32(bytes, at);
}

std::string chunkName(std::uint32_t id) {
    // The id may come from a damaged file, so unprintable bytes are kept out of the message.
    return bytes::printableTag(id) ? bytes::tagName(id) : "unnamed";
}

// What is wrong with the 'fmt ' chunk's samples, or empty.
std::string formatProblem(std::span<const std::uint8_t> fmt) {
    // The last field read from the basic layout is at bytes 14 and 15, hence 16.
    if (fmt.size() < 16) return "its 'fmt ' chunk is " + std::to_string(fmt.size()) + " bytes";
    std::uint16_t format = u16(fmt, 0);
    if (format == kExtensible) {
        if (fmt.size() < 40) return "its extensible 'fmt ' chunk is cut short";
        // Replaces the marker, so the checks below judge the real format.
        format = u16(fmt, 24);
    }
    if (format != kPcm && format != kFloat) {
        return "its samples are in format " + std::to_string(format) +
               ", not PCM or floating point (compressed sounds are not played)";
    }
    const std::uint16_t channels = u16(fmt, 2);
    if (channels == 0 || channels > kMostChannels) {
        return std::to_string(channels) + " channels (1 to " + std::to_string(kMostChannels) +
               " expected)";
    }
    const std::uint32_t rate = u32(fmt, 4);
    if (rate < kLowestRate || rate > kHighestRate) {
        return "a rate of " + std::to_string(rate) + " samples a second (" +
               std::to_string(kLowestRate) + " to " + std::to_string(kHighestRate) + " expected)";
    }
    const std::uint16_t bits = u16(fmt, 14);
    const bool known =
        format == kPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : bits == 32;
    if (!known) {
        return std::to_string(bits) + "-bit " + (format == kPcm ? "PCM" : "floating-point") +
               " samples, which are not played";
    }
    // Stereo at 16 bits needs 2 * 16 / 8 = 4 bytes a frame. Agreement here also rules out a frame
    // size of 0, since the smallest accepted is 1 channel of 8 bits.
    if (u16(fmt, 12) != channels * bits / 8) {
        return "its frames of " + std::to_string(u16(fmt, 12)) + " bytes do not fit " +
               std::to_string(channels) + (channels == 1 ? " channel" : " channels") + " of " +
               std::to_string(bits) + " bits";
    }
    return {};
}

}  // namespace

std::string wavProblem(std::span<const std::uint8_t> file) {
    if (file.size() < 12 || idAt(file, 0) != bytes::tagOf("RIFF") ||
        idAt(file, 8) != bytes::tagOf("WAVE")) {
        return "not a WAV file (no RIFF WAVE header)";
    }
    std::optional<std::span<const std::uint8_t>> fmt;
    for (std::size_t at = 12; at < file.size();) {
        if (file.size() - at < 8)
            return "cut short inside a chunk's header at byte " + std::to_string(at);
        const std::uint32_t id = idAt(file, at);
        const std::uint32_t size = u32(file, at + 4);
        // Compared with what remains, not by adding size to at, so a huge claim cannot wrap
        // around. The subtraction cannot go below zero because 8 header bytes were just found.
        if (size > file.size() - at - 8) {
            return "cut short: the " + chunkName(id) + " chunk at byte " + std::to_string(at) +
                   " claims " + std::to_string(size) + " bytes, " +
                   std::to_string(file.size() - at - 8) + " remain";
        }
        const auto body = file.subspan(at + 8, size);
        if (id == bytes::tagOf("fmt ") && !fmt) {
            if (std::string problem = formatProblem(body); !problem.empty()) return problem;
            fmt = body;
        } else if (id == bytes::tagOf("data")) {
            if (!fmt) return "its 'data' chunk comes before its 'fmt ' chunk";
            // Ten seconds of 16-bit stereo at 44100 is 1764000 bytes: / 4 = 441000 frames, / 44100
            // = 10. Both divisions round down.
            const std::uint64_t frames = size / u16(*fmt, 12);
            const std::uint64_t seconds = frames / u32(*fmt, 4);
            if (seconds > kLongestSeconds) {
                return std::to_string(seconds) + " seconds long, longer than the " +
                       std::to_string(kLongestSeconds) + " a sound may last";
            }
            return {};
        }
        // A chunk of 5 bytes advances 8 + 5 + 1 = 14. If the last chunk lacks its padding byte, at
        // passes the end and the loop stops.
        at += 8 + size + (size & 1);  // chunks keep to even bytes
    }
    return fmt ? "no 'data' chunk" : "no 'fmt ' chunk";
}

}  // namespace kiln
