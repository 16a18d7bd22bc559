/*
 * Checks PNG reading and writing, the fallback for wrong pixel data, and the solid-colour
 * textures. Valid images go through writePng and come back through Texture, with rows stored
 * bottom up. For the damage cases, small helpers assemble PNG files from chunks with correct
 * checksums, so that a file is refused for the one thing changed and not for a bad checksum.
 * Failures are observed either through the error string of decodePng or through the lines a
 * LogCapture collects, and that capture has to exist before the call it watches.
 */
#include "kiln/render/texture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "kiln/base/log.h"
#include "kiln/render/image.h"
#include "support/temp_dir.h"

namespace kiln {
namespace {

TEST(Texture, PngRoundTripKeepsRowsBottomUp) {
    // 2x2: bottom row red, green; top row blue, white.
    Image image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    const auto file = test::testFile("roundtrip.png");
    ASSERT_TRUE(writePng(image, file));
    const auto texture = Texture::loadPng(file);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->name(), "roundtrip");
    EXPECT_EQ(texture->texel(0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(texture->texel(1, 0), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(texture->texel(0, 1), glm::u8vec4(0, 0, 255, 255));
    // Both coordinates are past the edge and clamp to (1, 1), the white texel at the top right.
    EXPECT_EQ(texture->texel(5, 9), glm::u8vec4(255, 255, 255, 255));  // clamped
}

TEST(Texture, ANonImageFileIsAnErrorNamingIt) {
    const auto file = test::testFile("not_a.png");
    std::ofstream(file) << "hello";
    LogCapture capture;
    EXPECT_EQ(Texture::loadPng(file), nullptr);
    EXPECT_EQ(capture.countContaining(file.string() + ": not a readable PNG image"), 1u);
}

// PNG files built chunk by chunk, each with its checksum, for the damage cases.
std::string bigEndian(std::uint32_t value) {
    // PNG stores its integers with the high byte first; shifting the value gives that order
    // whatever the byte order of the machine.
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// Builds one PNG chunk: length, type, data, checksum. The CRC-32 is worked out bit by bit and
// covers the type and the data, but not the length.
std::string chunk(const std::string& type, const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : type + data) {
        crc ^= static_cast<std::uint8_t>(byte);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The length counts the data alone, so an empty chunk still takes 12 bytes. CRC-32 ends with
    // an inversion, hence ~crc.
    return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(~crc);
}

// The defaults describe 8-bit RGBA without interlacing, so a case states only the field it spoils.
// The two zero bytes are the compression and filter methods, the only values PNG defines.
std::string header(std::uint32_t width, std::uint32_t height, char depth = 8, char colour = 6,
                   char interlace = 0) {
    return chunk("IHDR", bigEndian(width) + bigEndian(height) + depth + colour +
                             std::string(2, '\0') + interlace);
}

const std::string kSignature = "\x89PNG\r\n\x1a\n";
const std::string kEnd = chunk("IEND", "");

// A 2x2 RGBA image as the game writes one.
std::string smallPng() {
    const auto file = test::testFile("small.png");
    EXPECT_TRUE(writePng(Image{2, 2, std::vector<std::uint8_t>(16, 200)}, file));
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DamagedPng {
    const char* name;
    std::string file;
    // Only the beginning of the reason has to be given, since the test compares it as a prefix.
    const char* problem;  // the error after the file's name
};

TEST(Texture, DamagedPngsAreRefusedWithTheReason) {
    const std::string good = smallPng();
    // The first 33 bytes are the signature (8) and the header chunk (4 length + 4 type + 13 data +
    // 4 checksum); the end chunk is cut off the tail.
    const std::string idat = good.substr(33, good.size() - 33 - kEnd.size());  // its IDAT chunks
    // Fifty bytes that are no real compressed stream. The cases using them expect to be refused
    // for their header's size, before the pixel data matters.
    const std::string data = chunk("IDAT", std::string(50, 'x'));
    // The reasons also fix the order of the checks: 100000x100000 is refused for its size although
    // its 50 bytes are too few as well, while 8192x8192 is just within the limit and so reaches
    // the check against the amount of data.
    const std::vector<DamagedPng> cases = {
        {"a signature only", kSignature, "not a readable PNG image (cut short before its header)"},
        {"text", "hello", "not a readable PNG image (no PNG signature)"},
        {"huge", kSignature + header(100000, 100000) + data + kEnd,
         "the image is 100000x100000 pixels, larger than the 8192 pixels allowed per side"},
        {"wider than PNG allows", kSignature + header(0x80000000u, 1) + data + kEnd,
         "not a readable PNG image (the header gives a size of 2147483648x1 pixels)"},
        {"no rows", kSignature + header(4, 0) + data + kEnd,
         "not a readable PNG image (the header gives a size of 4x0 pixels)"},
        {"a size its data cannot hold", kSignature + header(8192, 8192) + data + kEnd,
         "the header claims 8192x8192 pixels, more than its 50 bytes of image data can hold"},
        {"a damaged header",
         [&] {
             std::string file = good;
             // Byte 19 is the low byte of the width: 8 signature, 4 length and 4 type bytes come
             // first, then the width at 16 to 19. The width 2 becomes 3.
             file[19] ^= 1;  // the width, under the old checksum
             return file;
         }(),
         "not a readable PNG image (the header is damaged: its checksum is wrong)"},
        {"4-bit colour", kSignature + header(2, 2, 4, 2) + idat + kEnd,
         "not a readable PNG image (colour type 2 at 4 bits is no kind of PNG image)"},
        {"an unknown interlace", kSignature + header(2, 2, 8, 6, 2) + idat + kEnd,
         "not a readable PNG image (unknown compression, filter or interlace method)"},
        {"data before the header", kSignature + idat + header(2, 2) + kEnd,
         "not a readable PNG image (the first chunk is 'IDAT', not the header)"},
        {"cut in its data", good.substr(0, 50),
         "not a readable PNG image (cut short: the 'IDAT' chunk at byte 33 claims"},
        {"no end", good.substr(0, good.size() - kEnd.size()),
         "not a readable PNG image (cut short before its end)"},
        {"indexed with no palette", kSignature + header(2, 2, 8, 3) + idat + kEnd,
         "not a readable PNG image (an indexed image with no palette)"},
        {"no image data", kSignature + header(2, 2) + kEnd,
         "not a readable PNG image (no image data)"},
    };
    for (const DamagedPng& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::vector<std::uint8_t> bytes(c.file.begin(), c.file.end());
        EXPECT_EQ(Texture::decodePng(bytes, "t", "assets/textures/t.png", error), nullptr);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(error.rfind("assets/textures/t.png: " + std::string(c.problem), 0), 0u) << error;
    }
    std::string error;
    const std::vector<std::uint8_t> bytes(good.begin(), good.end());
    // The undamaged file must decode, or the refusals above would prove nothing about the damage.
    EXPECT_NE(Texture::decodePng(bytes, "t", "assets/textures/t.png", error), nullptr) << error;
}

TEST(Texture, AMissingFileIsAnError) {
    LogCapture capture;
    EXPECT_EQ(Texture::loadPng("/nonexistent/a.png"), nullptr);
    EXPECT_EQ(capture.countContaining("/nonexistent/a.png"), 1u);
}

TEST(Texture, WrongPixelCountGivesAPlaceholder) {
    LogCapture capture;
    // 4x4 RGBA pixels need 64 bytes; 7 are given, so the texture becomes a single magenta texel
    // instead.
    Texture t("broken", 4, 4, std::vector<std::uint8_t>(7));
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.texel(0, 0), glm::u8vec4(255, 0, 255, 255));
    EXPECT_EQ(capture.countContaining("texture 'broken'"), 1u);
}

TEST(Texture, SolidColours) {
    EXPECT_EQ(Texture::white()->texel(0, 0), glm::u8vec4(255));
    EXPECT_EQ(Texture::black()->texel(0, 0), glm::u8vec4(0, 0, 0, 255));
    // 0.5 x 255 is 127.5, which must round up to 128 rather than be cut to 127.
    EXPECT_EQ(Texture::solid("half", {0.5f, 0, 1, 1})->texel(0, 0), glm::u8vec4(128, 0, 255, 255));
}

TEST(Image, WritingNothingFails) {
    LogCapture capture;
    EXPECT_FALSE(writePng(Image{}, test::testFile("empty.png")));
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u);
}

TEST(Image, APictureThatCannotBeWrittenWholeIsAnError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const Image image{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 200)};
    LogCapture capture;
    EXPECT_FALSE(writePng(image, "/dev/full"));  // every write: no space left
    // Exactly one line is expected: the failed writes must not each log their own. The assertion
    // also guards the indexing below.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(capture.lines()[0].text,
              "/dev/full: cannot write the PNG file: " + std::string(std::strerror(ENOSPC)));
    EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device is never removed";
}

}  // namespace
}  // namespace kiln
