#include "game/core/player_data.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/level/coin.h"
#include "game/level/obstacle.h"
#include "kiln/core/engine.h"
#include "kiln/core/log.h"

namespace {
constexpr const char* kMoneyKey = "currentMoney";
constexpr const char* kLevelKey = "currentLevel";
// Far beyond any level count, far below INT_MAX.
constexpr int kMaxLevel = 1'000'000;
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

void PlayerData::RegisterEventListeners() {
    Collectible::onCollideWithPlayer.add(&PlayerData::OnCoinCollideWithPlayer);
    Obstacle::onHitPlayer.add(&PlayerData::DoDirectDamage);
}

void PlayerData::UnregisterEventListeners() {
    Collectible::onCollideWithPlayer.remove(&PlayerData::OnCoinCollideWithPlayer);
    Obstacle::onHitPlayer.remove(&PlayerData::DoDirectDamage);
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
    kiln::log::error("HP Before: damage: " + std::to_string(currentHP));
    // Only whole points count, dropped toward zero. The arithmetic is done in double so that a
    // damage too large for an int cannot overflow; a damage that is not a number changes nothing.
    const double whole = std::isnan(p_totalDamage) ? 0.0 : std::trunc(double(p_totalDamage));
    currentHP = static_cast<int>(std::clamp(double(currentHP) - whole, 0.0, double(MAX_HP)));
    kiln::log::error("HP After: damage: " + std::to_string(currentHP));
}

void PlayerData::OnBallsUpdate(int p_count) {
    currentBalls = p_count;
    onBaallsUpdated.raise(p_count);
}

void PlayerData::FinishLevel() {
    ++currentLevel;
    SaveData();
}

void PlayerData::OnCoinCollideWithPlayer(Collectible* p_collectible, int p_amount) {
    if (dynamic_cast<Coin*>(p_collectible) == nullptr) return;
    currentMoney += p_amount;
    moneyCollectedPerLevel += p_amount;
    onMoneyUpdated.raise(currentMoney);
}

void PlayerData::LoadData() {
    const kiln::Preferences& preferences = kiln::preferences();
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

void PlayerData::SaveData() {
    kiln::Preferences& preferences = kiln::preferences();
    preferences.setInt(kMoneyKey, currentMoney);
    preferences.setInt(kLevelKey, currentLevel);
    // The engine writes preferences only when asked; a won level is the game's save point, so
    // the progress reaches the file now rather than being lost if the program stops.
    preferences.save();
}
