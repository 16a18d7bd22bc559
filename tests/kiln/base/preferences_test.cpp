/*
 * Checks Preferences, a store of named ints and floats kept in a JSON file, and
 * writeFileAtomically, which replaces a file in one step. Getters answer from memory, so the tests
 * prove what was saved by reading the raw file or by loading a second Preferences from the same
 * path. Two such objects also stand for two running copies of the game, which is how merging and
 * sharing are tested; real child processes are used where saves must truly overlap. A LogCapture
 * is opened just before the step under test, so that its line count covers that step. The fixture
 * gives each test its own temporary folder.
 */
#include "kiln/base/preferences.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "kiln/base/log.h"
#include "support/temp_dir.h"

namespace kiln {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// gtest builds a new fixture for each test, so no test sees another's files. The tests construct
// Preferences themselves, because many of them must first put something at the path or open a
// LogCapture.
class PreferencesTest : public ::testing::Test {
protected:
    // Appends to the file name with +=, which adds no separator: prefs.json becomes
    // prefs.json.damaged beside it. With / it would name an entry inside prefs.json.
    std::filesystem::path damaged() const {
        auto path = file;
        path += ".damaged";
        return path;
    }
    // What a save may leave beside the file besides its lock: nothing.
    std::vector<std::string> strayFiles() const {
        // Looks at the top level of the folder only and returns names, so that a failed check
        // prints what was left. A set-aside .damaged file or a subfolder counts as stray too, so
        // tests that make those look at the folder in another way.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "prefs.json" && name != "prefs.json.lock") names.push_back(name);
        }
        return names;
    }

    // Must stay declared before file: members are initialized in declaration order, and file is
    // built from dir.
    test::TempDir dir;
    std::filesystem::path file = dir / "prefs.json";
};

TEST_F(PreferencesTest, MissingFileStartsEmptyAndQuiet) {
    // Opened before the Preferences so that a message from loading would be caught: a missing file
    // is the normal first start and deserves no warning.
    LogCapture capture;
    Preferences prefs(file);

    EXPECT_EQ(prefs.getInt("currentLevel"), 0);
    EXPECT_EQ(prefs.getInt("currentLevel", 7), 7);
    EXPECT_EQ(prefs.getFloat("CameraFov", 64.0f), 64.0f);
    EXPECT_FALSE(prefs.hasKey("currentLevel"));
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(prefs.file(), file);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(file));  // loading writes nothing
}

TEST_F(PreferencesTest, SavedValuesReadBackExactly) {
    // Both ends of the int range, a negative value and the empty string, which is a valid JSON key
    // and has to survive as one.
    const std::vector<std::pair<std::string, int>> ints = {
        {"currentLevel", 3}, {"currentMoney", -250}, {"min", INT_MIN}, {"max", INT_MAX}, {"", 1}};
    // Compared below with EXPECT_EQ, not with a tolerance, so the decimal text must give back the
    // very same float, down to the smallest denormal. The last key holds quotes, which JSON must
    // escape, and / and ~, which have a special meaning in JSON Pointer paths.
    const std::vector<std::pair<std::string, float>> floats = {
        {"CameraFov", 64.0f}, {"tenth", 0.1f},
        {"tiny", 1e-30f},     {"huge", std::numeric_limits<float>::max()},
        {"third", 1.0f / 3},  {"denormal", std::numeric_limits<float>::denorm_min()},
        {"negative", -2.5f},  {"name with \"quotes\" and / ~", 1.5f}};
    {
        // In a block of its own, so that this object is gone before the file is loaded and the
        // values below can only come from the file.
        Preferences prefs(file);
        for (const auto& [key, value] : ints) prefs.setInt(key, value);
        for (const auto& [key, value] : floats) prefs.setFloat(key, value);
        ASSERT_TRUE(prefs.save());
        EXPECT_FALSE(prefs.dirty());
    }
    LogCapture capture;
    Preferences loaded(file);
    // The fallback 99 is none of the stored values, so a key that was lost cannot pass as one that
    // was read.
    for (const auto& [key, value] : ints) EXPECT_EQ(loaded.getInt(key, 99), value) << key;
    for (const auto& [key, value] : floats) EXPECT_EQ(loaded.getFloat(key, 99.0f), value) << key;
    EXPECT_FALSE(loaded.dirty());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_THAT(strayFiles(), IsEmpty());
}

TEST_F(PreferencesTest, FileHoldsIntsAndFloatsAsShortNumbers) {
    Preferences prefs(file);
    prefs.setInt("currentMoney", 120);
    prefs.setFloat("CameraFov", 69.0f);
    prefs.setFloat("step", 0.1f);
    ASSERT_TRUE(prefs.save());

    auto doc = nlohmann::json::parse(test::readFile(file));
    auto expected = R"({"ints": {"currentMoney": 120},
                        "floats": {"CameraFov": 69.0, "step": 0.1}})";
    // Parsed documents are compared, so layout and key order do not matter, but an extra member
    // would fail. 0.1f widened to double is 0.10000000149..., which differs from the expected 0.1:
    // the file must hold the shortest decimal that gives the float back.
    EXPECT_EQ(doc, nlohmann::json::parse(expected));
    // Checks the raw text: the digits stop right after 0.1, and the number ends its line.
    EXPECT_THAT(test::readFile(file), HasSubstr("0.1\n"));
}

TEST_F(PreferencesTest, IntAndFloatOfTheSameNameAreSeparate) {
    Preferences prefs(file);
    prefs.setInt("speed", 4);
    // Ints and floats have separate tables: an int of the same name is not converted for getFloat,
    // which returns its fallback.
    EXPECT_EQ(prefs.getFloat("speed", -1.0f), -1.0f);
    prefs.setFloat("speed", 2.5f);
    EXPECT_EQ(prefs.getInt("speed"), 4);
    EXPECT_EQ(prefs.getFloat("speed"), 2.5f);
    ASSERT_TRUE(prefs.save());

    Preferences loaded(file);
    EXPECT_EQ(loaded.getInt("speed"), 4);
    EXPECT_EQ(loaded.getFloat("speed"), 2.5f);
    EXPECT_EQ(loaded.getInt("missing", 8), 8);

    loaded.deleteKey("speed");  // both go
    EXPECT_FALSE(loaded.hasKey("speed"));
    EXPECT_EQ(loaded.getInt("speed", -3), -3);
    EXPECT_EQ(loaded.getFloat("speed", -3.0f), -3.0f);
}

TEST_F(PreferencesTest, HasKeyAndDeletions) {
    Preferences prefs(file);
    prefs.setInt("a", 1);
    prefs.setFloat("b", 2.0f);
    EXPECT_TRUE(prefs.hasKey("a"));
    EXPECT_TRUE(prefs.hasKey("b"));
    EXPECT_FALSE(prefs.hasKey("c"));
    prefs.deleteKey("a");
    EXPECT_FALSE(prefs.hasKey("a"));
    EXPECT_TRUE(prefs.hasKey("b"));
    prefs.deleteAll();
    EXPECT_FALSE(prefs.hasKey("b"));
    ASSERT_TRUE(prefs.save());
    // A new object, because the old one would answer from memory even if the deletion never
    // reached the file.
    EXPECT_FALSE(Preferences(file).hasKey("b"));
}

// dirty() follows changes of value, not calls: setting the value already held, or deleting what is
// not there, leaves it false.
TEST_F(PreferencesTest, DirtyOnlyAfterARealChange) {
    Preferences prefs(file);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool dirtyAfter;
    };
    // The steps share one object and run in order, each relying on the state the earlier ones
    // left. "a" is 2 when it is deleted, and "f" is still there for "delete all", which is why
    // both count as changes.
    const std::vector<Step> steps = {
        {"new int", [&] { prefs.setInt("a", 1); }, true},
        {"save", [&] { ASSERT_TRUE(prefs.save()); }, false},
        {"same int", [&] { prefs.setInt("a", 1); }, false},
        {"other int", [&] { prefs.setInt("a", 2); }, true},
        {"save", [&] { ASSERT_TRUE(prefs.save()); }, false},
        {"new float", [&] { prefs.setFloat("f", 1.0f); }, true},
        {"save", [&] { ASSERT_TRUE(prefs.save()); }, false},
        {"same float", [&] { prefs.setFloat("f", 1.0f); }, false},
        {"delete missing", [&] { prefs.deleteKey("nothing"); }, false},
        {"delete", [&] { prefs.deleteKey("a"); }, true},
        {"save", [&] { ASSERT_TRUE(prefs.save()); }, false},
        {"delete all", [&] { prefs.deleteAll(); }, true},
        {"save", [&] { ASSERT_TRUE(prefs.save()); }, false},
        {"delete all when empty", [&] { prefs.deleteAll(); }, false},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(prefs.dirty(), step.dirtyAfter) << step.what;
    }
}

// JSON has no NaN or infinity. nlohmann writes them as null, and a null float makes the whole file
// count as damaged at the next load, so such values must be turned away when they are set. A
// refused value leaves the old one in place and creates no new key.
TEST_F(PreferencesTest, NonFiniteFloatIsRefusedWithAWarning) {
    Preferences prefs(file);
    prefs.setFloat("f", 1.0f);
    LogCapture capture;
    prefs.setFloat("f", std::numeric_limits<float>::quiet_NaN());
    prefs.setFloat("g", std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.getFloat("f"), 1.0f);
    EXPECT_FALSE(prefs.hasKey("g"));
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 2u);
    EXPECT_EQ(capture.countContaining("\"g\""), 1u);
}

TEST_F(PreferencesTest, SaveCreatesAMissingFolder) {
    Preferences prefs(dir / "a" / "b" / "prefs.json");
    prefs.setInt("x", 5);
    // Neither "a" nor "b" exists yet, so the save has to create the whole chain of folders.
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(Preferences(dir / "a" / "b" / "prefs.json").getInt("x"), 5);
}

// One damaged file content and what its warning must say. The name becomes part of the test's
// name, so it has to be unique and made of letters and digits.
struct DamagedCase {
    const char* name;
    std::string content;
    const char* fault;  // the part of the warning that says what is wrong
};

class DamagedPreferences : public PreferencesTest,
                           public ::testing::WithParamInterface<DamagedCase> {};

// Follows one damaged file all the way: loading moves it to the .damaged name with its bytes
// unchanged, warns once with both paths and the fault, and starts empty. The store must then work
// as usual, so a value is saved and loaded again without a further warning.
TEST_P(DamagedPreferences, IsSetAsideWithOneWarningAndDefaultsAreUsed) {
    const DamagedCase& c = GetParam();
    test::writeFile(file, c.content);
    LogCapture capture;

    Preferences prefs(file);

    // An ASSERT, because lines()[0] is used next. The texts are printed to show what was logged
    // instead.
    ASSERT_EQ(capture.lines().size(), 1u) << ::testing::PrintToString(capture.texts());
    const LogCapture::Line& line = capture.lines()[0];
    EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_THAT(line.text, HasSubstr(file.string()));
    EXPECT_THAT(line.text, HasSubstr(c.fault));
    EXPECT_THAT(line.text, HasSubstr(damaged().string()));

    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(test::readFile(damaged()), c.content);
    EXPECT_EQ(prefs.getInt("a", 11), 11);  // nothing of the damaged file is kept
    EXPECT_EQ(prefs.getFloat("f", 1.5f), 1.5f);
    EXPECT_FALSE(prefs.hasKey("a"));
    // Starting over from defaults is no change: a save at this point has nothing to write.
    EXPECT_FALSE(prefs.dirty());

    prefs.setInt("a", 2);
    ASSERT_TRUE(prefs.save());
    capture.clear();
    EXPECT_EQ(Preferences(file).getInt("a"), 2);
    EXPECT_TRUE(capture.lines().empty());
}

// Syntax faults are given as line and column, both counted from 1. "CutShort" has 16 characters,
// so its fault is at column 17, just past the end; in "BadTokenOnLine4" four spaces put oops at
// column 5. Faults of shape or range are given as a JSON Pointer path, in which the / of the key
// "a/b" is written ~1. 3e9 is a whole number but above INT_MAX, 2147483647, so it is refused like
// 1.5. With 50,000 opening brackets, the one at column 101 is the first beyond 100 levels.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedPreferences,
    ::testing::Values(
        DamagedCase{"BadTokenOnLine4", "{\n  \"ints\": {\n    \"a\": 1,\n    oops\n  }\n}",
                    "line 4, column 5: "},
        DamagedCase{"Empty", "", "line 1, column 1: "},
        DamagedCase{"CutShort", "{\"ints\": {\"a\": 1", "line 1, column 17: "},
        DamagedCase{"SecondLineGarbage", "{}\nx", "line 2, column 1: "},
        DamagedCase{"NotAnObject", "[1, 2]", "expected an object at the top level"},
        DamagedCase{"IntsNotAnObject", R"({"ints": [1]})", "/ints: expected an object"},
        DamagedCase{"FloatsNotAnObject", R"({"floats": 3})", "/floats: expected an object"},
        DamagedCase{"IntIsFractional", R"({"ints": {"a": 1.5}})",
                    "/ints/a: expected a 32-bit integer"},
        DamagedCase{"IntIsAFloatTooBig", R"({"ints": {"a": 3e9}})",
                    "/ints/a: expected a 32-bit integer"},
        DamagedCase{"IntTooBig", R"({"ints": {"a": 3000000000}})",
                    "/ints/a: expected a 32-bit integer"},
        DamagedCase{"IntTooSmall", R"({"ints": {"a": -3000000000}})",
                    "/ints/a: expected a 32-bit integer"},
        DamagedCase{"IntIsText", R"({"ints": {"a/b": "1"}})",
                    "/ints/a~1b: expected a 32-bit integer"},
        DamagedCase{"FloatIsText", R"({"ints": {"a": 1}, "floats": {"f": "x"}})",
                    "/floats/f: expected a 32-bit float"},
        DamagedCase{"FloatTooBig", R"({"floats": {"f": 1e300}})",
                    "/floats/f: expected a 32-bit float"},
        DamagedCase{"FloatIsNull", R"({"floats": {"f": null}})",
                    "/floats/f: expected a 32-bit float"},
        DamagedCase{"NumberBeyondDouble", R"({"ints": {"a": 1e400}})",
                    "line 1, column 16: number overflow parsing '1e400'"},
        DamagedCase{"NestedTooDeep", std::string(50000, '[') + std::string(50000, ']'),
                    "line 1, column 101: nested deeper than 100 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, ParseFaultPositionsMatchTheLibrarysOwn) {
    // Our line and column, counted from nlohmann's byte offset, agree with its own count.
    for (const char* content :
         {"{\n  \"ints\": {\n    \"a\": 1,\n    oops\n  }\n}", "{}\nx", "{\n\n\n   ]"}) {
        // Stays empty if the parse does not throw, and the ASSERT below then stops the test
        // instead of searching for an empty position.
        std::string expected;
        try {
            nlohmann::json doc = nlohmann::json::parse(content);
        } catch (const nlohmann::json::parse_error& e) {
            std::string what = e.what();
            auto at = what.find("line ");
            expected = what.substr(at, what.find(':', at) - at);
        }
        ASSERT_FALSE(expected.empty());
        test::writeFile(file, content);
        LogCapture capture;
        Preferences prefs(file);
        // The bracket before and the colon after pin the whole position, so that column 5 cannot
        // match inside column 50.
        EXPECT_EQ(capture.countContaining("(" + expected + ": "), 1u)
            << expected << " in " << ::testing::PrintToString(capture.texts());
    }
}

// Top-level members other than "ints" and "floats" must survive a load and a save. The file is
// built from others plus the two known tables; after the save those two are erased, and what
// remains must equal others, nested null included.
TEST_F(PreferencesTest, UnknownTopLevelMembersAreKeptAndWrittenBackAsRead) {
    const auto others = R"({"version": 2, "extra": [1, {"deep": null}], "note": "hand-made"})"_json;
    nlohmann::json doc = others;
    doc["ints"] = {{"a", 4}};
    doc["floats"] = {{"f", 2}};
    test::writeFile(file, doc.dump());
    LogCapture capture;
    Preferences prefs(file);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(prefs.getInt("a"), 4);
    EXPECT_EQ(prefs.getFloat("f"), 2.0f);  // an integer literal is a fine float

    prefs.setInt("a", 5);
    ASSERT_TRUE(prefs.save());
    auto written = nlohmann::json::parse(test::readFile(file));
    EXPECT_EQ(written["ints"]["a"], 5);
    written.erase("ints");
    written.erase("floats");
    EXPECT_EQ(written, others);
}

// The counterpart of the damaged cases 1.5 and 3e9: a number written as a float is accepted as an
// int when it is whole and in range. 2147483647.0 is exact as a double, but a 32-bit float would
// round it to 2147483648, out of range.
TEST_F(PreferencesTest, AWholeFloatForAnIntReadsAsThatInt) {
    test::writeFile(
        file, R"({"ints": {"money": 4242.0, "level": -3.0, "zero": -0.0, "big": 2147483647.0}})");
    LogCapture capture;
    Preferences prefs(file);
    EXPECT_TRUE(capture.lines().empty()) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(prefs.getInt("money"), 4242);
    EXPECT_EQ(prefs.getInt("level"), -3);
    // The fallback 9 shows that -0.0 was read as 0 and not taken for a missing key.
    EXPECT_EQ(prefs.getInt("zero", 9), 0);
    EXPECT_EQ(prefs.getInt("big"), INT_MAX);
    EXPECT_FALSE(prefs.dirty()) << "reading a value is no change";
}

TEST_F(PreferencesTest, ARepeatedKeyWarnsOnceForEachRepetitionAndTheLastOneCounts) {
    test::writeFile(file, R"({"ints": {"currentLevel": 40, "currentMoney": 5, "currentLevel": 43},
                             "floats": {"f": 1, "f": 2, "f": 3},
                             "other": [{"x": 1, "x": 2}]})");
    LogCapture capture;
    Preferences prefs(file);
    EXPECT_EQ(prefs.getInt("currentLevel"), 43);
    EXPECT_EQ(prefs.getFloat("f"), 3.0f);
    // One for currentLevel, two for the three f's and one for x inside "other" make 4. Members the
    // store does not otherwise use are checked too, and their path includes the array index:
    // /other/0/x.
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 4u)
        << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(capture.count(file.string() +
                            ": /ints/currentLevel: the key is given more than once; the last one "
                            "counts"),
              1u);
    EXPECT_EQ(capture.countContaining(": /floats/f: "), 2u);
    EXPECT_EQ(capture.countContaining(": /other/0/x: "), 1u);
    EXPECT_TRUE(std::filesystem::exists(file)) << "a repeated key is no damage";
}

// Only the newest damaged file is kept: the move must replace an existing .damaged file and not
// fail because the name is taken.
TEST_F(PreferencesTest, ANewDamagedFileReplacesAnOlderOne) {
    test::writeFile(damaged(), "old damage");
    test::writeFile(file, "new damage");
    LogCapture capture;
    Preferences prefs(file);
    EXPECT_EQ(test::readFile(damaged()), "new damage");
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 1u);
}

TEST_F(PreferencesTest, CrashInTheMiddleOfASaveLeavesTheOldFileAndALaterSaveWorks) {
    // Enough entries for the file to take several 4096-byte chunks.
    Preferences prefs(file);
    for (int i = 0; i < 1000; ++i) prefs.setInt("old" + std::to_string(i), i);
    ASSERT_TRUE(prefs.save());
    const std::string before = test::readFile(file);
    // More than 12288 bytes, so that the interruption at the second chunk, after 8192, falls
    // before the end of the write.
    ASSERT_GT(before.size(), 3 * 4096u);

    // Changes all values but old0, so that almost any new content in the old file would show.
    for (int i = 0; i < 1000; ++i) prefs.setInt("old" + std::to_string(i), -i);
    prefs.setFloat("new", 1.0f);
    std::vector<std::size_t> chunks;
    // save() reports the number of bytes written so far after each chunk. Throwing from the second
    // report leaves the save halfway, without the steps that would normally follow.
    auto crash = [&](std::size_t written) {
        chunks.push_back(written);
        if (chunks.size() == 2) throw std::runtime_error("power cut");
    };
    EXPECT_THROW(prefs.save(crash), std::runtime_error);

    EXPECT_THAT(chunks, ElementsAre(4096u, 8192u));
    // Holds because the new content is written beside the file and takes its name only once
    // complete. Writing in place would have left a mixture here.
    EXPECT_EQ(test::readFile(file), before);
    // The interrupted save must not count as done, or the save further down would find nothing to
    // write.
    EXPECT_TRUE(prefs.dirty());
    {
        LogCapture capture;
        Preferences reloaded(file);
        EXPECT_TRUE(capture.lines().empty());
        EXPECT_EQ(reloaded.getInt("old999"), 999);
        EXPECT_FALSE(reloaded.hasKey("new"));
    }

    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(prefs.dirty());
    // Checked only after a completed save: the interrupted one may leave a partial file behind,
    // and the next one must not leave it lying there.
    EXPECT_THAT(strayFiles(), IsEmpty());
    Preferences reloaded(file);
    EXPECT_EQ(reloaded.getInt("old999"), -999);
    EXPECT_EQ(reloaded.getFloat("new"), 1.0f);
}

TEST_F(PreferencesTest, FailedSaveReturnsFalseWithOneErrorLineAndKeepsTheOldFile) {
    // The preferences path is taken by a folder after loading: writing works, the rename cannot.
    Preferences prefs(file);
    prefs.setInt("a", 1);
    // Creates prefs.json as a folder with something in it, which a rename of a file cannot
    // replace.
    std::filesystem::create_directories(file / "inside");
    LogCapture capture;

    EXPECT_FALSE(prefs.save());

    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
    EXPECT_THAT(capture.lines()[0].text, HasSubstr(file.string()));
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
    EXPECT_THAT(strayFiles(), IsEmpty());
    // The change is still unsaved, so a later save can try again.
    EXPECT_TRUE(prefs.dirty());
}

// The parent of the preferences path is a regular file, so no folder can be created there. The
// save must fail with one error and leave that file as it was.
TEST_F(PreferencesTest, SaveIntoAnImpossibleFolderFails) {
    test::writeFile(dir / "plain", "x");
    Preferences prefs(dir / "plain" / "prefs.json");
    prefs.setInt("a", 1);
    LogCapture capture;
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u);
    EXPECT_EQ(test::readFile(dir / "plain"), "x");
}

// A way to put something at the preferences path that exists but cannot be read as a file.
struct UnreadableCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

class UnreadablePreferences : public PreferencesTest,
                              public ::testing::WithParamInterface<UnreadableCase> {};

// Unlike a damaged file, an unreadable one may hold good data, so it is neither set aside nor
// replaced. Loading warns once, values live in memory only, and each save returns false without
// logging again.
TEST_P(UnreadablePreferences, AreNeverWrittenOverAndTheGameSaysSoOnce) {
    GetParam().make(file);
    // Root can read a file whatever its permissions, so that case would test nothing. The folder
    // case is let through even when it is accessible, because it is no regular file.
    if (::access(file.c_str(), R_OK) == 0 && std::filesystem::is_regular_file(file)) {
        GTEST_SKIP() << "readable anyway (running as root)";
    }
    LogCapture capture;
    Preferences prefs(file);
    ASSERT_EQ(capture.lines().size(), 1u) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
    EXPECT_THAT(capture.lines()[0].text, HasSubstr(file.string()));
    EXPECT_THAT(capture.lines()[0].text, HasSubstr("nothing will be saved over it"));

    prefs.setInt("currentLevel", 1);
    EXPECT_EQ(prefs.getInt("currentLevel"), 1);  // the game runs on in memory
    EXPECT_FALSE(prefs.save());
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(capture.lines().size(), 1u);
    // Gives the owner access again, because the content could not be read back without it.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    if (std::filesystem::is_regular_file(file)) {
        // Applies to the case without read permission, whose file was made with this text. The
        // folder case has no content to compare.
        EXPECT_EQ(test::readFile(file), "{\"ints\": {}}");
    }
    EXPECT_THAT(strayFiles(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadablePreferences,
    ::testing::Values(UnreadableCase{"AFolderInItsPlace",
                                     [](const std::filesystem::path& file) {
                                         std::filesystem::create_directories(file / "inside");
                                     }},
                      UnreadableCase{"NoReadPermission",
                                     [](const std::filesystem::path& file) {
                                         test::writeFile(file, "{\"ints\": {}}");
                                         std::filesystem::permissions(file,
                                                                      std::filesystem::perms::none);
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, ASaveWithNothingChangedWritesNothing) {
    Preferences empty(file);
    // With nothing to save, save() reports success: false is for changes that could not be stored.
    EXPECT_TRUE(empty.save());
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing to save, nothing written";

    test::writeFile(file, R"({"ints": {"a": 1}})");
    Preferences prefs(file);
    // The value equals the loaded one, so this copy has no change of its own. If the save wrote
    // anyway, its 1 would replace the 7 that the other copy stores next.
    prefs.setInt("a", 1);
    // Another copy saved meanwhile: a save with nothing of this copy's own leaves it as it is.
    test::writeFile(file, R"({"ints": {"a": 7}})");
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(test::readFile(file), R"({"ints": {"a": 7}})");
}

// Two copies of the game on one file, as two Preferences: each loads, another saves in between,
// then it saves its own changes.
struct MergeCase {
    const char* name;
    Preferences::Merge merge;
    std::optional<int> loaded;  // what both copies read at start (nothing: no such int)
    std::optional<int> other;   // what the other copy saved meanwhile (nothing: it removed it)
    std::optional<int> mine;    // what this copy holds when it saves (nothing: removed)
    std::optional<int> saved;   // what the file holds after this copy's save
};

class MergedSaves : public PreferencesTest, public ::testing::WithParamInterface<MergeCase> {};

// Plays one three-way merge. A first object stores the starting value, mine loads it, other loads
// and saves over it, and then mine saves. At that point mine knows the value it loaded, its own
// value and the one now in the file, which is what tells who changed what.
TEST_P(MergedSaves, KeepTheOtherCopysChangesAndSettleTheValuesBothChanged) {
    const MergeCase& c = GetParam();
    // An absent value means that the key is removed. Removing a missing key is no change, so a
    // case may also start without the int.
    auto write = [&](Preferences& prefs, std::optional<int> value) {
        if (value) {
            prefs.setInt("n", *value);
        } else {
            prefs.deleteKey("n");
        }
    };
    {
        Preferences first(file);
        write(first, c.loaded);
        first.setInt("untouched", 1);
        ASSERT_TRUE(first.save());
    }
    // Has to load before the other copy saves: the values read here are the base against which
    // both sides' changes are measured.
    Preferences mine(file);
    // The rule is given to the saving object alone. The other copy saves first, with nothing to
    // merge, and needs none.
    mine.setMerge("n", c.merge);
    {
        Preferences other(file);
        write(other, c.other);
        other.setInt("theirs", 5);  // a value only the other copy has
        other.setInt("untouched", 2);
        ASSERT_TRUE(other.save());
    }
    write(mine, c.mine);
    // In the cases where only the other copy changed "n", mine would otherwise have nothing to
    // save and would not pick up the merged values checked below.
    mine.setInt("own", 1);  // something to save in every case
    ASSERT_TRUE(mine.save());

    Preferences saved(file);
    EXPECT_EQ(saved.hasKey("n"), c.saved.has_value());
    // -99 occurs in none of the cases, so a removed key cannot be mistaken for a stored value.
    EXPECT_EQ(saved.getInt("n", -99), c.saved.value_or(-99));
    EXPECT_EQ(saved.getInt("theirs"), 5);
    EXPECT_EQ(saved.getInt("untouched"), 2) << "this copy never changed it";
    EXPECT_EQ(mine.getInt("theirs"), 5) << "the copy that saved holds the merged values";
    EXPECT_EQ(mine.getInt("n", -99), c.saved.value_or(-99));
    EXPECT_FALSE(mine.dirty());
}

using Merge = Preferences::Merge;
// Greatest keeps the larger of the two values, but only when both copies changed it: changed by
// mine alone, 5 may drop to 2. AddChanges adds this copy's difference from the loaded value to
// what the file now holds: 130 + (150 - 100) = 180, and with spending 130 + (90 - 100) = 120. A
// missing start counts as 0, so 30 + 50 = 80. A sum beyond INT_MAX stays at INT_MAX instead of
// overflowing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergedSaves,
    ::testing::Values(
        // Changed by this copy alone: its value, whatever the rule.
        MergeCase{"OnlyMineChangedGreatest", Merge::Greatest, 5, 5, 2, 2},
        MergeCase{"OnlyMineChangedAddChanges", Merge::AddChanges, 100, 100, 130, 130},
        // Changed by the other alone: the other's value stays.
        MergeCase{"OnlyTheOtherChanged", Merge::Latest, 5, 9, 5, 9},
        MergeCase{"OnlyTheOtherRemovedIt", Merge::Latest, 5, std::nullopt, 5, std::nullopt},
        // Changed by both.
        MergeCase{"LatestTakesMine", Merge::Latest, 0, 9, 4, 4},
        MergeCase{"GreatestKeepsTheOthersFurtherLevel", Merge::Greatest, 0, 9, 4, 9},
        MergeCase{"GreatestKeepsMyFurtherLevel", Merge::Greatest, 0, 3, 4, 4},
        MergeCase{"AddChangesAddsBothCopiesMoney", Merge::AddChanges, 100, 130, 150, 180},
        MergeCase{"AddChangesSpendingIsAChangeToo", Merge::AddChanges, 100, 130, 90, 120},
        MergeCase{"AddChangesFromNothing", Merge::AddChanges, std::nullopt, 30, 50, 80},
        MergeCase{"AddChangesStaysInRange", Merge::AddChanges, 0, INT_MAX, 10, INT_MAX},
        MergeCase{"MyRemovalWins", Merge::Greatest, 5, 9, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// With AddChanges, the difference is measured from the last value known to be in the file. A
// failed save must leave that base at 100: moving it to 130 would lose the 30 collected, and a
// successful save that did not move it would add the 30 again.
TEST_F(PreferencesTest, AFailedSaveKeepsItsChangesForTheNextOneAndCountsThemOnce) {
    Preferences prefs(file);
    prefs.setMerge("money", Merge::AddChanges);
    prefs.setInt("money", 100);
    ASSERT_TRUE(prefs.save());

    prefs.setInt("money", 130);  // this copy collects 30
    const std::filesystem::path away = dir / "away.json";
    {
        // A save that cannot finish: the file is taken by a folder for a moment.
        std::filesystem::rename(file, away);
        // The real file has been moved out of the way, and a folder that is not empty takes its
        // name, so the save cannot put its result there. Both steps are undone before the other
        // copy loads.
        std::filesystem::create_directories(file / "inside");
        LogCapture capture;
        EXPECT_FALSE(prefs.save());
        EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u);
        EXPECT_THAT(prefs.saveError(), HasSubstr(file.string()));
        EXPECT_TRUE(prefs.dirty());
        std::filesystem::remove_all(file);
        std::filesystem::rename(away, file);
    }
    {
        Preferences other(file);  // meanwhile another copy collects 20
        other.setMerge("money", Merge::AddChanges);
        // The file still holds 100, so the other copy stores 120.
        other.setInt("money", other.getInt("money") + 20);
        ASSERT_TRUE(other.save());
    }
    ASSERT_TRUE(prefs.save());
    // A successful save clears the message of the earlier failure.
    EXPECT_TRUE(prefs.saveError().empty());
    // 120 in the file plus this copy's 130 - 100 = 30 gives 150.
    EXPECT_EQ(Preferences(file).getInt("money"), 150);
    ASSERT_TRUE(prefs.save());  // nothing new: nothing added twice
    EXPECT_EQ(Preferences(file).getInt("money"), 150);
}

// storedInt() looks at the file at the time of the call, while getInt() answers from memory.
// Another copy's save therefore changes the first and not the second.
TEST_F(PreferencesTest, StoredIntReadsTheFileNotWhatIsInMemory) {
    Preferences prefs(file);
    prefs.setInt("currentLevel", 3);
    EXPECT_EQ(prefs.storedInt("currentLevel", -1), -1) << "not saved yet";
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(prefs.storedInt("currentLevel"), 3);
    test::writeFile(file, R"({"ints": {"currentLevel": 8}})");  // another copy's save
    EXPECT_EQ(prefs.storedInt("currentLevel"), 8);
    EXPECT_EQ(prefs.getInt("currentLevel"), 3);
    test::writeFile(file, "damaged");
    // A damaged file gives the fallback here. Unlike loading, this look must not move the file
    // aside.
    EXPECT_EQ(prefs.storedInt("currentLevel", -1), -1);
    EXPECT_EQ(test::readFile(file), "damaged") << "only looked at";
}

TEST_F(PreferencesTest, ASecondCopyOnTheFileIsToldSoOnce) {
    Preferences first(file);
    Preferences second(file);
    LogCapture capture;
    // The order matters: the first copy asks while it is alone and gets false, and only the second
    // one, asking later, learns that it has company.
    EXPECT_FALSE(first.shareWithOtherCopies());
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(second.shareWithOtherCopies());
    EXPECT_FALSE(second.shareWithOtherCopies()) << "told once";
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
    EXPECT_THAT(capture.lines()[0].text,
                HasSubstr("another copy of the game is using " + file.string()));
}

TEST_F(PreferencesTest, TheLastCopyLeftIsAloneAgain) {
    {
        // Lives only in this block. Its destruction has to end its hold on the file, or the next
        // copy would be told of one that is gone.
        Preferences gone(file);
        gone.shareWithOtherCopies();
    }
    Preferences prefs(file);
    LogCapture capture;
    EXPECT_FALSE(prefs.shareWithOtherCopies());
    EXPECT_TRUE(capture.lines().empty());
}

// Something unusual found at the path of the lock file, and whether saving has to mention it.
struct OddLockCase {
    const char* name;
    std::function<void(const std::filesystem::path& lock)> make;
    bool warns;  // the lock cannot be used at all: one warning, and saves go on
};

class OddSaveLocks : public PreferencesTest, public ::testing::WithParamInterface<OddLockCase> {};

// The lock keeps copies from saving at the same moment, but a lock that cannot be used must not
// cost the player a save. Whatever stands at its path, both saves succeed without an error, and at
// most one warning is logged.
TEST_P(OddSaveLocks, NeverStopASave) {
    std::filesystem::path lock = file;
    lock += ".lock";
    GetParam().make(lock);
    Preferences prefs(file);
    LogCapture capture;
    // Two saves, because the warning must come with the first and not be repeated by the second.
    // The capture spans both and also the objects that read the value back.
    for (int value : {1, 2}) {
        prefs.setInt("a", value);
        EXPECT_TRUE(prefs.save()) << ::testing::PrintToString(capture.texts());
        EXPECT_EQ(Preferences(file).getInt("a"), value);
    }
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 0u);
    if (GetParam().warns) {
        ASSERT_EQ(capture.lines().size(), 1u) << "said once, not at every save";
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
        EXPECT_THAT(capture.lines()[0].text, HasSubstr(lock.string()));
        EXPECT_THAT(capture.lines()[0].text, HasSubstr("go on without it"));
    } else {
        EXPECT_TRUE(capture.lines().empty()) << ::testing::PrintToString(capture.texts());
    }
}

// A folder or a read-only file at the lock's path is dealt with silently. A link to itself cannot
// be opened at all, since following it never reaches a file, so this is the case that warns.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddSaveLocks,
    ::testing::Values(OddLockCase{"AFolder",
                                  [](const std::filesystem::path& lock) {
                                      std::filesystem::create_directories(lock / "inside");
                                  },
                                  false},
                      OddLockCase{"AReadOnlyFile",
                                  [](const std::filesystem::path& lock) {
                                      test::writeFile(lock, "");
                                      std::filesystem::permissions(
                                          lock, std::filesystem::perms::owner_read);
                                  },
                                  false},
                      OddLockCase{"ALinkToItself",
                                  [](const std::filesystem::path& lock) {
                                      // The target is the bare file name, which is resolved in the
                                      // link's own folder and so leads back to the link.
                                      std::filesystem::create_symlink(lock.filename(), lock);
                                  },
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, ASymlinkedFileIsWrittenThroughToItsTarget) {
    const std::filesystem::path kept = dir / "elsewhere" / "kept.json";
    std::filesystem::create_directories(kept.parent_path());
    test::writeFile(kept, R"({"ints": {"a": 1}})");
    // A relative target counts from the folder of the link, not from the working directory, and
    // the save has to resolve it in that way.
    std::filesystem::create_symlink("elsewhere/kept.json", file);  // relative, as ln -s makes it
    Preferences prefs(file);
    EXPECT_EQ(prefs.getInt("a"), 1);
    prefs.setInt("a", 2);
    ASSERT_TRUE(prefs.save());
    // A rename onto the link's own path would replace the link with a regular file and leave the
    // target at its old value, so the new file has to be put in place at the target.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(Preferences(kept).getInt("a"), 2);
    // strayFiles() would report the "elsewhere" folder itself, so the target's folder is checked
    // here directly: nothing but the target may be in it.
    for (const auto& entry : std::filesystem::directory_iterator(kept.parent_path())) {
        EXPECT_EQ(entry.path(), kept) << "no temporary file left beside the target";
    }
}

TEST_F(PreferencesTest, ADamagedSymlinkedFileIsSetAsideBesideItsTargetAndTheLinkKept) {
    const std::filesystem::path kept = dir / "kept.json";
    test::writeFile(kept, "{ damaged");
    std::filesystem::create_symlink(kept, file);
    LogCapture capture;
    Preferences prefs(file);
    EXPECT_EQ(capture.countLevel(LogLevel::Warning), 1u);
    // The set-aside name comes from the target, kept.json, and not from the link. Moving the link
    // instead would have left the damaged content where it was.
    EXPECT_EQ(test::readFile(dir / "kept.json.damaged"), "{ damaged");
    prefs.setInt("a", 3);
    // The link points to nothing now that its target has been moved. The save must follow it all
    // the same and create the target anew.
    ASSERT_TRUE(prefs.save());
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(Preferences(kept).getInt("a"), 3);
}

// The values one copy of the game writes: every key holds the same number, so a file mixed from
// two saves, or cut short, shows.
void fillWith(Preferences& prefs, int value) {
    for (int k = 0; k < 400; ++k) prefs.setInt("key" + std::to_string(k), value);
}

// The number all keys hold, or -1 for a file that is missing a key or mixes numbers.
int uniformValue(const nlohmann::json& doc) {
    const auto& ints = doc.at("ints");
    // at() throws when "ints" or "key0" is missing, which fails the test that calls this. The
    // remaining keys are read with the fallback -1, which no save writes, so a missing one counts
    // as a mismatch.
    const int value = ints.at("key0").get<int>();
    for (int k = 0; k < 400; ++k) {
        if (ints.value("key" + std::to_string(k), -1) != value) return -1;
    }
    return value;
}

// Two child processes save 100 times each to the same file while the parent keeps reading it. A
// save changes all 400 keys to one number, so each version of the file must hold a single number
// throughout.
TEST_F(PreferencesTest, TwoCopiesSavingAtOnceNeverLeaveAnEmptyOrMixedFile) {
    constexpr int kSaves = 100;
    pid_t copies[2];
    for (int copy = 0; copy < 2; ++copy) {
        copies[copy] = ::fork();
        ASSERT_GE(copies[copy], 0);
        if (copies[copy] == 0) {
            // Created after the fork, so that each child loads the file and takes its locks as a
            // separate process. The child leaves through _exit, which skips gtest's remaining
            // tests and the destructor of the temporary folder the parent still uses.
            Preferences prefs(file);
            int saved = 0;
            for (int i = 1; i <= kSaves; ++i) {
                // The first copy writes 1001 to 1100 and the second 2001 to 2100, so a number
                // tells which copy and which save it came from.
                fillWith(prefs, (copy + 1) * 1000 + i);
                saved += prefs.save() ? 1 : 0;
            }
            ::_exit(saved == kSaves ? 0 : 1);
        }
    }
    // Read the file while both write it: whenever it is there, it is whole.
    int reads = 0;
    for (int alive = 2; alive > 0;) {
        alive = 0;
        // With WNOHANG, waitpid returns 0 for a child that is still running. For one that has
        // ended it returns the pid once and -1 afterwards, so neither counts as alive.
        for (pid_t copy : copies) alive += ::waitpid(copy, nullptr, WNOHANG) == 0 ? 1 : 0;
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;  // not saved yet
        const std::string content{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
        ++reads;
        // Throws on an empty or cut file, which fails the test, so a partly written file cannot go
        // unnoticed.
        const auto doc = nlohmann::json::parse(content);
        ASSERT_GT(uniformValue(doc), 0) << content.size() << " bytes";
    }
    // The loop reads once more after both children have ended, so even if they finish before the
    // first pass the file is read at least once.
    EXPECT_GT(reads, 0);
    const int last = uniformValue(nlohmann::json::parse(test::readFile(file)));
    // Whichever copy saved last did so with its hundredth save, so the file must end at 1100 or
    // 2100.
    EXPECT_TRUE(last == 1000 + kSaves || last == 2000 + kSaves) << last;
    EXPECT_THAT(strayFiles(), IsEmpty());
}

TEST_F(PreferencesTest, ASaveWaitsForAnotherCopysLockAndSkipsWithOneWarningWhenItStaysTaken) {
    auto lockPath = file;
    lockPath += ".lock";
    const int held = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
    // flock belongs to the open file description, so this lock also holds off a save in the same
    // process, which opens the lock file for itself. No second process is needed.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    Preferences prefs(file);
    prefs.setInt("a", 1);
    {
        LogCapture capture;
        // Returns only after the save has given up waiting. A lock that stays taken is an error
        // for this save, but the changes are kept for the next one.
        EXPECT_FALSE(prefs.save());
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
        EXPECT_THAT(capture.lines()[0].text, HasSubstr("another copy of the game is saving it"));
        EXPECT_EQ(prefs.saveError(), capture.lines()[0].text);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(prefs.dirty());
    }
    // Released while the save waits: the save goes through.
    std::thread release([&] {
        // Long enough for the save below to find the lock taken, and meant to be shorter than the
        // time it waits. Closing the only descriptor of the lock then releases it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::close(held);
    });
    EXPECT_TRUE(prefs.save());
    // Joined before the end of the test: destroying a thread that is still joinable would
    // terminate the process.
    release.join();
    EXPECT_EQ(Preferences(file).getInt("a"), 1);
}

TEST(WriteFileAtomically, ReportsEachChunkAndWritesTheWholeContent) {
    test::TempDir dir;
    const std::string content(10000, 'x');
    std::vector<std::size_t> chunks;
    std::string error;
    ASSERT_TRUE(writeFileAtomically(dir / "out", content, error,
                                    [&](std::size_t written) { chunks.push_back(written); }));
    // The callback gets running totals, not chunk sizes: two full chunks of 4096 make 8192, and
    // the last 1808 bytes complete the 10000.
    EXPECT_THAT(chunks, ElementsAre(4096u, 8192u, 10000u));
    EXPECT_EQ(test::readFile(dir / "out"), content);

    ASSERT_TRUE(writeFileAtomically(dir / "out", "short", error));  // replaces, no leftovers
    EXPECT_EQ(test::readFile(dir / "out"), "short");
    // A default-constructed directory_iterator is the end, so this counts the entries: "out"
    // alone, with no temporary file and, unlike after a Preferences save, no lock file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The 7 bytes fit into one chunk, so the crash comes when all content is written but "out" does
// not exist yet. The last chunk must therefore be reported before the file gets its name, and what
// the crash leaves behind must not hinder the next write.
TEST(WriteFileAtomically, ACrashAtTheFirstChunkLeavesAMissingFileMissing) {
    test::TempDir dir;
    auto crash = [](std::size_t) { throw std::runtime_error("crash"); };
    std::string error;
    EXPECT_THROW(writeFileAtomically(dir / "out", "content", error, crash), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    ASSERT_TRUE(writeFileAtomically(dir / "out", "content", error));
    EXPECT_EQ(test::readFile(dir / "out"), "content");
}

}  // namespace
}  // namespace kiln
