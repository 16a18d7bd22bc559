// The player's progress as the orbel executable keeps it: two copies on one data folder never
// undo each other's progress, a full disk never loses a win quietly, a run stopped by a signal
// still writes what it was asked to, and a --levels run ends when a level cannot load.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/input/input_recording.h"
#include "orbel_process.h"
#include "support/temp_dir.h"

namespace {

using orbel::test::OrbelExit;
using orbel::test::OrbelProcess;
using orbel::test::readJson;
using orbel::test::readText;
using orbel::test::runOrbel;
using orbel::test::waitForText;

// The level reached and the money, as a preferences file holds them (0 and 0 with no file).
struct Progress {
    int level = 0;
    int money = 0;
    bool operator==(const Progress&) const = default;
};

void PrintTo(const Progress& progress, std::ostream* out) {
    *out << "level " << progress.level << ", money " << progress.money;
}

Progress savedIn(const std::filesystem::path& preferences) {
    if (!std::filesystem::exists(preferences)) return {};
    const nlohmann::json ints = readJson(preferences)["ints"];
    return {ints.value("currentLevel", 0), ints.value("currentMoney", 0)};
}

Progress reportedIn(const nlohmann::json& report) {
    return {report["saved"]["level"].get<int>(), report["saved"]["money"].get<int>()};
}

class OrbelSavesTest : public ::testing::Test {
protected:
    // The line the game logs once a level waits at its start, under the main menu.
    static constexpr const char* kLevelLoaded = "LOADED";

    std::filesystem::path data() const { return dir / "data"; }
    std::filesystem::path preferences() const { return data() / "preferences.json"; }
    std::filesystem::path log() const { return data() / "orbel.log"; }

    kiln::test::TempDir dir;
    kiln::test::TempDir home;
};

// The autopilot wins the first level of the list in a few seconds with this seed.
class OrbelWinsTest : public OrbelSavesTest {
protected:
    void SetUp() override {
#if !ORBEL_HAS_AUTOPILOT
        GTEST_SKIP() << "this build has no autopilot (app/autopilot)";
#endif
    }
    std::string winOneLevel(const std::string& report) const {
        return "--no-render --fixed-dt --autoplay --seed 5 --levels 1 --data-dir " +
               data().string() + " --report " + (dir / report).string();
    }
};

TEST_F(OrbelWinsTest, ACopyLeftOnTheMainMenuAndClosedLastKeepsTheWinnersProgress) {
    OrbelProcess idle(home, "--no-render --data-dir " + data().string(), "idle");
    ASSERT_TRUE(waitForText(log(), kLevelLoaded)) << "the idle copy never reached its main menu";

    const OrbelExit winner = runOrbel(home, winOneLevel("winner.json"));
    ASSERT_EQ(winner.exitCode, 0) << winner.errors;
    const nlohmann::json report = readJson(dir / "winner.json");
    ASSERT_EQ(report["levels"][0]["result"], "won") << report.dump(2);
    const Progress won{1, report["levels"][0]["money"].get<int>()};
    ASSERT_GT(won.money, 0);
    EXPECT_EQ(reportedIn(report), won) << "saved, and reported as saved";
    EXPECT_TRUE(report["saveError"].is_null());

    const OrbelExit closed = idle.stop(SIGTERM);
    EXPECT_EQ(closed.exitCode, 128 + SIGTERM) << closed.errors;
    EXPECT_EQ(closed.errors.find("cannot save"), std::string::npos) << closed.errors;
    EXPECT_EQ(savedIn(preferences()), won) << "the idle copy wrote nothing over the win";

    // The second copy on the folder was told so, once.
    const std::string logged = readText(log());
    const std::string told = "another copy of the game is using " + preferences().string();
    EXPECT_NE(logged.find(told), std::string::npos) << logged;
    EXPECT_EQ(logged.find(told), logged.rfind(told));
}

TEST_F(OrbelWinsTest, TwoCopiesWinningAtOnceKeepTheMoneyOfBoth) {
    OrbelProcess first(home, winOneLevel("first.json"), "first");
    OrbelProcess second(home, winOneLevel("second.json"), "second");
    const OrbelExit firstEnd = first.wait();
    const OrbelExit secondEnd = second.wait();
    ASSERT_EQ(firstEnd.exitCode, 0) << firstEnd.errors;
    ASSERT_EQ(secondEnd.exitCode, 0) << secondEnd.errors;
    int money = 0;
    for (const char* name : {"first.json", "second.json"}) {
        const nlohmann::json report = readJson(dir / name);
        ASSERT_EQ(report["levels"][0]["result"], "won") << name << ": " << report.dump(2);
        money += report["levels"][0]["money"].get<int>();
    }
    EXPECT_EQ(savedIn(preferences()), (Progress{1, money}));
}

// A small disk of its own, filled to the brim: a tmpfs mounted in a mount namespace of the run's
// own (through a user namespace where the tests do not run as root).
class OrbelOnAFullDisk : public OrbelWinsTest {
protected:
    // Runs orbel with `arguments` on a full 256 KB disk at dir/disk; false when no disk can be
    // mounted here. Its exit code, stderr and what the disk held at the end land in dir/out.
    bool runOnFullDisk(const std::string& arguments) const {
        const std::filesystem::path script = dir / "run.sh";
        const std::string disk = (dir / "disk").string();
        const std::string out = (dir / "out").string();
        std::filesystem::create_directories(dir / "disk");
        std::filesystem::create_directories(dir / "out");
        kiln::test::writeFile(
            script, "mount -t tmpfs -o size=256k tmpfs '" + disk + "' || exit 0\n" +
                        "cat /dev/zero > '" + disk + "/filler' 2> /dev/null\n" +
                        orbel::test::orbelCommand(home, arguments, out + "/stderr.txt") + "\n" +
                        "echo $? > '" + out + "/exit'\n" + "ls '" + disk + "' > '" + out +
                        "/listing'\n" + "cp '" + disk + "/preferences.json' '" + out +
                        "/' 2> /dev/null\n" + "exit 0\n");
        for (const char* unshare : {"unshare -rm", "unshare -m"}) {
            const std::string command = std::string(unshare) + " sh '" + script.string() + "'";
            if (std::system(command.c_str()) == 0 &&
                std::filesystem::exists(dir / "out" / "exit")) {
                return true;
            }
        }
        return false;
    }
};

// The other way round, a win that is saved and reported so, is every other test of a win here.
TEST_F(OrbelOnAFullDisk, AWonLevelThatCannotBeSavedIsReportedAsNotSaved) {
    const std::string disk = (dir / "disk").string();
    const std::string report = (dir / "out" / "report.json").string();
    if (!runOnFullDisk("--no-render --fixed-dt --autoplay --seed 5 --level 1 --levels 1 "
                       "--data-dir " +
                       disk + " --report " + report)) {
        GTEST_SKIP() << "no small disk can be mounted here; PlayerDataTest covers a failed save";
    }
    const std::string errors = readText(dir / "out" / "stderr.txt");
    EXPECT_EQ(std::stoi(readText(dir / "out" / "exit")), 4) << errors;
    const nlohmann::json run = readJson(report);
    ASSERT_EQ(run["levels"][0]["result"], "won") << run.dump(2);
    const Progress saved = savedIn(dir / "out" / "preferences.json");
    EXPECT_EQ(saved, Progress{}) << "nothing fits on the disk";
    EXPECT_EQ(reportedIn(run), saved) << "the report tells what the file holds";
    EXPECT_TRUE(run["saveError"].is_string()) << run.dump(2);
    EXPECT_NE(errors.find("This run's progress and settings are not all saved: cannot save " +
                          disk + "/preferences.json"),
              std::string::npos)
        << errors;
    // The log gave the room up first: a disk this small takes no log at all.
    EXPECT_EQ(readText(dir / "out" / "listing").find("orbel.log"), std::string::npos);
}

class OrbelStopSignals : public OrbelSavesTest, public ::testing::WithParamInterface<int> {};

TEST_P(OrbelStopSignals, EndANoRenderRunThatStillWritesItsReportAndRecording) {
    const int signal = GetParam();
    OrbelProcess run(home,
                     "--no-render --data-dir " + data().string() + " --report " +
                         (dir / "report.json").string() + " --record " + (dir / "run.rec").string(),
                     "run");
    ASSERT_TRUE(waitForText(log(), kLevelLoaded));
    const OrbelExit stopped = run.stop(signal);
    EXPECT_EQ(stopped.exitCode, 128 + signal) << stopped.errors;

    const nlohmann::json report = readJson(dir / "report.json");
    ASSERT_TRUE(report.is_object());
    EXPECT_GT(report["frames"].get<int>(), 0);
    ASSERT_EQ(report["levels"].size(), 1u) << report.dump(2);
    EXPECT_EQ(report["levels"][0]["result"], "unfinished");
    std::string error;
    const auto recording = kiln::readInputRecording(dir / "run.rec", error);
    EXPECT_TRUE(recording) << error;
    EXPECT_NE(readText(log()).find("Stopped by signal " + std::to_string(signal)),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, OrbelStopSignals, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

TEST_F(OrbelSavesTest, ALevelsRunEndsWithOneWhenALevelCannotLoad) {
    const std::filesystem::path assets = dir / "assets";
    std::filesystem::copy(ORBEL_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "scenes" / "level01.json");
    const OrbelExit run = runOrbel(home, "--no-render --levels 1 --assets " + assets.string() +
                                             " --data-dir " + data().string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("Scene 'level01' could not be loaded"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("1 scene load(s) failed during the run"), std::string::npos)
        << run.errors;
}

}  // namespace
