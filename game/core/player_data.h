// PlayerData: the player's state for the whole program — the glass ball's hit points, money, the
// level number and the number of coloured balls carried — with money and level kept in the
// preferences. Static state only: it lives as long as the program and has no scene object. Each
// new engine starts it afresh (ResetForEngine, part of the game's static reset), and its saved
// values are that engine's preferences.
#pragma once

#include <memory>

#include "kiln/core/event.h"

class Collectible;
namespace kiln {
class Engine;
class FunctionLinks;
}  // namespace kiln

class PlayerData {
public:
    PlayerData() = delete;

    // The glass ball's full hit points.
    static constexpr int MAX_HP = 4;
    // Damage far beyond the full hit points: a dead zone or a fall drops any ball to zero.
    static constexpr float kDeadlyDamage = 100.0f;

    // After every direct damage, with the hit points left (0 to MAX_HP).
    static inline kiln::Event<int> onPlayerReduceHP;
    // After every fall damage.
    static inline kiln::Event<> onPlayerFall;
    // When a coin is collected, with the new money total.
    static inline kiln::Event<int> onMoneyUpdated;
    // When the coloured balls are counted, with the count.
    static inline kiln::Event<int> onBaallsUpdated;

    static inline int currentMoney = 0;
    // Money collected since the last Initialize, shown beside the total after a level.
    static inline int moneyCollectedPerLevel = 0;
    // The furthest level reached and saved, counted from 0; picks the level scene unless a past
    // level is being replayed.
    static inline int currentLevel = 0;
    // A past level (below currentLevel) chosen from the level select, or -1 while the saved level
    // is played. Not saved: the next start plays the saved level.
    static inline int replayLevel = -1;
    // Always between 0 and MAX_HP.
    static inline int currentHP = 0;
    // The last count of coloured balls reported.
    static inline int currentBalls = 0;

    // Full hit points, no balls, no money this level, money and level reloaded from the
    // preferences; then the coin and obstacle listeners unless `p_dontSubsEvent`.
    static void Initialize(bool p_dontSubsEvent);
    // Removes the listeners (the ball died or its controller is gone).
    static void Uninitialize();
    // Adds the coin and obstacle listeners once more on every call; pair each with one
    // UnregisterEventListeners, or each coin and hit counts once per registration.
    static void RegisterEventListeners();
    static void UnregisterEventListeners();

    // Damage from obstacles and dead zones: hit points drop by the damage's whole part (negative
    // damage heals up to MAX_HP); raises onPlayerReduceHP every time.
    static void DoDirectDamage(float p_totalDamage);
    // The same arithmetic for a fall; raises onPlayerFall instead.
    static void DoFallDamage(float p_totalDamage);
    // Stores the count of coloured balls and raises onBaallsUpdated with it.
    static void OnBallsUpdate(int p_count);
    // The level being played, counted from 0: the replayed one, else currentLevel. It picks the
    // level scene, is shown plus 1 and is the number the analytics reports carry.
    static int levelInPlay() { return replayLevel >= 0 ? replayLevel : currentLevel; }
    // Plays `p_level` next: a replay when it lies below currentLevel, the saved level otherwise.
    static void ChooseLevel(int p_level);
    // A won level, saved with the money: the saved level goes past the level won when that was
    // the furthest one, and never goes down; a replay moves on to the next past level, and back to
    // the saved level once it gets there. A save that fails shows SaveFailedNotice.
    static void FinishLevel();

    // Takes `p_amount` from the saved money, for a purchase: false, changing nothing, when the
    // saved money falls short of it (or the amount is below 0); otherwise the money in play drops
    // by it too, both are saved at once and onMoneyUpdated tells the new money in play.
    static bool SpendMoney(int p_amount);

    // What the preferences file holds now, read afresh: the saved level (counted from 0) and
    // money. Other copies of the game may have saved since; a save that failed is not there.
    static int SavedLevel();
    static int SavedMoney();
    // Saves `p_level` (counted from 0) as the level reached, as though every level before it had
    // been won; the money stays. For starting a run at a given level.
    static void SaveLevelReached(int p_level);

    // Back to where the program starts, for the engine being made: no hit points, money, balls
    // or replay (the events are emptied by the same reset), and the saved values to come from
    // `p_engine`'s preferences.
    static void ResetForEngine(kiln::Engine& p_engine);

private:
    // PlayerData has no object to reach an engine through, so it keeps the engine it was last
    // reset for, whose preferences hold the saved values. nullptr (after one error line naming
    // `p_what`) once that engine is gone.
    static kiln::Engine* SaveEngine(const char* p_what);
    // The coin and obstacle listeners, linked and unlinked as one list.
    static const kiln::FunctionLinks& LevelEventLinks();
    static void OnCoinCollideWithPlayer(Collectible* p_collectible, int p_amount);
    static void ApplyDamage(float p_totalDamage);
    static void LoadData();
    static void SaveData();

    static inline std::weak_ptr<kiln::Engine* const> s_engine;
};
