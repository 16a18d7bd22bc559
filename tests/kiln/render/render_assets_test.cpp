/*
 * Checks that assets are loaded once and shared, and that a bad one is reported with the place and
 * the reason. Sharing is tested by asking twice and comparing pointers, for meshes, textures,
 * sprite sheets and inline materials alike. Most loaders hand their failure back through an error
 * string; the sprite sheet lookup takes no such string, so its failure is read from the log. Tests
 * that need good files use the project's assets folder, while damaged files and the sprite sheet
 * are first written to a folder of the test's own and a RenderAssets is then opened on it.
 */
#include "kiln/render/render_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "kiln/base/log.h"
#include "kiln/render/image.h"
#include "kiln/render/material.h"
#include "kiln/render/mesh.h"
#include "kiln/render/shader.h"
#include "kiln/render/sprite_sheet.h"
#include "kiln/render/texture.h"
#include "support/temp_dir.h"

namespace kiln {
namespace {

// GoogleTest builds a new fixture for each test, so the cache starts empty and the error string
// starts blank every time.
class RenderAssetsTest : public ::testing::Test {
protected:
    RenderAssets assets{AssetReader(ORBEL_ASSETS_DIR)};
    std::string error;
};

TEST_F(RenderAssetsTest, BuiltInShapesAndFilesAreReadOnce) {
    const auto sphere = assets.mesh("Sphere", error);
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(assets.mesh("Sphere", error), sphere);
    // The built-in sphere has a radius of 0.5, so it is one unit across and a node's scale reads
    // as its diameter.
    EXPECT_NEAR(sphere->bounds().max.y, 0.5f, 1e-5f);
    const auto gem = assets.mesh("demo/gem.obj", error);
    ASSERT_NE(gem, nullptr) << error;
    EXPECT_EQ(assets.mesh("demo/gem.obj", error), gem);
    const auto crack = assets.texture("demo/crack_bw.png", error);
    ASSERT_NE(crack, nullptr) << error;
    EXPECT_EQ(crack->width(), 256);
    EXPECT_EQ(assets.texture("demo/crack_bw.png", error), crack);
}

TEST_F(RenderAssetsTest, InlineMaterialsReadEveryKindOfProperty) {
    // The kind of a property comes from the form of its JSON value: a number, an array as a
    // colour, a string starting with # as a hex colour, and another string as a texture path.
    const auto json = nlohmann::json::parse(R"({"shader": "Glass", "queue": 3050, "properties": {
        "_Use_Crack": 1, "_FresnelPower": 4.5, "_Color": [0.1, 0.2, 0.3],
        "_Crack_Color": "#ff8000", "_Crack_Map_bw": "demo/crack_bw.png"}})");
    const auto material = assets.parseMaterial(json, "test", error);
    ASSERT_NE(material, nullptr) << error;
    EXPECT_EQ(material->shader(), assets.shader("Glass"));
    EXPECT_EQ(material->renderQueue(), 3050);
    EXPECT_EQ(material->getInt("_Use_Crack"), 1);
    EXPECT_FLOAT_EQ(material->getFloat("_FresnelPower"), 4.5f);
    // Three numbers are enough for a colour; the missing alpha becomes 1.
    EXPECT_EQ(material->getColor("_Color"), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    // The green byte is 0x80, which is 128, so the channel is 128/255, about 0.502. The byte is
    // only divided by 255, with no gamma conversion.
    EXPECT_NEAR(material->getColor("_Crack_Color").g, 128.0f / 255.0f, 1e-6f);
    // The material's texture comes from the same cache, so asking for the path again returns the
    // very object the material holds.
    EXPECT_EQ(material->getTexture("_Crack_Map_bw"), assets.texture("demo/crack_bw.png", error));
}

TEST_F(RenderAssetsTest, InlineMaterialsOfOneContentAreOneMaterial) {
    // Uses EXPECT and not ASSERT because a GoogleTest ASSERT returns without a value, which a
    // lambda returning a material cannot do.
    auto inline_ = [&](const char* text) {
        auto material = assets.inlineMaterial(nlohmann::json::parse(text), error);
        EXPECT_NE(material, nullptr) << error;
        return material;
    };
    // Kept as the reference for the pointer comparisons below. nlohmann::json holds an object's
    // keys sorted, so key order and spacing are already gone once the text is parsed.
    const auto blue = inline_(R"({"shader": "Lit", "properties": {"_Color": [0, 0, 1, 1]}})");
    // The same content written with its keys in another order and other spacing.
    EXPECT_EQ(inline_(R"({"properties": {"_Color": [0,0,1,1]}, "shader": "Lit"})"), blue);
    // A difference in alpha alone, or in the shader alone, has to give another material.
    EXPECT_NE(inline_(R"({"shader": "Lit", "properties": {"_Color": [0, 0, 1, 0.5]}})"), blue);
    EXPECT_NE(inline_(R"({"shader": "Unlit", "properties": {"_Color": [0, 0, 1, 1]}})"), blue);
    EXPECT_EQ(assets.inlineMaterial(nlohmann::json::parse(R"({"shader": "Nope"})"), error),
              nullptr);
    // There is no file to name, so "inline material" stands where the file name would be, followed
    // by the JSON path to the bad value.
    EXPECT_NE(error.find("inline material: /shader: no shader named 'Nope'"), std::string::npos)
        << error;
}

// Unlike a prefix or substring match, the error here is compared whole, so a change of wording in
// the parser shows up in this table.
struct BadMaterial {
    const char* name;
    const char* json;
    const char* error;
};

void PrintTo(const BadMaterial& c, std::ostream* out) {
    *out << c.name;
}

// RenderAssetsTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BadMaterialTest : public RenderAssetsTest,
                        public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(BadMaterialTest, SaysWhereAndWhat) {
    EXPECT_EQ(assets.parseMaterial(nlohmann::json::parse(GetParam().json), "m.json", error),
              nullptr);
    EXPECT_EQ(error, GetParam().error);
}

// The second part of each message is the path to the value inside the JSON, with a lone / for the
// document itself. "#12345" has five digits and fits neither the six nor the eight digit form, and
// true must be refused instead of being read as the number 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMaterialTest,
    ::testing::Values(
        BadMaterial{"NotAnObject", "[1]", "m.json: /: expected a material object"},
        BadMaterial{"NoShader", "{}", "m.json: /shader: expected a shader name"},
        BadMaterial{"ShortColour", R"({"shader": "Lit", "properties": {"_Color": [1, 0]}})",
                    "m.json: /properties/_Color: expected a colour of 3 or 4 numbers"},
        BadMaterial{"BadHex", R"({"shader": "Lit", "properties": {"_Color": "#12345"}})",
                    "m.json: /properties/_Color: expected a colour as #rrggbb or #rrggbbaa"},
        BadMaterial{"MissingTexture", R"({"shader": "Lit", "properties": {"_MainTex": "no.png"}})",
                    "m.json: /properties/_MainTex: assets/no.png: no such file"},
        BadMaterial{
            "Boolean", R"({"shader": "Lit", "properties": {"_Glossiness": true}})",
            "m.json: /properties/_Glossiness: expected a number, a colour or a texture path"},
        BadMaterial{"BadQueue", R"({"shader": "Lit", "queue": "late"})",
                    "m.json: /queue: expected a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged texture or mesh under assets/ is one error naming it by its asset path, never by
// where the assets folder happens to lie on disk.
struct DamagedFile {
    const char* name;
    const char* path;  // below the assets folder
    // Written out as a C string, so the content ends at its first zero byte; a case that needs one
    // inside its data would have to carry a length.
    const char* content;
    const char* error;  // the start of the expected error
};

void PrintTo(const DamagedFile& c, std::ostream* out) {
    *out << c.name;
}

class DamagedFileTest : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedFileTest, IsNamedOnceByItsAssetPath) {
    const auto root = test::testFile("assets");
    const DamagedFile& c = GetParam();
    std::filesystem::create_directories((root / c.path).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded. Binary mode keeps line endings byte for byte, which matters for the PNG
    // signature.
    std::ofstream(root / c.path, std::ios::binary) << c.content;
    RenderAssets assets(root);
    std::string error;
    // Opened before the load to show that the failure is only returned, not logged too; a caller
    // that logs the string then reports it once.
    LogCapture capture;
    // The extension of the path picks the loader, so a new case of another file type needs its own
    // branch here.
    const bool loaded = std::string_view(c.path).ends_with(".png")
                            ? assets.texture(c.path, error) != nullptr
                            : assets.mesh(c.path, error) != nullptr;
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(error.starts_with(c.error)) << error;
    EXPECT_EQ(error.find(root.string()), std::string::npos) << error;
    EXPECT_TRUE(capture.texts().empty()) << ::testing::PrintToString(capture.texts());
}

// The PNG messages end at the opening bracket because the decoder's own reason follows, and the
// test compares just the start. The OBJ cases show that the parser's file:line form is kept, with
// the asset path as the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    ::testing::Values(DamagedFile{"NotAPng", "textures/bad.png", "hello",
                                  "assets/textures/bad.png: not a readable PNG image ("},
                      DamagedFile{"OnlyTheSignature", "textures/cut.png", "\x89PNG\r\n\x1a\n",
                                  "assets/textures/cut.png: not a readable PNG image ("},
                      DamagedFile{"ObjWithoutFaces", "shapes/flat.obj", "v 0 0 0\n",
                                  "assets/shapes/flat.obj:0: no faces"},
                      DamagedFile{"ObjWithABadFace", "shapes/bad.obj", "v 0 0 0\nf 1 2 3\n",
                                  "assets/shapes/bad.obj:2: face refers to a missing vertex '2'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderAssetsSprites, SheetsByResourceNameAreReadOnce) {
    const auto root = test::testFile("assets");
    std::filesystem::create_directories(root / "resources");
    // Four by two pixels of four bytes each, 32 bytes in all, every one 255.
    ASSERT_TRUE(writePng(Image{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 255)},
                         root / "resources" / "ticks.png"));
    // The image is named relative to the JSON file beside it. Its grid of 2 columns and 1 row
    // gives the two sprites expected below.
    std::ofstream(root / "resources" / "ticks.json")
        << R"({"image": "ticks.png", "grid": {"columns": 2, "rows": 1}})";
    RenderAssets assets(root);
    const auto sheet = assets.spriteSheet("ticks");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->sprites().size(), 2u);
    EXPECT_EQ(assets.spriteSheet("ticks"), sheet);
    // Opened after the good loads, so the count covers just the failed lookup.
    LogCapture capture;
    EXPECT_EQ(assets.spriteSheet("missing"), nullptr);
    EXPECT_EQ(capture.countContaining("sprite resource 'missing'"), 1u);
}

}  // namespace
}  // namespace kiln
