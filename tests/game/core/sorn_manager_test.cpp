/*
 * Checks what SornManager reports to analytics by reading back the records that the test
 * environment keeps. The manager comes from a main scene written with useSorn on or off, so
 * loadMain() has to run before the instance is asked for. Records are compared whole and in order,
 * with the set-up record ahead of the level reports.
 */
#include "game/core/sorn_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics_records.h"
#include "game_test_env.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Json = nlohmann::json;

class SornManagerTest : public ::testing::Test {
protected:
    void loadMain(bool useSorn) {
        // The flag is spliced into the text as a bare JSON true or false, without quotes, so the
        // field is read as a boolean.
        env.assets().write("scenes/main.json", std::string(R"({"objects": [
            {"name": "Managers", "components": [
                {"type": "SornManager", "fields": {"useSorn": )") +
                                                   (useSorn ? "true" : "false") + "}}]}]}");
        ASSERT_TRUE(engine->loadScene("main"));
        // Lets the manager start, so the set-up record is written before a test sends its first
        // report.
        engine->runFrames(2);
    }

    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine = env.makeEngine();
};

TEST_F(SornManagerTest, TheServiceIsSetUpOnceWhenTheManagerStarts) {
    loadMain(true);
    EXPECT_THAT(orbel_test::analyticsRecords(env), ElementsAre(Json{{"report", "setUp"}}));
}

TEST_F(SornManagerTest, EachReportCarriesOneParameterNamedForTheLevel) {
    loadMain(true);
    SornManager& sorn = *SornManager::instance(*engine);
    sorn.CallSornEventGameStart(0);
    sorn.CallSornEventGameWin(2);
    sorn.CallSornEventGameLose(2);
    sorn.CallSornEventGameStart(11);

    // The doubled braces make "parameters" an object with one key; a single pair would make it an
    // array of two strings. The level number is used as given, so 0 stays "Level 0".
    const Json start0 = {
        {"report", "missionStarted"}, {"level", 0}, {"parameters", {{"Game 0 start", "Level 0"}}}};
    // Only the start report has a "level" field of its own. Wins and losses name the level in
    // their parameter alone.
    const Json win2 = {{"report", "missionComplete"},
                       {"parameters", {{"Game 2 Victory", "Level 2"}}}};
    const Json lose2 = {{"report", "missionFailed"}, {"parameters", {{"Game 2 Fails", "Level 2"}}}};
    const Json start11 = {{"report", "missionStarted"},
                          {"level", 11},
                          {"parameters", {{"Game 11 start", "Level 11"}}}};
    EXPECT_THAT(orbel_test::analyticsRecords(env),
                ElementsAre(Json{{"report", "setUp"}}, start0, win2, lose2, start11));
}

TEST_F(SornManagerTest, WithoutSornNothingIsSetUpOrReported) {
    loadMain(false);
    // The manager is still there with the flag off, so game code can call it without checking the
    // flag first.
    SornManager& sorn = *SornManager::instance(*engine);
    sorn.CallSornEventGameStart(0);
    sorn.CallSornEventGameWin(0);
    sorn.CallSornEventGameLose(0);
    EXPECT_THAT(orbel_test::analyticsRecords(env), IsEmpty());
    // Stricter than having no records: the file itself must not have been created.
    EXPECT_FALSE(std::filesystem::exists(env.data().path() / "analytics.jsonl"));
}

}  // namespace
