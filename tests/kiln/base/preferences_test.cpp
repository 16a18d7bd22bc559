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

class PreferencesTest : public ::testing::Test {
protected:
    std::filesystem::path damaged() const {
        auto path = file;
        path += ".damaged";
        return path;
    }
    // What a save may leave beside the file besides its lock: nothing.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "prefs.json" && name != "prefs.json.lock") names.push_back(name);
        }
        return names;
    }

    test::TempDir dir;
    std::filesystem::path file = dir / "prefs.json";
};

TEST_F(PreferencesTest, MissingFileStartsEmptyAndQuiet) {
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
    const std::vector<std::pair<std::string, int>> ints = {
        {"currentLevel", 3}, {"currentMoney", -250}, {"min", INT_MIN}, {"max", INT_MAX}, {"", 1}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"CameraFov", 64.0f}, {"tenth", 0.1f},
        {"tiny", 1e-30f},     {"huge", std::numeric_limits<float>::max()},
        {"third", 1.0f / 3},  {"denormal", std::numeric_limits<float>::denorm_min()},
        {"negative", -2.5f},  {"name with \"quotes\" and / ~", 1.5f}};
    {
        Preferences prefs(file);
        for (const auto& [key, value] : ints) prefs.setInt(key, value);
        for (const auto& [key, value] : floats) prefs.setFloat(key, value);
        ASSERT_TRUE(prefs.save());
        EXPECT_FALSE(prefs.dirty());
    }
    LogCapture capture;
    Preferences loaded(file);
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
    EXPECT_EQ(doc, nlohmann::json::parse(expected));
    EXPECT_THAT(test::readFile(file), HasSubstr("0.1\n"));
}

TEST_F(PreferencesTest, IntAndFloatOfTheSameNameAreSeparate) {
    Preferences prefs(file);
    prefs.setInt("speed", 4);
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
    EXPECT_FALSE(Preferences(file).hasKey("b"));
}

TEST_F(PreferencesTest, DirtyOnlyAfterARealChange) {
    Preferences prefs(file);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool dirtyAfter;
    };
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
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(Preferences(dir / "a" / "b" / "prefs.json").getInt("x"), 5);
}

struct DamagedCase {
    const char* name;
    std::string content;
    const char* fault;  // the part of the warning that says what is wrong
};

class DamagedPreferences : public PreferencesTest,
                           public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPreferences, IsSetAsideWithOneWarningAndDefaultsAreUsed) {
    const DamagedCase& c = GetParam();
    test::writeFile(file, c.content);
    LogCapture capture;

    Preferences prefs(file);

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
    EXPECT_FALSE(prefs.dirty());

    prefs.setInt("a", 2);
    ASSERT_TRUE(prefs.save());
    capture.clear();
    EXPECT_EQ(Preferences(file).getInt("a"), 2);
    EXPECT_TRUE(capture.lines().empty());
}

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
        EXPECT_EQ(capture.countContaining("(" + expected + ": "), 1u)
            << expected << " in " << ::testing::PrintToString(capture.texts());
    }
}

TEST_F(PreferencesTest, UnknownTopLevelMembersAreIgnored) {
    test::writeFile(file, R"({"version": 2, "ints": {"a": 4}, "floats": {"f": 2}, "extra": []})");
    LogCapture capture;
    Preferences prefs(file);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(prefs.getInt("a"), 4);
    EXPECT_EQ(prefs.getFloat("f"), 2.0f);  // an integer literal is a fine float
}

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
    ASSERT_GT(before.size(), 3 * 4096u);

    for (int i = 0; i < 1000; ++i) prefs.setInt("old" + std::to_string(i), -i);
    prefs.setFloat("new", 1.0f);
    std::vector<std::size_t> chunks;
    auto crash = [&](std::size_t written) {
        chunks.push_back(written);
        if (chunks.size() == 2) throw std::runtime_error("power cut");
    };
    EXPECT_THROW(prefs.save(crash), std::runtime_error);

    EXPECT_THAT(chunks, ElementsAre(4096u, 8192u));
    EXPECT_EQ(test::readFile(file), before);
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
    EXPECT_THAT(strayFiles(), IsEmpty());
    Preferences reloaded(file);
    EXPECT_EQ(reloaded.getInt("old999"), -999);
    EXPECT_EQ(reloaded.getFloat("new"), 1.0f);
}

TEST_F(PreferencesTest, FailedSaveReturnsFalseWithOneErrorLineAndKeepsTheOldFile) {
    // The preferences path is taken by a folder after loading: writing works, the rename cannot.
    Preferences prefs(file);
    prefs.setInt("a", 1);
    std::filesystem::create_directories(file / "inside");
    LogCapture capture;

    EXPECT_FALSE(prefs.save());

    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
    EXPECT_THAT(capture.lines()[0].text, HasSubstr(file.string()));
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
    EXPECT_THAT(strayFiles(), IsEmpty());
    EXPECT_TRUE(prefs.dirty());
}

TEST_F(PreferencesTest, SaveIntoAnImpossibleFolderFails) {
    test::writeFile(dir / "plain", "x");
    Preferences prefs(dir / "plain" / "prefs.json");
    prefs.setInt("a", 1);
    LogCapture capture;
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(capture.countLevel(LogLevel::Error), 1u);
    EXPECT_EQ(test::readFile(dir / "plain"), "x");
}

struct UnreadableCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

class UnreadablePreferences : public PreferencesTest,
                              public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadablePreferences, AreNeverWrittenOverAndTheGameSaysSoOnce) {
    GetParam().make(file);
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
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    if (std::filesystem::is_regular_file(file)) {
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

// The values one copy of the game writes: every key holds the same number, so a file mixed from
// two saves, or cut short, shows.
void fillWith(Preferences& prefs, int value) {
    for (int k = 0; k < 400; ++k) prefs.setInt("key" + std::to_string(k), value);
}

// The number all keys hold, or -1 for a file that is missing a key or mixes numbers.
int uniformValue(const nlohmann::json& doc) {
    const auto& ints = doc.at("ints");
    const int value = ints.at("key0").get<int>();
    for (int k = 0; k < 400; ++k) {
        if (ints.value("key" + std::to_string(k), -1) != value) return -1;
    }
    return value;
}

TEST_F(PreferencesTest, TwoCopiesSavingAtOnceNeverLeaveAnEmptyOrMixedFile) {
    constexpr int kSaves = 100;
    pid_t copies[2];
    for (int copy = 0; copy < 2; ++copy) {
        copies[copy] = ::fork();
        ASSERT_GE(copies[copy], 0);
        if (copies[copy] == 0) {
            Preferences prefs(file);
            int saved = 0;
            for (int i = 1; i <= kSaves; ++i) {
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
        for (pid_t copy : copies) alive += ::waitpid(copy, nullptr, WNOHANG) == 0 ? 1 : 0;
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;  // not saved yet
        const std::string content{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
        ++reads;
        const auto doc = nlohmann::json::parse(content);
        ASSERT_GT(uniformValue(doc), 0) << content.size() << " bytes";
    }
    EXPECT_GT(reads, 0);
    const int last = uniformValue(nlohmann::json::parse(test::readFile(file)));
    EXPECT_TRUE(last == 1000 + kSaves || last == 2000 + kSaves) << last;
    EXPECT_THAT(strayFiles(), IsEmpty());
}

TEST_F(PreferencesTest, ASaveWaitsForAnotherCopysLockAndSkipsWithOneWarningWhenItStaysTaken) {
    auto lockPath = file;
    lockPath += ".lock";
    const int held = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    Preferences prefs(file);
    prefs.setInt("a", 1);
    {
        LogCapture capture;
        EXPECT_FALSE(prefs.save());
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
        EXPECT_THAT(capture.lines()[0].text, HasSubstr("another copy of the game is saving it"));
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(prefs.dirty());
    }
    // Released while the save waits: the save goes through.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::close(held);
    });
    EXPECT_TRUE(prefs.save());
    release.join();
    EXPECT_EQ(Preferences(file).getInt("a"), 1);
}

TEST(WriteFileAtomically, ReportsEachChunkAndWritesTheWholeContent) {
    test::TempDir dir;
    const std::string content(10000, 'x');
    std::vector<std::size_t> chunks;
    ASSERT_TRUE(writeFileAtomically(dir / "out", content,
                                    [&](std::size_t written) { chunks.push_back(written); }));
    EXPECT_THAT(chunks, ElementsAre(4096u, 8192u, 10000u));
    EXPECT_EQ(test::readFile(dir / "out"), content);

    ASSERT_TRUE(writeFileAtomically(dir / "out", "short"));  // replaces, no leftovers
    EXPECT_EQ(test::readFile(dir / "out"), "short");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(WriteFileAtomically, ACrashAtTheFirstChunkLeavesAMissingFileMissing) {
    test::TempDir dir;
    auto crash = [](std::size_t) { throw std::runtime_error("crash"); };
    EXPECT_THROW(writeFileAtomically(dir / "out", "content", crash), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    ASSERT_TRUE(writeFileAtomically(dir / "out", "content"));
    EXPECT_EQ(test::readFile(dir / "out"), "content");
}

}  // namespace
}  // namespace kiln
