// What the autopilot costs, on the game's own main scene and first level with no rendering,
// every frame 1/60 s of game time:
//
//   LookAndPlan    one look at the road ahead and the route across it, a few seconds into the
//                  level with the track's elements in sight (the autopilot does this every
//                  eighth frame).
//   AutoplayLevel  the first level played from the start tap to the post-game button; counters
//                  game_s (seconds of play) and game_s_per_wall_s (how much faster than real
//                  time the run goes, autopilot included).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/all_types.h"
#include "app/autopilot/autopilot.h"
#include "app/autopilot/road_view.h"
#include "app/autopilot/route_planner.h"
#include "bench/scratch_data_folder.h"
#include "game/ball/orbel_controller.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "game/ui/post_game/post_game_ui_controller.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"

namespace {

struct Run {
    int started = 0;
    int continued = 0;
    double startedAt = 0.0;
    double endedAt = 0.0;
    const kiln::Engine* engine = nullptr;  // whose game time the seconds are
    void OnGameStarted() {
        ++started;
        startedAt = engine->time().time;
    }
    void OnContinue(bool) {
        ++continued;
        endedAt = engine->time().time;
    }
};

// A fresh save and a fresh engine on the main scene with the autopilot playing.
struct Game {
    explicit Game(const ScratchDataFolder& data) {
        kiln::EngineConfig config;
        config.assetsRoot = ORBEL_ASSETS_DIR;
        config.deterministic = true;
        config.preferencesFile = data.path() / "preferences.json";
        std::filesystem::remove(config.preferencesFile);
        engine = std::make_unique<kiln::Engine>(config);
        engine->loadProjectSettings();
        engine->input().setScreenSize({1080, 1920});
        pilot = std::make_unique<Autopilot>(*engine);
        engine->setInputPump(
            [this](kiln::Input& input, std::uint64_t frame) { pilot->pump(input, frame); });
        run.engine = engine.get();
        Vantorel::MainMenuUIController::onGameStarted.add(&run, &Run::OnGameStarted);
        Vantorel::PostGameUIController::onClickedContinue.add(&run, &Run::OnContinue);
        engine->loadScene("main");
    }
    ~Game() {
        Vantorel::MainMenuUIController::onGameStarted.remove(&run, &Run::OnGameStarted);
        Vantorel::PostGameUIController::onClickedContinue.remove(&run, &Run::OnContinue);
    }
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<Autopilot> pilot;
    Run run;
};

void LookAndPlan(benchmark::State& state) {
    ScratchDataFolder data{"bench-autopilot"};
    Game game(data);
    while (game.run.started == 0 && game.engine->time().time < 20.0) game.engine->frame();
    game.engine->runFor(4.0f);
    OrbelController* ball = game.engine->findObjectOfType<OrbelController>();
    if (!ball) {
        state.SkipWithError("the level did not start");
        return;
    }
    autopilot::RoadView view;
    for (auto _ : state) {
        view.look(*game.engine, *ball);
        benchmark::DoNotOptimize(
            autopilot::planRoute(view.grid(), autopilot::RoadView::kMiddleCol, 1, 0.3f));
    }
}
BENCHMARK(LookAndPlan)->Unit(benchmark::kMicrosecond);

void AutoplayLevel(benchmark::State& state) {
    ScratchDataFolder data{"bench-autopilot"};
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        Game game(data);
        const auto began = std::chrono::steady_clock::now();
        while (game.run.continued == 0 && game.engine->time().time < 180.0) game.engine->frame();
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (game.run.continued == 0) {
            state.SkipWithError("the level did not end");
            return;
        }
        gameSeconds += game.engine->time().time;
        state.counters["game_s"] = game.run.endedAt - game.run.startedAt;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(AutoplayLevel)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    registerAllTypes();
    kiln::log::setConsoleEnabled(false);  // the game logs its progress at the error level
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
