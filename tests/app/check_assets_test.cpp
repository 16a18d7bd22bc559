// --check-assets on the game's own assets finds nothing; on a copy with one level broken in three
// ways it names the level file and the JSON path of each fault, and the template that is missing.
#include "app/check_assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/all_types.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

class CheckAssetsTest : public ::testing::Test {
protected:
    void SetUp() override { registerAllTypes(); }
};

TEST_F(CheckAssetsTest, EveryShippedSceneAndTemplatePasses) {
    std::ostringstream out;
    const int code = runAssetCheck(kiln::AssetReader(ORBEL_ASSETS_DIR), out);
    EXPECT_EQ(code, 0) << out.str();
    const AssetCheck check = checkAssets(kiln::AssetReader(ORBEL_ASSETS_DIR));
    EXPECT_TRUE(check.problems.empty());
    EXPECT_GE(check.scenes, 3);  // main, follow_camera and the levels
    EXPECT_GT(check.templates, 10);
    EXPECT_GT(check.materials, 5);
    EXPECT_NE(out.str().find(": no problems"), std::string::npos) << out.str();
}

// The JSON pointer of the first number among the fields of a component in `object`'s tree.
std::string firstNumberField(const json& object, const std::string& at) {
    for (std::size_t c = 0; object.contains("components") && c < object["components"].size(); ++c) {
        const json& fields = object["components"][c].value("fields", json::object());
        for (const auto& [name, value] : fields.items()) {
            if (value.is_number()) {
                return at + "/components/" + std::to_string(c) + "/fields/" + name;
            }
        }
    }
    for (std::size_t i = 0; object.contains("children") && i < object["children"].size(); ++i) {
        const std::string found =
            firstNumberField(object["children"][i], at + "/children/" + std::to_string(i));
        if (!found.empty()) return found;
    }
    return "";
}

TEST_F(CheckAssetsTest, ABrokenLevelCopyFailsWithTheFileAndTheJsonPathOfEachFault) {
    kiln::test::TempDir copy;
    std::filesystem::copy(ORBEL_ASSETS_DIR, copy.path(), std::filesystem::copy_options::recursive);
    json level = json::parse(kiln::test::readFile(copy / "scenes/level01.json"));
    json& root = level["objects"][0];
    // A number field given as text.
    const std::string wrongType = firstNumberField(root, "/objects/0");
    ASSERT_FALSE(wrongType.empty());
    level[json::json_pointer(wrongType)] = "fast";
    // A component type the game does not have.
    const std::string unknown =
        "/objects/0/components/" + std::to_string(root["components"].size()) + "/type";
    root["components"].push_back({{"type", "Teleporter"}});
    // An object made from a template that is not there.
    const std::string missing =
        "/objects/0/children/" + std::to_string(root["children"].size()) + "/template";
    root["children"].push_back({{"template", "templates/level/portal.json"}});
    kiln::test::writeFile(copy / "scenes/level01.json", level.dump(2));

    std::ostringstream out;
    EXPECT_EQ(runAssetCheck(kiln::AssetReader(copy.path()), out), 1);
    const std::string report = out.str();
    const std::string file = "assets/scenes/level01.json: ";
    for (const std::string& expected :
         {file + wrongType + ": expected ",
          file + unknown + ": unknown component type 'Teleporter'",
          file + missing + ": the template cannot be loaded",
          std::string("assets/templates/level/portal.json: no such file"),
          std::string("check-assets: ")}) {
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\nin:\n" << report;
    }
    // Only the broken level is named: the other scenes and templates of the copy are sound.
    const AssetCheck check = checkAssets(kiln::AssetReader(copy.path()));
    EXPECT_EQ(check.problems.size(), 4u) << report;
    for (const std::string& problem : check.problems) {
        EXPECT_TRUE(problem.starts_with(file) || problem.find("portal.json") != std::string::npos)
            << problem;
    }
}

// Fonts, pictures, sounds and meshes are read too, whether a scene names them or not: a cut font,
// a picture whose header lies, a sound with no samples and a mesh whose face names a missing
// vertex are each one line naming the file and what is wrong.
TEST_F(CheckAssetsTest, DamagedFontsPicturesSoundsAndMeshesAreEachNamed) {
    kiln::test::TempDir copy;
    std::filesystem::copy(ORBEL_ASSETS_DIR, copy.path(), std::filesystem::copy_options::recursive);
    const std::string font = kiln::test::readFile(copy / "fonts/DejaVuSans.ttf");
    kiln::test::writeFile(copy / "fonts/DejaVuSans.ttf", font.substr(0, font.size() * 3 / 10));
    std::string picture = kiln::test::readFile(copy / "sprites/ui/pill.png");
    picture[16] = '\x7f';  // 2 billion pixels wide, under a header checksum that no longer holds
    kiln::test::writeFile(copy / "sprites/ui/pill.png", picture);
    kiln::test::writeFile(copy / "audio/coin.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
    kiln::test::writeFile(copy / "meshes/inner_shell.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n");

    std::ostringstream out;
    EXPECT_EQ(runAssetCheck(kiln::AssetReader(copy.path()), out), 1);
    const std::string report = out.str();
    for (const std::string expected : {
             "\nassets/fonts/DejaVuSans.ttf: the 'glyf' table (",
             "\nassets/sprites/ui/pill.png: not a readable PNG image (the header is damaged",
             "\naudio: assets/audio/coin.wav: no 'fmt ' chunk",
             "\nassets/meshes/inner_shell.obj:3: face refers to a missing vertex '3'",
             " 2 fonts, ",
         }) {
        EXPECT_NE(("\n" + report).find(expected), std::string::npos) << expected << "\nin:\n"
                                                                     << report;
    }
}

}  // namespace
