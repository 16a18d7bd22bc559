#include "game/core/player_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/level/coin.h"
#include "game/level/obstacle.h"
#include "game/ui/save_failed/save_failed_notice.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/subscriptions.h"

namespace {
constexpr const char* kMoneyKey = "currentMoney";
constexpr const char* kLevelKey = "currentLevel";
// Far beyond any level count, far below INT_MAX.
constexpr int kMaxLevel = 1'000'000;

// The preferences, ready for a save of the progress. Two copies of the game may share the
// file: a save keeps the further level either copy reached and adds up the money each collected.
kiln::Preferences& progressPreferences(kiln::Engine& engine) {
    kiln::Preferences& preferences = engine.preferences();
    preferences.setMerge(kLevelKey, kiln::Preferences::Merge::Greatest);
    preferences.setMerge(kMoneyKey, kiln::Preferences::Merge::AddChanges);
    return preferences;
}
}  // namespace

void PlayerData::Initialize(bool p_dontSubsEvent) {
    moneyCollectedPerLevel = 0;
    currentHP = MAX_HP;
    currentBalls = 0;
    LoadData();
    if (!p_dontSubsEvent) RegisterEventListeners();
}

void PlayerData::Uninitialize() {
    UnregisterEventListeners();
}

// What the player's state hears of the level: coins taken and hits taken.
const kiln::FunctionLinks& PlayerData::LevelEventLinks() {
    static const kiln::FunctionLinks links{
        {Collectible::onCollideWithPlayer, &PlayerData::OnCoinCollideWithPlayer},
        {Obstacle::onHitPlayer, &PlayerData::DoDirectDamage},
    };
    return links;
}

void PlayerData::RegisterEventListeners() {
    LevelEventLinks().link();
}

void PlayerData::UnregisterEventListeners() {
    LevelEventLinks().unlink();
}

void PlayerData::DoDirectDamage(float p_totalDamage) {
    ApplyDamage(p_totalDamage);
    onPlayerReduceHP.raise(currentHP);
}

void PlayerData::DoFallDamage(float p_totalDamage) {
    ApplyDamage(p_totalDamage);
    onPlayerFall.raise();
}

void PlayerData::ApplyDamage(float p_totalDamage) {
    kiln::log::progress(kiln::LogLevel::Error, "HP Before: damage: " + std::to_string(currentHP));
    // Only whole points count, dropped toward zero. The arithmetic is done in double so that a
    // damage too large for an int cannot overflow; a damage that is not a number changes nothing.
    const double whole = std::isnan(p_totalDamage) ? 0.0 : std::trunc(double(p_totalDamage));
    currentHP = static_cast<int>(std::clamp(double(currentHP) - whole, 0.0, double(MAX_HP)));
    kiln::log::progress(kiln::LogLevel::Error, "HP After: damage: " + std::to_string(currentHP));
}

void PlayerData::OnBallsUpdate(int p_count) {
    currentBalls = p_count;
    onBaallsUpdated.raise(p_count);
}

void PlayerData::ChooseLevel(int p_level) {
    replayLevel = p_level >= 0 && p_level < currentLevel ? p_level : -1;
}

void PlayerData::FinishLevel() {
    // A damaged saved level at the top of the range stays there rather than wrapping around.
    const int next =
        levelInPlay() == std::numeric_limits<int>::max() ? levelInPlay() : levelInPlay() + 1;
    currentLevel = std::max(currentLevel, next);
    ChooseLevel(next);
    SaveData();
}

void PlayerData::OnCoinCollideWithPlayer(Collectible* p_collectible, int p_amount) {
    if (dynamic_cast<Coin*>(p_collectible) == nullptr) return;
    currentMoney += p_amount;
    moneyCollectedPerLevel += p_amount;
    onMoneyUpdated.raise(currentMoney);
}

void PlayerData::ResetForEngine(kiln::Engine& p_engine) {
    currentMoney = 0;
    moneyCollectedPerLevel = 0;
    currentLevel = 0;
    replayLevel = -1;
    currentHP = 0;
    currentBalls = 0;
    s_engine = p_engine.handle();
}

kiln::Engine* PlayerData::SaveEngine(const char* p_what) {
    if (const std::shared_ptr<kiln::Engine* const> engine = s_engine.lock()) return *engine;
    kiln::log::error(std::string("PlayerData: no engine to ") + p_what +
                     " the saved level and money with");
    return nullptr;
}

void PlayerData::LoadData() {
    kiln::Engine* engine = SaveEngine("load");
    if (!engine) return;
    const kiln::Preferences& preferences = engine->preferences();
    currentMoney = preferences.getInt(kMoneyKey, 0);
    currentLevel = preferences.getInt(kLevelKey, 0);
    // A damaged or edited save: below zero there is no level, and near the limit the next win
    // would overflow the level number.
    const int clamped = std::clamp(currentLevel, 0, kMaxLevel);
    if (clamped != currentLevel) {
        kiln::log::warning("the saved level " + std::to_string(currentLevel) + " in " +
                           preferences.file().string() + " is out of range; using " +
                           std::to_string(clamped));
        currentLevel = clamped;
    }
}

int PlayerData::SavedLevel() {
    kiln::Engine* engine = SaveEngine("read");
    return engine ? engine->preferences().storedInt(kLevelKey, 0) : 0;
}

int PlayerData::SavedMoney() {
    kiln::Engine* engine = SaveEngine("read");
    return engine ? engine->preferences().storedInt(kMoneyKey, 0) : 0;
}

bool PlayerData::SpendMoney(int p_amount) {
    if (p_amount < 0 || SavedMoney() < p_amount) return false;
    kiln::Engine* engine = SaveEngine("spend");
    if (!engine) return false;
    // A change of the money, as a win's is: merged with what another copy of the game saved.
    kiln::Preferences& preferences = progressPreferences(*engine);
    preferences.setInt(kMoneyKey, preferences.getInt(kMoneyKey, 0) - p_amount);
    if (!preferences.save()) SaveFailedNotice::Show(*engine);
    // The coins of a level in play stay in play: only what was spent goes.
    currentMoney -= p_amount;
    onMoneyUpdated.raise(currentMoney);
    return true;
}

void PlayerData::SaveLevelReached(int p_level) {
    kiln::Engine* engine = SaveEngine("save");
    if (!engine) return;
    kiln::Preferences& preferences = progressPreferences(*engine);
    preferences.setInt(kLevelKey, std::clamp(p_level, 0, kMaxLevel));
    preferences.save();
}

void PlayerData::SaveData() {
    kiln::Engine* engine = SaveEngine("save");
    if (!engine) return;
    kiln::Preferences& preferences = progressPreferences(*engine);
    preferences.setInt(kMoneyKey, currentMoney);
    preferences.setInt(kLevelKey, currentLevel);
    // The engine writes preferences only when asked; a won level is the game's save point, so
    // the progress reaches the file now rather than being lost if the program stops. A save that
    // fails keeps it in memory for the next one and tells the player.
    if (!preferences.save()) SaveFailedNotice::Show(*engine);
}
