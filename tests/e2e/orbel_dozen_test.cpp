// The game as an evening's play: the autopilot plays the twelve hand-made levels at the head of
// the list in order through orbel itself, headless with no drawing, and the save it leaves carries
// on from there into the first made level. About twenty seconds of the machine's time: the longest
// test of the suite. Under the sanitizers the game runs some fifteen times slower, so there it
// plays two levels and the carry-on, which take the same paths. The whole list of forty-eight, and
// its start again from the first after the last, is played by tools/certify_levels.py --whole-list.
#include <gtest/gtest.h>

#include <string>

#include "orbel_process.h"
#include "support/temp_dir.h"

namespace {

using orbel::test::OrbelExit;
using orbel::test::readJson;
using orbel::test::runOrbel;

constexpr int kLevelsInTheList = 48;
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevelsPlayed = 2;
#else
constexpr int kLevelsPlayed = 12;
#endif

std::string sceneOfLevel(int number) {
    const int inList = (number - 1) % kLevelsInTheList + 1;
    return (inList < 10 ? "level0" : "level") + std::to_string(inList);
}

TEST(OrbelDozenTest, TheAutopilotWinsEveryLevelInOrderAndTheNextRunCarriesOnFromTheSave) {
    kiln::test::TempDir dir;
    kiln::test::TempDir home;
    auto autoplay = [&](int levels, const std::string& name) {
        const OrbelExit run =
            runOrbel(home, "--no-render --fixed-dt --autoplay --levels " + std::to_string(levels) +
                               " --data-dir " + (dir / "data").string() + " --report " +
                               (dir / (name + ".json")).string());
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.errors, "") << "a clean run shows no fault on a console filtered to errors";
        return readJson(dir / (name + ".json"));
    };

    const nlohmann::json dozen = autoplay(kLevelsPlayed, "dozen");
    ASSERT_EQ(dozen["levels"].size(), std::size_t{kLevelsPlayed}) << dozen.dump(2);
    int moneyOfTheWins = 0;
    for (int i = 0; i < kLevelsPlayed; ++i) {
        const nlohmann::json& level = dozen["levels"][i];
        SCOPED_TRACE(level.dump());
        EXPECT_EQ(level["number"], i + 1);
        EXPECT_EQ(level["scene"], sceneOfLevel(i + 1));
        EXPECT_GT(level["balls"].get<int>(), 0) << "a win reaches the finish with coloured balls";
        EXPECT_EQ(level["result"], "won");
        if (level["result"] == "won") moneyOfTheWins += level["money"].get<int>();
    }
    EXPECT_EQ(dozen["levelsEnded"], kLevelsPlayed);
    EXPECT_EQ(dozen["saved"]["level"], kLevelsPlayed);
    EXPECT_GT(moneyOfTheWins, 0) << "the levels' coins are on the autopilot's lines";
    EXPECT_EQ(dozen["saved"]["money"], moneyOfTheWins);
    // The game's progress lines are kept apart from the faults, in the log file.
    const std::string log = kiln::test::readFile(dir / "data" / "orbel.log");
    std::size_t loaded = 0;
    for (auto at = log.find("[error progress] LOADED\n"); at != std::string::npos;
         at = log.find("[error progress] LOADED\n", at + 1)) {
        ++loaded;
    }
    EXPECT_EQ(loaded, std::size_t{kLevelsPlayed}) << "one LOADED for every level started";

    // The next run goes on from the save, into the level after the last one played.
    const nlohmann::json next = autoplay(1, "next");
    ASSERT_EQ(next["levels"].size(), 1u) << next.dump(2);
    EXPECT_EQ(next["levels"][0]["number"], kLevelsPlayed + 1);
    EXPECT_EQ(next["levels"][0]["scene"], sceneOfLevel(kLevelsPlayed + 1));
    EXPECT_EQ(next["levels"][0]["result"], "won");
    EXPECT_EQ(next["saved"]["level"], kLevelsPlayed + 1);
    EXPECT_EQ(next["saved"]["money"], moneyOfTheWins + next["levels"][0]["money"].get<int>());
}

}  // namespace
