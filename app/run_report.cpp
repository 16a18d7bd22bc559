/*
 * Listens to the game's events and builds one record per level, then writes them with the run's
 * totals as JSON. A record opens when a level loads and gets its numbers when the result is shown,
 * when the level is left or, failing both, when the report is made. Those numbers are read from
 * the player data shared by the whole game, so they have to be taken while they still belong to
 * that level. The report must exist before the first scene loads, or that level's start goes
 * unheard.
 */
#include "app/run_report.h"

#include <cmath>
#include <fstream>

#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/level/level.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "kiln/core/engine.h"
#include "kiln/core/subscriptions.h"

namespace {

// Microseconds are as fine as a frame's time is worth telling.
double milliseconds(double seconds) {
    // Rounded to whole microseconds first, then scaled: 0.0166667 s becomes 16667 and then 16.667.
    return std::round(seconds * 1e6) / 1e3;
}

}  // namespace

const kiln::ListenerLinks<RunReport>& RunReport::gameEvents() {
    static const kiln::ListenerLinks<RunReport> links{
        {Level::onLevelLoaded, &RunReport::OnLevelLoaded},
        {Vantorel::PostGameUIController::onResultShown, &RunReport::OnResultShown},
        {Vantorel::PostGameUIController::onClickedContinue, &RunReport::OnClickedContinue},
        {GameManager::onLeavingLevel, &RunReport::OnLeavingLevel},
    };
    return links;
}

RunReport::RunReport(const kiln::Engine& engine) : engine_(engine) {
    gameEvents().link(*this);
}

RunReport::~RunReport() {
    // The events outlive this object, so they must not keep calling it.
    gameEvents().unlink(*this);
}

void RunReport::OnLevelLoaded(kiln::SceneNode&) {
    LevelResult level;
    // The player data counts levels from zero, the report from one.
    level.number = PlayerData::levelInPlay() + 1;
    if (const GameManager* manager = engine_.findObjectOfType<GameManager>()) {
        level.scene = manager->currentSceneName();
    }
    level.startTime = engine_.time().time;
    levels_.push_back(std::move(level));
}

RunReport::LevelResult& RunReport::levelInPlay() {
    // A scene played by itself (--scene) has no level start to hear; it starts with the run.
    if (levels_.empty()) {
        LevelResult level;
        level.number = PlayerData::levelInPlay() + 1;
        levels_.push_back(std::move(level));
    }
    return levels_.back();
}

// Overwrites the numbers with the current ones, so a later call replaces an earlier one.
void RunReport::takeStock(LevelResult& level) const {
    level.balls = PlayerData::currentBalls;
    level.money = PlayerData::moneyCollectedPerLevel;
    level.seconds = engine_.time().time - level.startTime;
}

void RunReport::OnResultShown(bool p_won) {
    LevelResult& level = levelInPlay();
    level.result = p_won ? "won" : "lost";
    takeStock(level);
}

// A level left before its result (a restart, a choice from the level select) ends unfinished.
void RunReport::OnLeavingLevel() {
    // A level whose result was already shown keeps the numbers taken then.
    if (!levels_.empty() && levels_.back().result == "unfinished") takeStock(levels_.back());
}

void RunReport::OnClickedContinue(bool) {
    // Counted at the click, not at the result: a level that was restarted has a record but adds
    // nothing here.
    ++levelsEnded_;
}

nlohmann::json RunReport::toJson() const {
    // Works on a copy, so asking for the report leaves the level in play open and its record
    // unchanged.
    std::vector<LevelResult> played = levels_;
    // The level in play when the run stopped, as far as it got.
    if (!played.empty() && played.back().result == "unfinished") takeStock(played.back());
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelResult& level : played) {
        levels.push_back({{"number", level.number},
                          {"scene", level.scene},
                          {"result", level.result},
                          {"balls", level.balls},
                          {"money", level.money},
                          {"seconds", level.seconds}});
    }
    return {
        {"levels", std::move(levels)},
        {"levelsEnded", levelsEnded_},
        {"saved", {{"level", PlayerData::SavedLevel()}, {"money", PlayerData::SavedMoney()}}},
        {"saveError", saveError_.empty() ? nlohmann::json() : nlohmann::json(saveError_)},
        {"frames", engine_.time().frameCount},
        {"gameSeconds", engine_.time().time},
        {"frameCpuMs",
         {{"median", milliseconds(frameTimes_.rank(0.5))},
          {"p99", milliseconds(frameTimes_.rank(0.99))},
          {"worst", milliseconds(frameTimes_.worst())}}},
    };
}

bool RunReport::write(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << toJson().dump(2) << "\n";
    // Closed before the check, because buffered text may fail to reach the disk only now. A file
    // that never opened fails the same check.
    out.close();
    if (out) return true;
    error = file.string() + ": the run report could not be written";
    return false;
}
