/*
 * Checks how sprite sheets are loaded from JSON or from a bare PNG, and what is logged when
 * loading fails. The fixture writes a 40x20 sheet.png under a scratch asset root, each fixture
 * test adds its own JSON beside it, and SpriteSheet turns the pair into named rectangles. JSON
 * rectangles count from the top left while loaded ones count from the bottom left, so the expected
 * y values are flipped. The table of bad sheets reuses the fixture and compares the logged place
 * and reason. The last tests need no fixture: they read through an AssetReader on a fixed folder.
 */
#include "kiln/render/sprite_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kiln/assets/asset_reader.h"
#include "kiln/base/log.h"
#include "kiln/render/image.h"
#include "kiln/render/texture.h"
#include "support/temp_dir.h"

namespace kiln {
namespace {

class SpriteSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to be called "assets", because the bad-sheet test looks for
        // "assets/resources/bad.json" in the log.
        root = test::testFile("assets");
        std::filesystem::create_directories(root / "resources");
        // 40x20 pixels.
        Image image{40, 20, std::vector<std::uint8_t>(40 * 20 * 4, 200)};
        ASSERT_TRUE(writePng(image, root / "resources" / "sheet.png"));
    }
    void writeJson(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a test loads it.
        std::ofstream(root / "resources" / name) << text;
    }
    std::filesystem::path root;
};

TEST_F(SpriteSheetTest, GridSlicesRowByRowFromTheTop) {
    writeJson("ticks.json",
              R"({"image": "sheet.png", "grid": {"columns": 4, "rows": 2, "count": 6}})");
    const auto sheet = SpriteSheet::loadResource(root, "ticks");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->sprites().size(), 6u);
    const Sprite& first = sheet->sprites()[0];
    EXPECT_EQ(first.name, "ticks_0");
    // Top-left cell: 10x10 pixels at the top of a 20-pixel-high texture.
    EXPECT_EQ(first.rect, glm::vec4(0, 10, 10, 10));
    // The rectangle divided by the texture size, as left, bottom, right, top: 0/40, 10/20, 10/40,
    // 20/20.
    EXPECT_EQ(first.uvRect(), glm::vec4(0.0f, 0.5f, 0.25f, 1.0f));
    // The fifth sprite starts the second row.
    EXPECT_EQ(sheet->sprites()[4].rect, glm::vec4(0, 0, 10, 10));
    EXPECT_EQ(sheet->find("ticks_5"), &sheet->sprites()[5]);
    // The grid has 4 x 2 = 8 cells but a count of 6, so the last two cells get no sprite.
    EXPECT_EQ(sheet->find("ticks_6"), nullptr);
}

TEST_F(SpriteSheetTest, NamedRectanglesCountFromTheTopLeft) {
    writeJson("icons.json", R"({"image": "sheet.png", "sprites": [
        {"name": "coin", "rect": [5, 2, 10, 8], "pivot": [0.5, 0]}]})");
    const auto sheet = SpriteSheet::load(root, "resources/icons.json");
    ASSERT_NE(sheet, nullptr);
    const Sprite* coin = sheet->find("coin");
    ASSERT_NE(coin, nullptr);
    // The y is flipped: height 20 less top 2 less rectangle height 8 leaves 10.
    EXPECT_EQ(coin->rect, glm::vec4(5, 10, 10, 8));
    EXPECT_EQ(coin->pivot, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(coin->texture->width(), 40);
}

TEST_F(SpriteSheetTest, APlainPngIsOneSprite) {
    const auto sheet = SpriteSheet::loadResource(root, "sheet");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->sprites().size(), 1u);
    EXPECT_EQ(sheet->sprites()[0].rect, glm::vec4(0, 0, 40, 20));
}

struct BadSheet {
    const char* name;
    const char* json;
    // What follows the file name in the log: ":line:column: ..." for a syntax error, ":
    // /json/pointer: ..." for a wrong value.
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadSheet; it makes a failure show the case's name rather than raw bytes.
void PrintTo(const BadSheet& c, std::ostream* out) {
    *out << c.name;
}

class BadSheetTest : public SpriteSheetTest, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(BadSheetTest, NamesTheFileAndThePlace) {
    writeJson("bad.json", GetParam().json);
    LogCapture capture;
    EXPECT_EQ(SpriteSheet::loadResource(root, "bad"), nullptr);
    const std::string expected = std::string("assets/resources/bad.json") + GetParam().error;
    EXPECT_TRUE(capture.contains(expected)) << ::testing::PrintToString(capture.texts());
}

// The lambda at the end makes each case's name part of the test's name, so the names must be
// unique and hold only letters, digits and underscores. In RectOutside the second rectangle spans
// 35 to 45 on an image 40 wide; the first one fits, which is why the error points to index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSheetTest,
    ::testing::Values(
        BadSheet{
            "Syntax", "{\n  \"image\": ,\n}",
            ":2:12: syntax error while parsing value - unexpected ','; expected '[', '{', or a "
            "literal"},
        BadSheet{"NoImage", R"({"grid": {"columns": 1, "rows": 1}})",
                 ": /image: expected a file name"},
        BadSheet{"ImageOutside", R"({"image": "../x.png", "grid": {"columns": 1, "rows": 1}})",
                 ": /image: the image must lie beside the sheet"},
        BadSheet{"ZeroColumns", R"({"image": "sheet.png", "grid": {"columns": 0, "rows": 1}})",
                 ": /grid/columns: expected a positive integer up to the image width"},
        // columns × rows would overflow int
        BadSheet{"HugeGrid",
                 R"({"image": "sheet.png", "grid": {"columns": 2, "rows": 2147483647}})",
                 ": /grid/rows: expected a positive integer up to the image height"},
        BadSheet{"RectBeyondFloat",
                 R"({"image": "sheet.png", "sprites": [{"rect": [0, 0, 1e300, 1]}]})",
                 ": /sprites/0/rect/2: expected a number"},
        BadSheet{"TooMany",
                 R"({"image": "sheet.png", "grid": {"columns": 2, "rows": 1, "count": 3}})",
                 ": /grid/count: expected an integer from 0 to columns × rows"},
        BadSheet{
            "RectOutside",
            R"({"image": "sheet.png", "sprites": [{"rect": [0, 0, 10, 10]}, {"rect": [35, 0, 10, 10]}]})",
            ": /sprites/1/rect: the rectangle leaves the image"},
        BadSheet{"RectNotNumber",
                 R"({"image": "sheet.png", "sprites": [{"rect": [0, "a", 10, 10]}]})",
                 ": /sprites/0/rect/1: expected a number"},
        BadSheet{"Neither", R"({"image": "sheet.png"})", ": /: expected \"grid\" or \"sprites\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpriteResource, AMissingResourceIsAnError) {
    LogCapture capture;
    EXPECT_EQ(SpriteSheet::loadResource(AssetReader("/nonexistent"), "tick-icon_spritesheet"),
              nullptr);
    EXPECT_EQ(capture.countContaining("sprite resource 'tick-icon_spritesheet'"), 1u);
}

TEST(SpriteResource, NamesCannotLeaveTheResources) {
    LogCapture capture;
    // The message tells a refused name from a file that was merely not found.
    EXPECT_EQ(SpriteSheet::loadResource(AssetReader("/tmp"), "../etc/passwd"), nullptr);
    EXPECT_EQ(capture.countContaining("not a resource name"), 1u);
}

TEST(SpriteResource, TheDemoSheetLoads) {
    const auto sheet = SpriteSheet::load(AssetReader(ORBEL_ASSETS_DIR), "demo/sparkle.json");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->sprites().size(), 8u);
}

}  // namespace
}  // namespace kiln
