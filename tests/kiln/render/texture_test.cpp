#include "kiln/render/texture.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(texture->texel(5, 9), glm::u8vec4(255, 255, 255, 255));  // clamped
}

TEST(Texture, ANonImageFileIsAnErrorNamingIt) {
    const auto file = test::testFile("not_a.png");
    std::ofstream(file) << "hello";
    LogCapture capture;
    EXPECT_EQ(Texture::loadPng(file), nullptr);
    EXPECT_EQ(capture.countContaining(file.string() + ": not a readable PNG image"), 1u);
}

TEST(Texture, AMissingFileIsAnError) {
    LogCapture capture;
    EXPECT_EQ(Texture::loadPng("/nonexistent/a.png"), nullptr);
    EXPECT_EQ(capture.countContaining("/nonexistent/a.png"), 1u);
}

TEST(Texture, WrongPixelCountGivesAPlaceholder) {
    LogCapture capture;
    Texture t("broken", 4, 4, std::vector<std::uint8_t>(7));
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.texel(0, 0), glm::u8vec4(255, 0, 255, 255));
    EXPECT_EQ(capture.countContaining("texture 'broken'"), 1u);
}

TEST(Texture, SolidColours) {
    EXPECT_EQ(Texture::white()->texel(0, 0), glm::u8vec4(255));
    EXPECT_EQ(Texture::black()->texel(0, 0), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(Texture::solid("half", {0.5f, 0, 1, 1})->texel(0, 0), glm::u8vec4(128, 0, 255, 255));
}

TEST(Image, WritingNothingFails) {
    LogCapture capture;
    EXPECT_FALSE(writePng(Image{}, test::testFile("empty.png")));
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace kiln
