// A blind player: a tap, then the same drag up the screen again and again, whatever shows. Its
// recording is replayed through orbel itself on every level of the list, each from a save that
// has just reached it. Whatever happens, the rules hold: no level is saved as won unless its
// coloured balls broke its panels (a win carries at least as many as each panel needs), and a
// loss keeps the saved level and money. The release build plays every level, one test case each;
// under the sanitizers, where the game runs some fifteen times slower, two of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "orbel_process.h"
#include "scripted_recording.h"
#include "support/temp_dir.h"

namespace {

using orbel::test::OrbelExit;
using orbel::test::readJson;
using orbel::test::runOrbel;

// Long enough for a level at the pace of a ball pushed on and on, its end and its result.
constexpr std::uint64_t kFrames = 75 * 60;

void writeBlindRun(const std::filesystem::path& file) {
    orbel::test::writeScriptedRecording(file, kFrames, [](kiln::ScriptedInput& script) {
        script.tap(100, {540, 864});
        for (std::uint64_t at = 130; at + 12 < kFrames; at += 40) {
            script.drag(at, {540, 400}, {540, 1100}, 10);  // up the screen: on down the road
        }
    });
}

// The requiredBalls of every glass panel found anywhere in a JSON tree.
void collectPanels(const nlohmann::json& node, std::vector<int>& panels) {
    if (node.is_object()) {
        const auto required = node.find("requiredBalls");
        if (required != node.end() && required->is_number()) {
            panels.push_back(required->get<int>());
        }
    }
    if (node.is_structured()) {
        for (const nlohmann::json& child : node) collectPanels(child, panels);
    }
}

// The requiredBalls of every glass panel of a level scene.
std::vector<int> panelsOf(const std::string& scene) {
    std::vector<int> panels;
    collectPanels(readJson(std::filesystem::path(ORBEL_ASSETS_DIR) / "scenes" / (scene + ".json")),
                  panels);
    return panels;
}

class BlindPlayerTest : public ::testing::TestWithParam<int> {
protected:
    kiln::test::TempDir dir;
    kiln::test::TempDir home;
};

TEST_P(BlindPlayerTest, NoLevelIsWonWithoutItsPanelsBrokenAndALossKeepsTheSave) {
    const int level = GetParam();
    writeBlindRun(dir / "blind.rec");
    const OrbelExit run =
        runOrbel(home, "--no-render --seed 5 --replay " + (dir / "blind.rec").string() +
                           " --level " + std::to_string(level) + " --data-dir " +
                           (dir / "data").string() + " --report " + (dir / "report.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const nlohmann::json report = readJson(dir / "report.json");
    ASSERT_FALSE(report["levels"].empty()) << report.dump(2);
    EXPECT_EQ(report["levels"][0]["number"], level);

    int savedLevel = level - 1;  // --level saves the level as reached
    int savedMoney = 0;
    for (const nlohmann::json& played : report["levels"]) {
        SCOPED_TRACE(played.dump());
        if (played["result"] != "won") continue;
        const std::vector<int> panels = panelsOf(played["scene"]);
        ASSERT_FALSE(panels.empty());
        EXPECT_GE(played["balls"].get<int>(), *std::max_element(panels.begin(), panels.end()))
            << "won with fewer coloured balls than a panel needs";
        savedLevel = std::max(savedLevel, played["number"].get<int>());
        savedMoney += played["money"].get<int>();
    }
    // What the file holds: only wins moved it.
    EXPECT_EQ(report["saved"]["level"], savedLevel) << report.dump(2);
    EXPECT_EQ(report["saved"]["money"], savedMoney) << report.dump(2);
}

#if defined(__SANITIZE_ADDRESS__)
INSTANTIATE_TEST_SUITE_P(Levels, BlindPlayerTest, ::testing::Values(1, 7));
#else
INSTANTIATE_TEST_SUITE_P(Levels, BlindPlayerTest, ::testing::Range(1, 13));
#endif

}  // namespace
