/*
 * Hands argument lists to parseCommandLine and checks each way it can answer: a filled `line` for
 * a good command, or an empty one with a text to print and an exit code, 0 for help and version
 * and 2 for a refusal. Whole command lines are written as one string and cut by words(), while
 * lists holding an empty argument are built by hand. Every test parses afresh and shares nothing
 * with the others.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Cuts on white space only, with no quoting. Runs of blanks collapse, so an empty argument cannot
// come out of it, and a path with a blank in it would become two arguments; the cases built on
// ORBEL_TEST_DATA_DIR need a folder name without one.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

TEST(CommandLine, GoodLinesSetWhatTheySay) {
    const ParsedCommandLine parsed = parseCommandLine(
        words("--no-render --fixed-dt --autoplay --levels 12 --frames 900 --seed 7 --level 3 "
              "--data-dir /tmp/d --report r.json --record in.rec --size 640x360 "
              "--log-level warning --scene follow_camera --autoplay-gates leftmost"));
    // Stops here on a refusal, since the next line dereferences `line`; the text then tells which
    // option was refused.
    ASSERT_TRUE(parsed.line) << parsed.text;
    const CommandLine& line = *parsed.line;
    EXPECT_TRUE(line.noRender && line.fixedDt && line.autoplay && line.windowless());
    EXPECT_FALSE(line.headless || line.fullscreen || line.demo);
    EXPECT_EQ(line.levels, 12);
    EXPECT_EQ(line.frames, 900);
    EXPECT_EQ(line.seed, 7u);
    EXPECT_EQ(line.startLevel, 3);
    EXPECT_EQ(line.dataDir, "/tmp/d");
    EXPECT_EQ(line.reportFile, "r.json");
    EXPECT_EQ(line.recordFile, "in.rec");
    EXPECT_EQ(line.size, glm::ivec2(640, 360));
    EXPECT_EQ(line.consoleLevel, kiln::LogLevel::Warning);
    EXPECT_EQ(line.scene, "follow_camera");
    EXPECT_EQ(line.autoplayGates, "leftmost");

    // A second line is needed because --no-render is refused together with either screenshot
    // option. --screenshot-every takes two values, here the period 2.5 and the folder `shots`.
    const ParsedCommandLine shots =
        parseCommandLine(words("--headless --screenshot-every 2.5 shots --screenshot last.png"));
    ASSERT_TRUE(shots.line) << shots.text;
    EXPECT_FLOAT_EQ(shots.line->screenshotEvery, 2.5f);
    EXPECT_EQ(shots.line->screenshotDir, "shots");
    EXPECT_EQ(shots.line->screenshot, "last.png");
}

// The defaults -1, 0 and 0 for frames, levels and startLevel are values the parser refuses when
// typed, so they can only mean that the option was not given.
TEST(CommandLine, NothingGivenKeepsTheDefaults) {
    const ParsedCommandLine parsed = parseCommandLine({});
    ASSERT_TRUE(parsed.line);
    EXPECT_EQ(parsed.line->frames, -1);
    EXPECT_EQ(parsed.line->levels, 0);
    EXPECT_EQ(parsed.line->startLevel, 0);
    EXPECT_EQ(parsed.line->autoplayGates, "best");
    EXPECT_EQ(parsed.line->size, glm::ivec2(1280, 720));
    EXPECT_FALSE(parsed.line->windowless());
}

TEST(CommandLine, HelpAndVersionPrintAndLeaveWithZero) {
    const ParsedCommandLine help = parseCommandLine({"--help"});
    // An empty `line` does not by itself mean failure: the exit code tells help and version apart
    // from a refusal.
    EXPECT_FALSE(help.line);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--headless",         "--no-render", "--autoplay",   "--levels",
          "--frames",           "--fixed-dt",  "--seed",       "--level",
          "--data-dir",         "--report",    "--record",     "--replay",
          "--screenshot-every", "--size",      "--fullscreen", "--log-level",
          "--version",          "--scene",     "--assets",     "--autoplay-gates"}) {
        EXPECT_NE(help.text.find(option), std::string::npos) << option;
    }
    const ParsedCommandLine version = parseCommandLine({"--version"});
    EXPECT_FALSE(version.line);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.text, std::string("orbel ") + orbelVersion() + "\n");
}

TEST(CommandLine, BadLinesGiveOneLineAndExitCodeTwo) {
    struct Case {
        const char* line;
        const char* says;  // a piece of the message
    };
    // Several values sit just past a limit: 4294967296 is 2^32, one more than 32 unsigned bits
    // hold, and 0 is one below the first level. The conflict cases name a file from the test data
    // folder, so that the refusal is about the two options together and not about a file that
    // cannot be found.
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--frames", "--frames"},
        {"--frames ten", "'ten'"},
        {"--frames -1", "'-1'"},
        {"--frames 99999999999", "'99999999999'"},
        {"--levels 0", "--levels"},
        {"--level 0", "--level"},
        {"--seed -3", "--seed"},
        {"--seed 4294967296", "--seed"},
        {"--size 1280", "WIDTHxHEIGHT"},
        {"--size 0x720", "'0x720'"},
        {"--size 1280x720x3", "WIDTHxHEIGHT"},
        {"--size 99999x10", "16384"},
        {"--log-level loud", "loud"},
        {"--screenshot-every 1", "--screenshot-every"},
        {"--screenshot-every 0 shots", "from 0.01"},
        {"--screenshot-every 0.001 shots", "'0.001'"},
        {"--screenshot-every soon shots", "'soon'"},
        {"--scene ../project", "scene name"},
        {"--scene /etc/passwd", "scene name"},
        {"--assets /no/such/folder", "/no/such/folder"},
        {"--replay /no/such/file.rec", "/no/such/file.rec"},
        {"--no-render --screenshot a.png", "--no-render"},
        {"--no-render --screenshot-every 1 shots", "--no-render"},
        {"--headless --fullscreen", "--fullscreen"},
        {"--autoplay --replay " ORBEL_TEST_DATA_DIR "/CMakeLists.txt", "--autoplay"},
        {"--record " ORBEL_TEST_DATA_DIR "/CMakeLists.txt --replay " ORBEL_TEST_DATA_DIR
         "/CMakeLists.txt",
         "write over"},
        {"--headless extra", "extra"},
        {"--headless --no-render", "choose one"},
        {"--autoplay --autoplay-gates worst", "worst"},
        {"--headless --autoplay-gates leftmost", "needs --autoplay"},
    };
    // A refusal has no `line`, exit code 2 and a text without any line break, not even at its end,
    // unlike the version text. PrintToString puts each argument in quotes, so an empty one can be
    // seen in a failure message.
    auto expectRefused = [](const std::vector<std::string>& arguments, const std::string& says) {
        const std::string shown = ::testing::PrintToString(arguments);
        const ParsedCommandLine parsed = parseCommandLine(arguments);
        EXPECT_FALSE(parsed.line) << shown;
        EXPECT_EQ(parsed.exitCode, 2) << shown;
        EXPECT_NE(parsed.text.find(says), std::string::npos) << shown << ": " << parsed.text;
        EXPECT_EQ(parsed.text.find('\n'), std::string::npos) << shown << ": " << parsed.text;
    };
    for (const Case& c : cases) expectRefused(words(c.line), c.says);
    // Empty names, as a script with an unset variable passes them.
    for (const char* option : {"--screenshot", "--report", "--record", "--data-dir"}) {
        // The option is also the piece looked for: the message must name the option whose value
        // was empty.
        expectRefused({"--headless", option, ""}, option);
    }
    // Kept out of the loop because the empty name is the second value here, after a valid period.
    expectRefused({"--headless", "--screenshot-every", "1", ""}, "--screenshot-every");
}

}  // namespace
