/*
 * Runs fillChainLists on small files in the fixture's own assets folder and checks the rewritten
 * JSON, the report and the return value. SetUp writes a project file, a template and a scene. A
 * test then calls fill, which starts an empty report, and looks at the file through read (parsed)
 * or text (raw characters). The parameterised suite reuses the fixture for files that must be
 * refused, each with the report text it should cause.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game_test_env.h"
#include "support/temp_dir.h"
#include "tools/chains/chain_lists.h"

namespace {

// A chain template of two links, and a scene with an instance of it beside a chain written out
// in the scene itself, whose second link sits one level down and whose list names a link that
// is gone.
constexpr const char* kChainTemplate = R"({"object": {"name": "Chain", "components": [
  {"type": "ChainParent"}], "children": [
    {"name": "Link A", "components": [{"type": "ChainLink"}]},
    {"name": "Link B", "components": [{"type": "ChainLink"}]}]}})";

// Left Chain adds Extra to the template's two links, so its written child 0 is built child 2 and
// the walk has to skip the template's children. Post has no ChainLink of its own, so Low is found
// only by a search that goes below direct children.
constexpr const char* kScene = R"({"objects": [
  {"name": "Track", "children": [
    {"template": "templates/chain.json", "name": "Left Chain",
     "children": [{"name": "Extra", "components": [{"type": "ChainLink"}]}]},
    {"name": "Right Chain", "components": [
      {"type": "ChainParent", "fields": {"allChains": ["Track/Right Chain/Gone"]}}],
     "children": [
      {"name": "Old", "components": [{"type": "ChainLink"}]},
      {"name": "Post", "children": [{"name": "Low", "components": [{"type": "ChainLink"}]}]},
      {"name": "Top", "components": [{"type": "ChainLink"}]}]}]}]})";

class GetAllChainsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // fillChainLists loads the project settings from the assets root before it reads a scene,
        // so the folder needs this file as well as the scenes.
        env.assets().write("project.json", "{\"layers\": " + kiln::test::projectLayers() + "}");
        env.assets().write("templates/chain.json", kChainTemplate);
        env.assets().write("scenes/track.json", kScene);
    }
    // Comparing parsed values ignores spacing and key order. A missing or broken file makes parse
    // throw, which fails the test.
    nlohmann::json read(const std::string& path) const {
        std::ifstream in(env.assets().path() / path);
        return nlohmann::json::parse(in);
    }
    // The raw characters, for checks where layout and key order count too.
    std::string text(const std::string& path) const {
        std::ifstream in(env.assets().path() / path);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    bool fill(const std::string& path) {
        // Each call starts an empty report, so what a test reads there comes from the latest run
        // alone.
        report.str("");
        return orbel_tools::fillChainLists(env.assets().path(), path, report);
    }

    orbel_test::GameTestEnv env;
    std::ostringstream report;
};

TEST_F(GetAllChainsTest, FillsEveryWrittenParentInHierarchyOrderAndKeepsTheRestOfTheFile) {
    ASSERT_TRUE(fill("scenes/track.json")) << report.str();
    const nlohmann::json scene = read("scenes/track.json");
    const nlohmann::json& right = scene["objects"][0]["children"][1];
    // Low stands between Old and Top because the order is depth first, not level by level. The
    // stale Gone entry is replaced, not kept or reported.
    EXPECT_EQ(right["components"][0]["fields"]["allChains"],
              nlohmann::json({"Track/Right Chain/Old", "Track/Right Chain/Post/Low",
                              "Track/Right Chain/Top"}));
    EXPECT_EQ(right["children"][1]["children"][0]["name"], "Low") << "the rest is as it was";
    // The built Left Chain has a ChainParent, but the scene has no entry for it, so no
    // "components" key may appear there.
    EXPECT_FALSE(scene["objects"][0]["children"][0].contains("components"))
        << "a parent that comes from a template is its template's business";
    EXPECT_NE(report.str().find("scenes/track.json"), std::string::npos) << report.str();

    const std::string once = text("scenes/track.json");
    EXPECT_NE(once.find(R"("components": [{"type": "ChainLink"}])"), std::string::npos)
        << "short arrays and objects stay on one line:\n"
        << once;
    // The lists now match what the engine finds, so the run succeeds without writing the file or
    // reporting a change.
    ASSERT_TRUE(fill("scenes/track.json"));
    EXPECT_EQ(text("scenes/track.json"), once) << "a second run changes nothing";
    EXPECT_EQ(report.str(), "");
}

TEST_F(GetAllChainsTest, FillsATemplateWithPathsFromItsOwnRoot) {
    ASSERT_TRUE(fill("templates/chain.json")) << report.str();
    // The result has to be back under "object". The paths begin with the template root's own name,
    // Chain, as there is no scene object above it.
    EXPECT_EQ(read("templates/chain.json")["object"]["components"][0]["fields"]["allChains"],
              nlohmann::json({"Chain/Link A", "Chain/Link B"}));
}

struct BadFile {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    const char* content;  // nullptr: the file is not written
    const char* path;
    const char* expected;  // in the report
};

class GetAllChainsBadFileTest : public GetAllChainsTest,
                                public ::testing::WithParamInterface<BadFile> {};

TEST_P(GetAllChainsBadFileTest, ReportsTheFileAndThePlaceAndLeavesTheFileAsItWas) {
    const BadFile& bad = GetParam();
    // Without content the path stays absent, and the comparisons with the earlier text are skipped
    // as well.
    if (bad.content) env.assets().write(bad.path, bad.content);
    const std::string before = bad.content ? text(bad.path) : "";
    EXPECT_FALSE(fill(bad.path));
    // Matches only part of the report, because the wording of a parse error comes from the JSON
    // library.
    EXPECT_NE(report.str().find(bad.expected), std::string::npos) << report.str();
    if (bad.content) {
        EXPECT_EQ(text(bad.path), before);
    }
}

// The cases stop at different stages: Broken in the parser, UnknownType in the scene reader,
// OutsideAssets when the path is resolved, and SamePath in the filling itself. In SamePath both
// children are C/L; that path finds the first, so the second link cannot be named.
INSTANTIATE_TEST_SUITE_P(
    Files, GetAllChainsBadFileTest,
    ::testing::Values(
        BadFile{"Broken", "{\"objects\": [", "scenes/broken.json", "scenes/broken.json"},
        BadFile{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "scenes/unknown.json", "scenes/unknown.json: /objects/0/components/0/type"},
        BadFile{"OutsideAssets", nullptr, "../elsewhere.json", "elsewhere.json"},
        BadFile{"Missing", nullptr, "scenes/missing.json", "scenes/missing.json: cannot be read"},
        BadFile{"SamePath",
                R"({"objects": [{"name": "C", "components": [{"type": "ChainParent"}],
                    "children": [{"name": "L", "components": [{"type": "ChainLink"}]},
                                 {"name": "L", "components": [{"type": "ChainLink"}]}]}]})",
                "scenes/twins.json",
                "scenes/twins.json: /objects/0/components/0: the link 'C/L' shares its path"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

}  // namespace
