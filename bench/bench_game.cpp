// Frame cost of the first level while its glass ball rolls with coloured balls inside: the CPU
// time of one whole frame, logic, physics and the frame's bookkeeping, with nothing drawn.
//
//   GateSpawn/N   a gate across the road adds N balls; the new balls come one per frame, so the
//                 spawn lasts N frames, and each of them is timed.
//   Rolling/N     the same N balls already inside and settled; two seconds of rolling are timed.
//                 Rolling/full fills the glass ball to the capacity its template gives.
//   TopSpeed/full as Rolling/full, with the glass ball driven down the road at its velocity limit
//                 (the template's, on the forward component) all the while.
//   Release/N     the glass ball with N balls breaks open as at the finish, and two seconds are
//                 timed from the release on: the N balls rolling free down the road, each one's
//                 motion swept by continuous collision.
//
// Each reports the worst and the median frame, in milliseconds, as counters (worst_ms,
// median_ms); the benchmark's own time is the median. Frames run deterministically (1/60 s of
// game time each), so every case does the same work on every machine, and a frame is the main
// thread's own CPU time, so other programs sharing the machine do not count.
//
// --drawn draws the frames offscreen too. Offscreen GL is Mesa's llvmpipe, which shades vertices
// inside the draw calls on the calling thread and makes the frame wait for its rasterising
// threads wherever a pass needs the last one's pixels; a hardware driver only queues them. So
// there a frame is wall time less the time inside the draw calls, reported beside it as
// driver_ms (median), and the emulated GPU finishes each frame outside the timing; what is left
// still holds the waits, which grow with the balls drawn and with the machine's load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/scratch_data_folder.h"
#include "game/ball/colorful_ball.h"
#include "game/ball/inside_ball_handler.h"
#include "game/ball/orbel_controller.h"
#include "game/game_types.h"
#include "game/level/finish_line.h"
#include "game/level/gate.h"
#include "game/level/level.h"
#include "kiln/anim/anim_types.h"
#include "kiln/app/application.h"
#include "kiln/assets/project_settings.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/object_template.h"
#include "kiln/input/scripted_input.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/render/render_system.h"
#include "kiln/render/renderer.h"
#include "kiln/ui/ui_types.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr glm::ivec2 kScreen{540, 960};
// The argument that stands for the glass ball's capacity.
constexpr int kFull = -1;

struct FrameTimes {
    std::vector<double> cpu;     // seconds, draw calls left out
    std::vector<double> driver;  // seconds inside the draw calls
};

// Set by --drawn.
bool gDrawn = false;

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The game from its main scene to the first level's ball rolling down the road.
class LevelRun {
public:
    LevelRun() {
        kiln::log::setConsoleLevel(kiln::LogLevel::Warning);
        kiln::ui::registerTypes();
        kiln::registerRenderTypes();
        kiln::registerAnimTypes();
        registerGameTypes();
        kiln::EngineConfig config;
        config.assetsRoot = ORBEL_ASSETS_DIR;
        config.deterministic = true;
        config.preferencesFile = data_.path() / "preferences.json";
        engine_ = std::make_unique<kiln::Engine>(config);
        kiln::AppSettings settings;
        // Frames only: the music of the main scene stays off the speakers.
        settings.audio = kiln::AudioOutput::Silent;
        settings.haptics = kiln::HapticsOutput::Silent;
        settings.mode = gDrawn ? kiln::AppMode::Offscreen : kiln::AppMode::NoGraphics;
        settings.size = kScreen;
        settings.vsync = false;
        app_ = std::make_unique<kiln::Application>(settings);
        app_->attach(*engine_);
        script_ = std::make_unique<kiln::ScriptedInput>(engine_->input());
        engine_->setInputPump([this](kiln::Input&, std::uint64_t frame) { script_->feed(frame); });
    }
    ~LevelRun() {
        app_.reset();
        engine_.reset();
    }

    // False, with the reason, when the game cannot be brought to the rolling ball.
    bool start(std::string& why) {
        if (gDrawn && !app_->renderer()) return fail(why, "no offscreen GL context");
        if (!engine_->loadProjectSettings() || !engine_->loadScene(engine_->project().mainScene)) {
            return fail(why, "the main scene does not load");
        }
        // The first level loads beside the main scene and fades in; its ball waits at the start.
        Level* level = nullptr;
        for (int frame = 0; frame < 20 * 60 && !(ball_ && level); ++frame) {
            timedFrame();
            ball_ = engine_->findObjectOfType<OrbelController>();
            level = engine_->findObjectOfType<Level>();
        }
        if (!ball_ || !level) return fail(why, "the first level has no ball");
        run(60);
        // Only the bench's own gate changes the count.
        if (kiln::SceneNode* own = level->node().find("Gates and Pickups")) {
            own->object().setActive(false);
        }
        const std::uint64_t now = engine_->time().frameCount;
        const glm::vec2 screen(engine_->input().screenSize());
        script_->tap(now + 1, screen * glm::vec2(0.5f, 0.45f));
        script_->drag(now + 10, screen * glm::vec2(0.5f, 0.3f), screen * glm::vec2(0.5f, 0.5f), 10);
        run(30);
        return true;
    }

    // A gate that adds `count` balls, across the road `ahead` metres in front of the ball.
    bool placeGate(int count, float ahead, std::string& why) {
        const kiln::ObjectTemplate* stored = engine_->loadTemplate("templates/level/gate.json");
        if (!stored) return fail(why, "no gate template");
        const glm::vec3 where = ball_->node().position() + ahead * roadAhead() - glm::vec3(0, 1, 0);
        kiln::SceneObject& gate =
            engine_->instantiate(stored->root(), where, glm::quat(1, 0, 0, 0));
        Gate* component = gate.getComponent<Gate>();
        component->gateOperation = Gate::GATE_OPERATION::ADD;
        component->operationFactor = static_cast<float>(count);
        return true;
    }

    // Runs until the ball holds `count` balls (at most `limit` frames), timing the frames from
    // the one in which the gate is entered on; false when the count was not reached.
    bool timeUntilBalls(int count, int limit, FrameTimes& times) {
        entered_ = false;
        Gate::onEnterGates.add(this, &LevelRun::OnEnterGates);
        for (int frame = 0; frame < limit && ball_->BallCount() < count; ++frame) {
            const bool timed = entered_;
            const auto [cpu, driver] = timedFrame();
            if (timed || entered_) {
                times.cpu.push_back(cpu);
                times.driver.push_back(driver);
            }
        }
        Gate::onEnterGates.remove(this, &LevelRun::OnEnterGates);
        return ball_->BallCount() >= count;
    }

    void timeFrames(int frames, FrameTimes& times) {
        for (int frame = 0; frame < frames; ++frame) {
            const auto [cpu, driver] = timedFrame();
            times.cpu.push_back(cpu);
            times.driver.push_back(driver);
        }
    }

    void run(int frames) {
        for (; frames > 0; --frames) timedFrame();
    }

    // Breaks the glass ball open where it is, as the finish line does, and runs until its balls
    // are released and rolling.
    void breakOpenAndRelease() {
        ball_->BreakOuterBallForWin(ball_->node().position());
        ball_->StopRigidbody();
        FinishLine::onReachedFinishLine.raise();
        run(75);  // the release comes a second after the break
    }

    int balls() const { return ball_->BallCount(); }
    // Coloured balls moving faster than a walk.
    int ballsRolling() const {
        int rolling = 0;
        for (const ColorfulBall* ball : engine_->findObjectsOfType<ColorfulBall>()) {
            const auto* body = ball->gameObject().getComponent<kiln::Rigidbody>();
            if (body && glm::length(body->velocity()) > 1.0f) ++rolling;
        }
        return rolling;
    }
    int capacity() const { return ball_->insideBallHandler->capacity; }
    // Flat out: before every frame the ball is sent down the road at its velocity limit, keeping
    // its vertical speed, and the velocity rule holds it there.
    void setFlatOut(bool on) { flatOut_ = on; }
    float ballSpeed() const { return glm::length(ball_->RigidBody().velocity()); }

private:
    static bool fail(std::string& why, const char* reason) {
        why = reason;
        return false;
    }
    void OnEnterGates(Gate::GATE_OPERATION, float) { entered_ = true; }
    glm::vec3 roadAhead() const {
        const kiln::SceneNode& at = ball_->node();
        glm::vec3 forward = at.parent() ? at.parent()->forward() : glm::vec3(0, 0, 1);
        forward.y = 0.0f;
        return glm::normalize(forward);
    }
    void driveFlatOut() {
        kiln::Rigidbody& body = ball_->RigidBody();
        const glm::vec3 velocity = roadAhead() * ball_->velocityLimit;
        body.setVelocity({velocity.x, body.velocity().y, velocity.z});
    }

    // One frame: the engine's frame, on the thread's own clock; drawn, its wall time less the
    // time inside the draw calls, and then the emulated GPU finishes, untimed.
    std::pair<double, double> timedFrame() {
        if (flatOut_) driveFlatOut();
        const auto start = Clock::now();
        const double startCpu = threadSeconds();
        engine_->frame();
        if (!gDrawn) return {threadSeconds() - startCpu, 0.0};
        const double whole = std::chrono::duration<double>(Clock::now() - start).count();
        kiln::Renderer& renderer = *app_->renderer();
        const double driver = renderer.stats().driverSeconds;
        renderer.endFrame();
        renderer.finish();
        return {whole - driver, driver};
    }

    ScratchDataFolder data_{"bench-game"};
    std::unique_ptr<kiln::Engine> engine_;
    std::unique_ptr<kiln::Application> app_;
    std::unique_ptr<kiln::ScriptedInput> script_;
    OrbelController* ball_ = nullptr;
    bool entered_ = false;
    bool flatOut_ = false;
};

void report(benchmark::State& state, const FrameTimes& times, const LevelRun& level) {
    const double worst = *std::max_element(times.cpu.begin(), times.cpu.end());
    const double middle = median(times.cpu);
    state.SetIterationTime(middle);
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["median_ms"] = middle * 1000.0;
    state.counters["driver_ms"] = median(times.driver) * 1000.0;
    state.counters["frames"] = static_cast<double>(times.cpu.size());
    state.counters["balls"] = level.balls();
    state.counters["ball_speed"] = level.ballSpeed();
}

// The balls are made while the benchmark's own timer runs; its figure is the median frame.
void GateSpawn(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        LevelRun level;
        std::string why;
        if (!level.start(why) || !level.placeGate(count, 3.0f, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        FrameTimes times;
        if (!level.timeUntilBalls(count, count + 10 * 60, times) || times.cpu.empty()) {
            state.SkipWithError("the gate did not fill the ball");
            return;
        }
        report(state, times, level);
    }
}

// Brings the first level to its ball rolling with `wanted` balls inside (kFull: its capacity);
// false, with the benchmark skipped for the reason, when it cannot.
bool fillTheBall(benchmark::State& state, LevelRun& level, int wanted) {
    std::string why;
    if (!level.start(why)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    const int count = wanted == kFull ? level.capacity() : wanted;
    if (!level.placeGate(count, 3.0f, why)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    FrameTimes filling;
    if (!level.timeUntilBalls(count, count + 10 * 60, filling)) {
        state.SkipWithError("the gate did not fill the ball");
        return false;
    }
    return true;
}

// Fills the ball, lets the balls settle and times two seconds, with the ball kept at its
// velocity limit down the road when `topSpeed` is set.
void rollWith(benchmark::State& state, int wanted, bool topSpeed) {
    for (auto _ : state) {
        LevelRun level;
        if (!fillTheBall(state, level, wanted)) return;
        level.setFlatOut(topSpeed);
        level.run(60);  // the new balls settle
        FrameTimes times;
        level.timeFrames(120, times);
        report(state, times, level);
    }
}

void Rolling(benchmark::State& state) {
    rollWith(state, static_cast<int>(state.range(0)), false);
}

void Release(benchmark::State& state) {
    for (auto _ : state) {
        LevelRun level;
        if (!fillTheBall(state, level, static_cast<int>(state.range(0)))) return;
        level.run(60);
        level.breakOpenAndRelease();
        FrameTimes times;
        level.timeFrames(120, times);
        report(state, times, level);
        state.counters["rolling"] = level.ballsRolling();
    }
}

BENCHMARK(GateSpawn)->Arg(100)->Arg(400)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(Rolling)->Arg(100)->Arg(400)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(Release)->Arg(100)->Arg(400)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Our own flag first; Google Benchmark refuses the ones it does not know.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--drawn") == 0) {
            gDrawn = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    for (auto [name, topSpeed] : {std::pair{"Rolling/full", false}, {"TopSpeed/full", true}}) {
        benchmark::RegisterBenchmark(
            name, [topSpeed](benchmark::State& state) { rollWith(state, kFull, topSpeed); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
