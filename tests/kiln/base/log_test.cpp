/*
 * Checks which lines the kiln log sends to the console, to the log file and to a LogCapture, and
 * in what form. The console level and the open file are shared by the whole process, so a test
 * that depends on the level sets it before it logs. A LogCapture records from its construction to
 * its destruction whatever the console shows, so its place in a test decides which lines are
 * counted. Console output is read through gtest's stderr capture, and file output is read back
 * from a temporary folder.
 */
#include "kiln/base/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/temp_dir.h"

namespace kiln {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// The console level belongs to the process: a test that changes it puts it back as it found it,
// so that the tests after it, in the same process, see the default.
struct KeepConsoleLevel {
    // Read when the guard is constructed, so the guard has to be declared before the test's first
    // setConsoleLevel. Declared after it, it would put back the changed level.
    LogLevel kept = log::consoleLevel();
    ~KeepConsoleLevel() { log::setConsoleLevel(kept); }
};

TEST(LogCapture, RecordsEveryLevelInOrderWhateverTheConsoleLevel) {
    KeepConsoleLevel keep;
    // At this level the console leaves out "one", "two" and "four". The capture must still hold
    // all four.
    log::setConsoleLevel(LogLevel::Error);
    LogCapture capture;
    log::info("one");
    log::warning("two");
    log::error("three");
    log::write(LogLevel::Warning, "four");

    // An ASSERT, because the checks below index up to lines()[3] and must not run on a shorter
    // list.
    ASSERT_EQ(capture.lines().size(), 4u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.lines()[2].level, LogLevel::Error);
    EXPECT_EQ(capture.lines()[3].level, LogLevel::Warning);
    EXPECT_THAT(capture.texts(), ElementsAre("one", "two", "three", "four"));
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 2u);
}

TEST(LogCapture, CountsExactTextsAndFragments) {
    LogCapture capture;
    log::error("Ball hit");
    log::error("Ball hit");
    log::error("Ball hit twice");

    // count() compares the whole text, case included: "Ball hit twice" does not add to the 2, and
    // "Ball" alone matches no line. countContaining() looks for a fragment, so "hit" is found in
    // all 3 lines.
    EXPECT_EQ(capture.count("Ball hit"), 2u);
    EXPECT_EQ(capture.count("Ball"), 0u);
    EXPECT_TRUE(capture.contains("Ball hit twice"));
    EXPECT_FALSE(capture.contains("ball hit"));
    EXPECT_EQ(capture.countContaining("hit"), 3u);
    EXPECT_EQ(capture.countContaining("twice"), 1u);

    capture.clear();
    EXPECT_TRUE(capture.lines().empty());
    // clear() drops what was recorded but does not end the recording: the next line becomes the
    // first.
    log::info("after");
    EXPECT_THAT(capture.texts(), ElementsAre("after"));
}

TEST(LogCapture, NestedCapturesEachRecordAndStopWhenDestroyed) {
    LogCapture outer;
    log::info("before");
    {
        // While both captures live, "during" must reach each of them. When the inner one goes at
        // the end of the block it may detach only itself, or the outer one would miss "after".
        LogCapture inner;
        log::info("during");
        EXPECT_THAT(inner.texts(), ElementsAre("during"));
    }
    log::info("after");
    EXPECT_THAT(outer.texts(), ElementsAre("before", "during", "after"));
}

TEST(LogConsole, PrintsTaggedLinesFromInfo) {
    log::setConsoleLevel(LogLevel::Info);  // as at start; other cases of this process change it
    // gtest holds one stderr capture at a time, so each CaptureStderr needs its GetCapturedStderr
    // before the next one starts.
    testing::internal::CaptureStderr();
    log::info("hello");
    log::warning("careful");
    log::error("broken");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[info] hello\n[warning] careful\n[error] broken\n");
}

// Faults show from the chosen level up; the design's progress lines keep their level and their
// tag but show only when the console shows everything, so a console filtered to faults stays
// quiet on a clean run.
TEST(LogConsole, PrintsFaultsAtOrAboveItsLevelAndProgressOnlyAtInfo) {
    KeepConsoleLevel keep;
    struct Case {
        LogLevel minimum;
        const char* expected;
    };
    // The progress line is logged at level Error on purpose: by its level alone it would pass all
    // three minimums, yet it is expected only in the Info case.
    for (const Case& c :
         {Case{LogLevel::Info, "[info] i\n[warning] w\n[error] e\n[error progress] LOADED\n"},
          Case{LogLevel::Warning, "[warning] w\n[error] e\n"},
          Case{LogLevel::Error, "[error] e\n"}}) {
        log::setConsoleLevel(c.minimum);
        EXPECT_EQ(log::consoleLevel(), c.minimum);
        testing::internal::CaptureStderr();
        log::info("i");
        log::warning("w");
        log::error("e");
        log::progress(LogLevel::Error, "LOADED");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
}

TEST(LogCapture, KeepsAProgressLineAtItsLevelApartFromTheFaults) {
    LogCapture capture;
    log::progress(LogLevel::Error, "IS WON?: True");
    log::warning("a real fault");
    EXPECT_TRUE(capture.contains("IS WON?: True"));
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(capture.lines()[0].channel, LogChannel::Progress);
    // countLevel() goes by the level alone and so includes the progress line. countFaults() leaves
    // that channel out, which is why the same level gives 1 here and 0 below.
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u);
    EXPECT_EQ(capture.countFaults(LogLevel::Error), 0u);
    EXPECT_EQ(capture.countFaults(LogLevel::Warning), 1u);
}

TEST(LogLevelNames, ParseKnownNamesInAnyCaseAndFallBackOtherwise) {
    struct Case {
        const char* name;
        LogLevel expected;
    };
    // Letter case is ignored but the whole name has to match: the empty name, the shortened "warn"
    // and "info " with its trailing space all give the fallback.
    for (const Case& c : {Case{"info", LogLevel::Info}, Case{"warning", LogLevel::Warning},
                          Case{"error", LogLevel::Error}, Case{"WARNING", LogLevel::Warning},
                          Case{"Error", LogLevel::Error}, Case{"", LogLevel::Warning},
                          Case{"warn", LogLevel::Warning}, Case{"debug", LogLevel::Warning},
                          Case{"info ", LogLevel::Warning}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(log::parseLevel(c.name, LogLevel::Warning), c.expected);
    }
    // A different fallback from the one in the table, to show that the caller's value comes back
    // and not a fixed Warning.
    EXPECT_EQ(log::parseLevel("nonsense", LogLevel::Error), LogLevel::Error);
    EXPECT_EQ(log::levelName(LogLevel::Warning), "warning");
}

TEST(LogFile, AppendsEveryLineOfAnyLevelAndStopsWhenClosed) {
    test::TempDir dir;
    auto file = dir / "logs" / "orbel.log";  // the folder is made on demand
    KeepConsoleLevel keep;
    log::setConsoleLevel(LogLevel::Error);

    ASSERT_TRUE(log::openFile(file));
    log::info("first");
    log::warning("second");
    // Flushed per line: the line is there before the file is closed.
    EXPECT_THAT(test::readFile(file), EndsWith("[warning] second\n"));
    log::closeFile();
    log::info("not written");

    // Opening the same file a second time has to continue it. A truncating open would lose "first"
    // and "second", which are checked below.
    ASSERT_TRUE(log::openFile(file));
    log::error("third");
    log::progress(LogLevel::Error, "LOADED");
    log::closeFile();

    std::string content = test::readFile(file);
    EXPECT_THAT(content, HasSubstr("[info] first\n"));
    EXPECT_THAT(content, HasSubstr("[error] third\n"));
    EXPECT_THAT(content, HasSubstr("[error progress] LOADED\n"));
    EXPECT_THAT(content, ::testing::Not(HasSubstr("not written")));
    EXPECT_LT(content.find("first"), content.find("second"));
    EXPECT_LT(content.find("second"), content.find("third"));
    // Four lines over both openings: first, second, third and LOADED. A fifth would mean that
    // something was written while the file was closed, or written twice.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 4);
}

TEST(LogFile, OpenFailureReturnsFalseWithOneErrorLine) {
    test::TempDir dir;
    test::writeFile(dir / "plain", "x");
    LogCapture capture;

    EXPECT_FALSE(log::openFile(dir / "plain" / "orbel.log"));  // a file where a folder should be

    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
    EXPECT_THAT(capture.lines()[0].text, HasSubstr("plain/orbel.log"));
    log::info("still fine");
    // The failed open leaves logging usable, and this line adds just itself: the open error is not
    // reported again.
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(LogLines, AreCutAtAFewKilobytesOnEverySink) {
    test::TempDir dir;
    ASSERT_TRUE(log::openFile(dir / "orbel.log"));
    log::setConsoleLevel(LogLevel::Info);
    LogCapture capture;
    const std::string token(100'000, 'x');
    testing::internal::CaptureStderr();
    log::error("bad token " + token);
    const std::string console = testing::internal::GetCapturedStderr();
    log::closeFile();

    // The message is 10 + 100,000 = 100,010 bytes long. The prefix takes 10 bytes of the limit and
    // x's fill the rest, so exactly kMaxLineBytes bytes of the message remain. The level tag and
    // the note about the cut come on top of the limit.
    const std::string cut = "bad token " + token.substr(0, log::kMaxLineBytes - 10) + "... (" +
                            std::to_string(100'010 - log::kMaxLineBytes) + " more bytes cut)";
    EXPECT_EQ(console, "[error] " + cut + "\n");
    EXPECT_THAT(test::readFile(dir / "orbel.log"), EndsWith("[error] " + cut + "\n"));
    EXPECT_THAT(capture.texts(), ElementsAre(cut));
}

TEST(LogLines, AreCutBetweenCharactersNeverInsideOne) {
    log::setConsoleLevel(LogLevel::Error);
    LogCapture capture;
    // The single leading byte puts each two-byte character at an odd offset, so a cut between
    // characters always keeps an odd number of bytes. With an even limit, a plain cut at the limit
    // would split a character.
    std::string accents = "a";
    for (int i = 0; i < 3000; ++i) accents += "\xC3\xA9";  // é, two bytes each
    log::info(accents);
    const std::string& text = capture.lines().back().text;
    const std::size_t kept = text.find("...");
    ASSERT_NE(kept, std::string::npos);
    EXPECT_LE(kept, log::kMaxLineBytes);
    EXPECT_EQ(kept % 2, 1u) << "the a, then whole two-byte characters";
    EXPECT_THAT(text,
                EndsWith("... (" + std::to_string(accents.size() - kept) + " more bytes cut)"));
}

TEST(LogFile, GivesWayOnAFullDiskWithOneWarningAndTheConsoleGoesOn) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    log::setConsoleLevel(LogLevel::Error);
    LogCapture capture;
    ASSERT_TRUE(log::openFile("/dev/full"));  // opens, and no write ever finds room
    log::info("lost");
    log::info("not tried");
    ASSERT_EQ(capture.countLevel(LogLevel::Warning), 1u);
    EXPECT_TRUE(capture.contains("the log file /dev/full stops here: it cannot be written"));
    // "lost", the warning and "not tried". The second info line brings no second warning, since
    // the file was given up at the first failed write.
    EXPECT_EQ(capture.lines().size(), 3u);

    // Too little room left on the disk for the log: the file is not even started.
    test::TempDir dir;
    capture.clear();
    // The second argument asks for more free room than a disk can have, so the open is refused
    // whatever the machine running the test.
    EXPECT_FALSE(log::openFile(dir / "orbel.log", UINTMAX_MAX));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
    EXPECT_THAT(capture.lines()[0].text, HasSubstr("kept for the game's saves"));
    log::info("console only");
    EXPECT_FALSE(std::filesystem::exists(dir / "orbel.log"));
}

}  // namespace
}  // namespace kiln
