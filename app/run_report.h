// RunReport: what one run of the game did, written as JSON for --report. It listens to the game's
// own events: a level's start (Level::onLevelLoaded), its result on the post-game screen
// (PostGameUIController::onResultShown), the continue that ends it (onClickedContinue) and the
// leaving of a level without a result (GameManager::onLeavingLevel); the application hands it
// each frame's processor time.
//
//   {"levels": [{"number": 1, "scene": "level01", "result": "won", "balls": 14, "money": 30,
//                "seconds": 41.5}, ...],
//    "levelsEnded": 1, "saved": {"level": 1, "money": 30}, "saveError": null,
//    "frames": 2600, "gameSeconds": 43.3,
//    "frameCpuMs": {"median": 1.2, "p99": 3.4, "worst": 9.8}}
//
// A level's number is the one the screen shows; its result is "won", "lost" or "unfinished"
// (left or stopped before a result); balls are the coloured balls carried when the result showed,
// money the coins collected in the level, seconds the game time from its start to the result (for
// an unfinished level: to when it was left or the run stopped). The
// saved level (counted from 0) and money are what the preferences file holds at the end;
// saveError says why the run's last save failed (null when everything was saved). Everything
// but frameCpuMs is the same for two runs of the same game with the same input. The frame times
// take a fixed amount of memory however long the run (FrameTimes).
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/frame_times.h"

namespace kiln {
class Engine;
class SceneNode;
template <class Listener>
class ListenerLinks;
}  // namespace kiln

class RunReport {
public:
    // Listens to the game from now on; `engine` must outlive the report.
    explicit RunReport(const kiln::Engine& engine);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    void addFrameTime(double cpuSeconds) { frameTimes_.add(cpuSeconds); }
    // The run ends with changes the preferences could not save, for this reason.
    void setSaveError(std::string error) { saveError_ = std::move(error); }
    // Levels whose result the player has continued from.
    int levelsEnded() const { return levelsEnded_; }

    nlohmann::json toJson() const;
    // False, with `error` naming the file, when it cannot be written.
    bool write(const std::filesystem::path& file, std::string& error) const;

private:
    struct LevelResult {
        int number = 0;
        std::string scene;
        std::string result = "unfinished";
        int balls = 0;
        int money = 0;
        double startTime = 0.0;
        double seconds = 0.0;
    };

    void OnLevelLoaded(kiln::SceneNode& p_start);
    void OnResultShown(bool p_won);
    void OnClickedContinue(bool p_won);
    void OnLeavingLevel();
    // The level's balls, money and seconds as they are now.
    void takeStock(LevelResult& level) const;
    LevelResult& levelInPlay();
    // The game events above, linked for the report's lifetime.
    static const kiln::ListenerLinks<RunReport>& gameEvents();

    const kiln::Engine& engine_;
    std::vector<LevelResult> levels_;
    int levelsEnded_ = 0;
    FrameTimes frameTimes_;
    std::string saveError_;
};
