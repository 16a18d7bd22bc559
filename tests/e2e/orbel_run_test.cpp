// The orbel executable run as a player runs it, headless with no drawing: a scripted input played
// from a recording, its JSON report, a run recorded and replayed, the data folder it is told to
// use, and the runs it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "orbel_process.h"
#include "scripted_recording.h"
#include "support/temp_dir.h"

namespace {

using orbel::test::OrbelExit;
using orbel::test::readJson;
using orbel::test::runOrbel;

// All of a report that two runs of the same game with the same input share (not the timing).
nlohmann::json withoutTimes(nlohmann::json report) {
    report.erase("frameCpuMs");
    return report;
}

constexpr std::uint64_t kFrames = 1200;

// A phone player who taps once the level has faded in, then swipes the ball on every 40 frames,
// drifting right until it drops off the edge of the road; the run lasts until the result shows.
void writeLosingRun(const std::filesystem::path& file) {
    orbel::test::writeScriptedRecording(file, kFrames, [](kiln::ScriptedInput& script) {
        script.tap(100, {540, 864});
        for (std::uint64_t k = 0; k < 25; ++k) {
            script.drag(120 + 40 * k, {540, 400}, {1040, 1500}, 10);
        }
    });
}

class OrbelRunTest : public ::testing::Test {
protected:
    void SetUp() override { writeLosingRun(dir / "lose.rec"); }
    kiln::test::TempDir dir;
    kiln::test::TempDir home;
};

TEST_F(OrbelRunTest, AScriptedRunIsReportedLevelByLevelAndKeepsItsDataInTheDataDir) {
    const OrbelExit run = runOrbel(
        home, "--no-render --seed 7 --replay " + (dir / "lose.rec").string() + " --data-dir " +
                  (dir / "data").string() + " --report " + (dir / "report.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const nlohmann::json report = readJson(dir / "report.json");
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["frames"], kFrames) << "the replay ends where the recording does";
    EXPECT_NEAR(report["gameSeconds"].get<double>(), kFrames / 60.0, 1e-3);
    ASSERT_EQ(report["levels"].size(), 1u) << report.dump(2);
    const nlohmann::json& level = report["levels"][0];
    EXPECT_EQ(level["number"], 1);
    EXPECT_EQ(level["scene"], "level01");
    EXPECT_EQ(level["result"], "lost") << "off the edge of the road";
    EXPECT_GE(level["balls"].get<int>(), 0);
    EXPECT_GE(level["money"].get<int>(), 0);
    // From the level's start, after the fade-in, to the result: most of the run but not all.
    EXPECT_GT(level["seconds"].get<double>(), 5.0);
    EXPECT_LT(level["seconds"].get<double>(), report["gameSeconds"].get<double>() - 1.0);
    EXPECT_EQ(report["levelsEnded"], 0) << "nobody pressed continue";
    EXPECT_EQ(report["saved"]["level"], 0) << "a loss keeps the level";
    EXPECT_EQ(report["saved"]["money"], 0) << "and drops the level's coins";
    const nlohmann::json& times = report["frameCpuMs"];
    EXPECT_GT(times["median"].get<double>(), 0.0);
    EXPECT_LE(times["median"].get<double>(), times["p99"].get<double>());
    EXPECT_LE(times["p99"].get<double>(), times["worst"].get<double>());

    for (const char* kept : {"orbel.log", "analytics.jsonl"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / "data" / kept)) << kept;
    }
    // A lost level changes no progress, and a copy saves only what it changed: here the first
    // push forward, which the first level's hint taught for good.
    const nlohmann::json saved = readJson(dir / "data" / "preferences.json");
    EXPECT_EQ(saved["ints"], nlohmann::json({{"hintForwardLearnt", 1}})) << saved.dump();
    for (const char* elsewhere : {"own", "xdg", ".local"}) {
        EXPECT_FALSE(std::filesystem::exists(home / elsewhere)) << elsewhere;
    }
}

TEST_F(OrbelRunTest, ARecordedRunReplaysToTheSameReportEveryTime) {
    auto replay = [&](const std::string& recording, const std::string& name,
                      const std::string& more) {
        const OrbelExit run =
            runOrbel(home, "--no-render --seed 11 --replay " + (dir / recording).string() +
                               " --data-dir " + (dir / ("data-" + name)).string() + " --report " +
                               (dir / (name + ".json")).string() + more);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return withoutTimes(readJson(dir / (name + ".json")));
    };
    const nlohmann::json recorded =
        replay("lose.rec", "recorded", " --record " + (dir / "run.rec").string());
    ASSERT_EQ(recorded["levels"].size(), 1u);
    ASSERT_EQ(recorded["levels"][0]["result"], "lost");
    EXPECT_EQ(replay("run.rec", "replayed", ""), recorded);
    EXPECT_EQ(replay("run.rec", "again", ""), recorded);
}

TEST_F(OrbelRunTest, TheRunStartsAtTheLevelAskedForAndSavesItAsReached) {
    const OrbelExit run =
        runOrbel(home, "--no-render --frames 120 --level 2 --data-dir " + (dir / "data").string() +
                           " --report " + (dir / "report.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const nlohmann::json report = readJson(dir / "report.json");
    ASSERT_EQ(report["levels"].size(), 1u) << report.dump(2);
    EXPECT_EQ(report["levels"][0]["number"], 2);
    EXPECT_EQ(report["levels"][0]["result"], "unfinished");
    EXPECT_EQ(report["saved"]["level"], 1);
}

TEST_F(OrbelRunTest, AHeadlessRunWritesItsPicturesOnTheWayAndTheLastFrame) {
    // Game time 0, 0.5 and 1.0 fall within 70 frames; 1.5 does not.
    const OrbelExit run =
        runOrbel(home, "--headless --size 96x160 --frames 70 --screenshot-every 0.5 " +
                           (dir / "shots").string() + " --screenshot " +
                           (dir / "last.png").string() + " --data-dir " + (dir / "data").string());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const char* shot : {"shot-0001.png", "shot-0002.png", "shot-0003.png"}) {
        EXPECT_GT(std::filesystem::file_size(dir / "shots" / shot), 0u) << shot;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "shots" / "shot-0004.png"));
    EXPECT_GT(std::filesystem::file_size(dir / "last.png"), 0u);
}

TEST_F(OrbelRunTest, APictureOrReportThatCannotBeWrittenWholeFailsTheRun) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    struct Case {
        const char* arguments;
        const char* says;
    };
    for (const Case& c : {Case{"--headless --size 96x160 --screenshot /dev/full",
                               "/dev/full: cannot write the PNG file: No space left on device"},
                          Case{"--no-render --report /dev/full",
                               "--report: /dev/full: the run report could not be written"}}) {
        const OrbelExit run = runOrbel(
            home, std::string(c.arguments) + " --frames 3 --data-dir " + (dir / "data").string());
        EXPECT_EQ(run.exitCode, 1) << c.arguments << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.arguments << ": " << run.errors;
    }
}

// The autopilot's runs, where the build has it: 25 seconds of the first level with a seed, by
// which it has gathered coloured balls.
class OrbelAutoplayTest : public OrbelRunTest {
protected:
    void SetUp() override {
#if !ORBEL_HAS_AUTOPILOT
        GTEST_SKIP() << "this build has no autopilot (app/autopilot)";
#endif
    }
    nlohmann::json play(const std::string& name, const std::string& how) {
        const OrbelExit run =
            runOrbel(home, "--no-render --fixed-dt --seed 5 --frames 1500 " + how + " --data-dir " +
                               (dir / ("data-" + name)).string() + " --report " +
                               (dir / (name + ".json")).string());
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return withoutTimes(readJson(dir / (name + ".json")));
    }
};

TEST_F(OrbelAutoplayTest, TheSameSeedGivesTheSameRunTwice) {
    const nlohmann::json first = play("first", "--autoplay");
    ASSERT_GT(first["levels"][0]["balls"].get<int>(), 0) << first.dump(2);
    EXPECT_EQ(play("second", "--autoplay"), first);
}

// The autopilot only looks: its ray casts, hit tests and lookups leave the game as they find it,
// so the replay, with the same input and no autopilot, plays the same level to the same end.
TEST_F(OrbelAutoplayTest, ItsRecordedRunReplaysToTheSameReport) {
    const nlohmann::json autoplayed =
        play("autoplayed", "--autoplay --record " + (dir / "auto.rec").string());
    ASSERT_GT(autoplayed["levels"][0]["balls"].get<int>(), 0) << autoplayed.dump(2);
    EXPECT_EQ(play("replayed", "--replay " + (dir / "auto.rec").string()), autoplayed);
}

TEST_F(OrbelRunTest, ABadArgumentOrADamagedRecordingStopsTheRunWithOneLine) {
    const OrbelExit bad = runOrbel(home, "--no-render --frames soon");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.errors.rfind("orbel: --frames", 0), 0u) << bad.errors;
    EXPECT_EQ(std::count(bad.errors.begin(), bad.errors.end(), '\n'), 1) << bad.errors;

    kiln::test::TempDir damaged;
    damaged.write("cut.rec", "kiln-input 1\n0 screen 1080 1920\n4 button 0 do");
    const OrbelExit cut = runOrbel(home, "--no-render --replay " + (damaged / "cut.rec").string() +
                                             " --data-dir " + (dir / "data").string());
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_NE(cut.errors.find((damaged / "cut.rec").string() + ":3: expected down or up"),
              std::string::npos)
        << cut.errors;
}

}  // namespace
