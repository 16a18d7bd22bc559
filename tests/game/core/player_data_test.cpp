/*
 * Checks the player's hit points, money, balls and level progress, which live in static members of
 * PlayerData and change through direct calls or through events raised by coins and obstacles.
 * Initialize loads the saved values and, when passed false, also registers the listeners;
 * Uninitialize removes them. FinishLevel moves progress on and saves it, and the tests read the
 * file back to see what arrived. As the state is static, making an engine is what resets it
 * between tests, so every fixture makes one before it adds its own listeners.
 */
#include "game/core/player_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "game/level/ball.h"
#include "game/level/coin.h"
#include "game/level/collectible.h"
#include "game/level/obstacle.h"
#include "game/ui/save_failed/save_failed_notice.h"
#include "game_test_env.h"
#include "kiln/base/log.h"
#include "kiln/base/preferences.h"
#include "kiln/ui/graphic.h"

namespace {

using ::testing::ElementsAre;

// Records each event PlayerData raises, so a test can check how often it was raised as well as
// with what value.
class PlayerDataTest : public ::testing::Test {
protected:
    // The engine is made first, so the game's events start empty; the records are the test's own
    // statics and start empty here.
    void SetUp() override {
        // Emptied by hand, since static lists keep what the previous test put in them.
        for (auto* list : {&reportedHP, &reportedMoney, &reportedBalls}) list->clear();
        falls = 0;
        PlayerData::onPlayerReduceHP.add(&recordHP);
        PlayerData::onPlayerFall.add(&recordFall);
        PlayerData::onMoneyUpdated.add(&recordMoney);
        PlayerData::onBaallsUpdated.add(&recordBalls);
    }

    // The listeners are static functions and hold no pointer to the fixture, which is why the
    // lists they fill are static too.
    static void recordHP(int hp) { reportedHP.push_back(hp); }
    static void recordFall() { ++falls; }
    static void recordMoney(int money) { reportedMoney.push_back(money); }
    static void recordBalls(int balls) { reportedBalls.push_back(balls); }
    static inline std::vector<int> reportedHP, reportedMoney, reportedBalls;
    static inline int falls = 0;

    // Makes a real component in the engine, because the type of the object that was picked up
    // decides whether it brings money.
    template <class T>
    T& pickUp() {
        return engine->createObject("pick-up").addComponent<T>();
    }

    // The engine is made from this and so has to come second; it is also destroyed first.
    orbel_test::GameTestEnv env;
    std::unique_ptr<kiln::Engine> engine = env.makeEngine();
};

// The fields get odd values first, so that each expected value proves a reset or a load and not a
// leftover. The preferences are not saved here: Initialize reads the engine's copy in memory.
TEST_F(PlayerDataTest, InitializeGivesFullHitPointsAndLoadsSavedProgress) {
    engine->preferences().setInt("currentMoney", 70);
    engine->preferences().setInt("currentLevel", 3);
    PlayerData::currentHP = 1;
    PlayerData::currentBalls = 9;
    PlayerData::moneyCollectedPerLevel = 12;

    PlayerData::Initialize(true);

    EXPECT_EQ(PlayerData::MAX_HP, 4);
    EXPECT_EQ(PlayerData::currentHP, 4);
    EXPECT_EQ(PlayerData::currentBalls, 0);
    EXPECT_EQ(PlayerData::moneyCollectedPerLevel, 0);
    EXPECT_EQ(PlayerData::currentMoney, 70);
    EXPECT_EQ(PlayerData::currentLevel, 3);
}

// The fives must be replaced by 0, the default for a missing key.
TEST_F(PlayerDataTest, EmptyPreferencesStartAtLevelZeroWithNoMoney) {
    PlayerData::currentMoney = 5;
    PlayerData::currentLevel = 5;
    PlayerData::Initialize(true);
    EXPECT_EQ(PlayerData::currentLevel, 0);
    EXPECT_EQ(PlayerData::currentMoney, 0);
}

// One row of the damage table. hpAfter is both the stored value and the value the event must
// carry.
struct DamageCase {
    int hpBefore;
    float damage;
    int hpAfter;
    friend void PrintTo(const DamageCase& c, std::ostream* out) {
        *out << c.hpBefore << " hp, damage " << c.damage;
    }
};

class DirectDamage : public PlayerDataTest, public ::testing::WithParamInterface<DamageCase> {};

// The event comes once for each call, even when the hit points stay the same, as with 3 hp and
// damage 0.5. Two error-level lines frame the change, and the fall event stays silent.
TEST_P(DirectDamage, DropsTheWholePartClampsAndReportsEveryTime) {
    const DamageCase& c = GetParam();
    PlayerData::currentHP = c.hpBefore;
    kiln::LogCapture capture;

    PlayerData::DoDirectDamage(c.damage);

    EXPECT_EQ(PlayerData::currentHP, c.hpAfter);
    EXPECT_THAT(reportedHP, ElementsAre(c.hpAfter));
    EXPECT_EQ(falls, 0);
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].level, kiln::LogLevel::Error);
    EXPECT_EQ(capture.lines()[0].text, "HP Before: damage: " + std::to_string(c.hpBefore));
    EXPECT_EQ(capture.lines()[1].level, kiln::LogLevel::Error);
    EXPECT_EQ(capture.lines()[1].text, "HP After: damage: " + std::to_string(c.hpAfter));
}

// Damage is cut toward zero before it is subtracted: 2.9 takes 2 from 4, and -1.5 gives 1 to 3.
// Converting a float such as 3.0e10 to int is undefined in C++, so huge values have to be limited
// before the conversion. NaN leaves the hit points alone.
INSTANTIATE_TEST_SUITE_P(
    Table, DirectDamage,
    ::testing::Values(DamageCase{4, 2.9f, 2},     // the fraction is dropped
                      DamageCase{4, 1.0f, 3},     //
                      DamageCase{3, 100.0f, 0},   // never below 0
                      DamageCase{0, 100.0f, 0},   // already broken: reported again
                      DamageCase{3, 0.5f, 3},     // below one point changes nothing
                      DamageCase{2, -3.0f, 4},    // negative damage heals, up to MAX_HP
                      DamageCase{3, -1.5f, 4},    // toward zero: -1.5 heals 1
                      DamageCase{2, -0.9f, 2},    //
                      DamageCase{4, 3.0e10f, 0},  // too large for an int
                      DamageCase{1, -3.0e10f, 4},
                      DamageCase{3, std::numeric_limits<float>::quiet_NaN(), 3}));

// 4 minus 100 is clamped to 0 as with direct damage, but only onPlayerFall is raised. A listener
// that shows hit points hears nothing from this call.
TEST_F(PlayerDataTest, FallDamageDoesTheSameArithmeticButRaisesTheFall) {
    PlayerData::currentHP = 4;
    kiln::LogCapture capture;
    PlayerData::DoFallDamage(100.0f);
    EXPECT_EQ(PlayerData::currentHP, 0);
    EXPECT_EQ(falls, 1);
    EXPECT_TRUE(reportedHP.empty());
    EXPECT_THAT(capture.texts(), ElementsAre("HP Before: damage: 4", "HP After: damage: 0"));
}

// The starting amounts are set after Initialize, which would overwrite them. The coin's 5 goes to
// both sums, 100 to 105 and 10 to 15, while the event reports the total alone.
TEST_F(PlayerDataTest, ACoinAddsItsAmountToTheMoneyAndTheLevelsMoney) {
    PlayerData::Initialize(false);
    PlayerData::currentMoney = 100;
    PlayerData::moneyCollectedPerLevel = 10;

    Collectible::onCollideWithPlayer.raise(&pickUp<Coin>(), 5);

    EXPECT_EQ(PlayerData::currentMoney, 105);
    EXPECT_EQ(PlayerData::moneyCollectedPerLevel, 15);
    EXPECT_THAT(reportedMoney, ElementsAre(105));
}

// A Ball, a plain Collectible and a null pointer each arrive with the amount 5, and none may
// change the money or raise the event. The null case shows that the listener has to cope without
// an object.
TEST_F(PlayerDataTest, OnlyCoinsBringMoney) {
    PlayerData::Initialize(false);
    PlayerData::currentMoney = 100;

    Collectible::onCollideWithPlayer.raise(&pickUp<Ball>(), 5);
    Collectible::onCollideWithPlayer.raise(&pickUp<Collectible>(), 5);
    Collectible::onCollideWithPlayer.raise(nullptr, 5);

    EXPECT_EQ(PlayerData::currentMoney, 100);
    EXPECT_EQ(PlayerData::moneyCollectedPerLevel, 0);
    EXPECT_TRUE(reportedMoney.empty());
}

// Goes through three phases with the same hit and coin. Only the middle one, after
// Initialize(false), may count them: 4 hp becomes 3 and the money becomes 5. The single reported
// value shows that the first hit was not kept for later.
TEST_F(PlayerDataTest, ListenersHearCoinsAndHitsOnlyWhileRegistered) {
    PlayerData::Initialize(true);
    Obstacle::onHitPlayer.raise(1.0f);
    Collectible::onCollideWithPlayer.raise(&pickUp<Coin>(), 5);
    EXPECT_EQ(PlayerData::currentHP, 4) << "the game's start registers no listeners";
    EXPECT_EQ(PlayerData::currentMoney, 0);

    PlayerData::Initialize(false);
    Obstacle::onHitPlayer.raise(1.0f);
    Collectible::onCollideWithPlayer.raise(&pickUp<Coin>(), 5);
    EXPECT_EQ(PlayerData::currentHP, 3);
    EXPECT_EQ(PlayerData::currentMoney, 5);
    EXPECT_THAT(reportedHP, ElementsAre(3));

    PlayerData::Uninitialize();
    Obstacle::onHitPlayer.raise(1.0f);
    Collectible::onCollideWithPlayer.raise(&pickUp<Coin>(), 5);
    EXPECT_EQ(PlayerData::currentHP, 3);
    EXPECT_EQ(PlayerData::currentMoney, 5);
    EXPECT_TRUE(Obstacle::onHitPlayer.empty());
    EXPECT_TRUE(Collectible::onCollideWithPlayer.empty());
}

TEST_F(PlayerDataTest, TheBallCountIsStoredAndReported) {
    PlayerData::OnBallsUpdate(7);
    EXPECT_EQ(PlayerData::currentBalls, 7);
    EXPECT_THAT(reportedBalls, ElementsAre(7));
}

// A second Preferences object reads the file, so values that were merely held in memory would not
// pass.
TEST_F(PlayerDataTest, FinishingALevelSavesTheNextLevelAndTheMoneyToTheFile) {
    PlayerData::Initialize(true);
    PlayerData::currentMoney = 30;

    PlayerData::FinishLevel();

    EXPECT_EQ(PlayerData::currentLevel, 1);
    kiln::Preferences stored(env.preferencesFile());
    EXPECT_EQ(stored.getInt("currentLevel", -1), 1);
    EXPECT_EQ(stored.getInt("currentMoney", -1), 30);
}

// A disk that takes no more, as a save finds it: the file's place is taken after it was read.
TEST_F(PlayerDataTest, AWinWhoseSaveFailsIsShownAsNotSavedAndTriedAgainByTheNextSave) {
    PlayerData::Initialize(true);
    PlayerData::currentMoney = 30;
    // Puts a folder with something in it where the file belongs, so the save cannot write there.
    // It happens after Initialize, which therefore still loads normally.
    std::filesystem::create_directories(env.preferencesFile() / "in the way");
    kiln::LogCapture capture;

    PlayerData::FinishLevel();

    EXPECT_EQ(PlayerData::currentLevel, 1) << "the game goes on from the level won";
    EXPECT_EQ(PlayerData::SavedLevel(), 0) << "what the file holds, not what was meant for it";
    EXPECT_EQ(PlayerData::SavedMoney(), 0);
    EXPECT_EQ(capture.countLevel(kiln::LogLevel::Error), 1u);
    EXPECT_FALSE(engine->preferences().saveError().empty());
    EXPECT_NE(engine->findObjectOfType<SaveFailedNotice>(), nullptr) << "the player is told";

    // With the folder gone, a plain save is enough. The engine's preferences kept level 1 and the
    // 30 coins after the failure, so nothing has to be set again.
    std::filesystem::remove_all(env.preferencesFile());
    ASSERT_TRUE(engine->preferences().save());
    EXPECT_EQ(PlayerData::SavedLevel(), 1);
    EXPECT_EQ(PlayerData::SavedMoney(), 30);
}

// None of the notice's graphics may take part in hit tests, or the strip would swallow taps meant
// for the game below it.
TEST_F(PlayerDataTest, TheNoticeOfAFailedSaveGoesByItselfAndLetsTapsThrough) {
    SaveFailedNotice& notice = SaveFailedNotice::Show(*engine);
    EXPECT_EQ(&SaveFailedNotice::Show(*engine), &notice) << "one strip, shown for longer";
    for (const kiln::ui::Graphic* graphic :
         notice.gameObject().getComponentsInChildren<kiln::ui::Graphic>()) {
        EXPECT_FALSE(graphic->raycastTarget()) << graphic->gameObject().name();
    }
    // Turns the time into frames at 60 a second. The notice must still be up 10 frames before the
    // end and be gone 2 frames after it, which leaves room for rounding.
    const int shown = static_cast<int>(SaveFailedNotice::kShownSeconds * 60);
    for (int i = 0; i < shown - 10; ++i) engine->frame();
    EXPECT_NE(engine->findObjectOfType<SaveFailedNotice>(), nullptr) << "still up";
    for (int i = 0; i < 12; ++i) engine->frame();
    EXPECT_EQ(engine->findObjectOfType<SaveFailedNotice>(), nullptr);
}

// A replay needs a level from 0 to one below the saved level, here 0 to 3. The saved level, a
// higher one or a negative one leads to normal play at level 4, with replayLevel at -1 to mark
// that no replay is on.
TEST_F(PlayerDataTest, AChoiceOfLevelIsAReplayOnlyBelowTheSavedLevel) {
    PlayerData::currentLevel = 4;
    // {chosen, the level in play then}
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {3, 3}, {4, 4}, {9, 4}, {-2, 4}};
    for (const auto& [chosen, inPlay] : cases) {
        PlayerData::ChooseLevel(chosen);
        EXPECT_EQ(PlayerData::levelInPlay(), inPlay) << "chose " << chosen;
        EXPECT_EQ(PlayerData::replayLevel, inPlay < 4 ? inPlay : -1) << "chose " << chosen;
    }
}

// Level 3 is saved and level 1 is replayed. The first win moves the replay to 2, the second
// reaches 3 and ends the replays, and only the third is a win of the saved level and raises it to
// 4.
TEST_F(PlayerDataTest, WinningAReplayKeepsTheSavedLevelAndMovesOnToTheNextPastLevel) {
    PlayerData::Initialize(true);
    PlayerData::currentLevel = 3;
    PlayerData::ChooseLevel(1);
    PlayerData::FinishLevel();
    EXPECT_EQ(PlayerData::currentLevel, 3);
    EXPECT_EQ(PlayerData::levelInPlay(), 2);
    PlayerData::FinishLevel();
    EXPECT_EQ(PlayerData::currentLevel, 3);
    EXPECT_EQ(PlayerData::replayLevel, -1) << "the replays have caught up with the saved level";
    PlayerData::FinishLevel();
    EXPECT_EQ(PlayerData::currentLevel, 4);
    EXPECT_EQ(kiln::Preferences(env.preferencesFile()).getInt("currentLevel", -1), 4);
}

// Adding 1 to the largest int would overflow, so the level stays where it is.
TEST_F(PlayerDataTest, ASavedLevelAtTheTopOfTheRangeDoesNotWrapAround) {
    PlayerData::currentLevel = std::numeric_limits<int>::max();
    PlayerData::FinishLevel();
    EXPECT_EQ(PlayerData::currentLevel, std::numeric_limits<int>::max());
}

// The coin raises the money in memory to 65, but without FinishLevel the preferences keep 40. The
// second Initialize loads that amount again, which is how an abandoned level loses its coins.
TEST_F(PlayerDataTest, MoneyOfALevelThatWasNotFinishedIsDroppedAtTheNextStart) {
    engine->preferences().setInt("currentMoney", 40);
    PlayerData::Initialize(false);
    Collectible::onCollideWithPlayer.raise(&pickUp<Coin>(), 25);
    ASSERT_EQ(PlayerData::currentMoney, 65);
    PlayerData::Uninitialize();

    PlayerData::Initialize(false);

    EXPECT_EQ(PlayerData::currentMoney, 40);
    EXPECT_EQ(PlayerData::moneyCollectedPerLevel, 0);
}

// The second engine has its own data folder and is made while the first still exists. Making it
// clears PlayerData and its events. The hit points are 0 at that point, not MAX_HP, until
// Initialize is called.
TEST_F(PlayerDataTest, ANewEngineStartsThePlayerAfreshOnItsOwnSave) {
    engine->preferences().setInt("currentMoney", 70);
    PlayerData::Initialize(false);
    PlayerData::ChooseLevel(0);
    PlayerData::DoDirectDamage(1.0f);
    ASSERT_EQ(PlayerData::currentMoney, 70);

    orbel_test::GameTestEnv other;
    std::unique_ptr<kiln::Engine> next = other.makeEngine();
    EXPECT_EQ(PlayerData::currentHP, 0);
    EXPECT_EQ(PlayerData::currentMoney, 0);
    EXPECT_EQ(PlayerData::replayLevel, -1);
    EXPECT_TRUE(PlayerData::onPlayerReduceHP.empty()) << "the last game's listeners are gone";
    EXPECT_TRUE(Collectible::onCollideWithPlayer.empty());
    next->preferences().setInt("currentMoney", 5);
    PlayerData::Initialize(true);
    EXPECT_EQ(PlayerData::currentMoney, 5) << "the new engine's save";

    // With its engine gone PlayerData can neither load nor save: it says so and changes nothing.
    next.reset();
    // Both engines have to be gone before the check. The 12 set below is a marker: an Initialize
    // that did any of its work would replace it.
    engine.reset();
    kiln::LogCapture capture;
    PlayerData::currentMoney = 12;
    PlayerData::Initialize(true);
    PlayerData::FinishLevel();
    EXPECT_EQ(PlayerData::currentMoney, 12);
    EXPECT_EQ(PlayerData::SavedLevel(), 0);
    EXPECT_EQ(capture.countContaining("PlayerData: no engine to"), 3u)
        << ::testing::PrintToString(capture.texts());
}

}  // namespace
