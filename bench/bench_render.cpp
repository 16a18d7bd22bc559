// Rendering cost of a scene of coloured balls, offscreen: the CPU time the render system spends
// walking the scene and submitting the frame, with the draw calls it needed.
//
// Offscreen GL is Mesa's llvmpipe, a GPU emulated on the CPU: it shades every vertex inside the
// draw call, on the calling thread, which a hardware driver never does. The timed figure is
// therefore the engine's own share (traversal, culling, sorting, instance upload, GL state),
// that is the submission time less the time spent inside the draw calls. The emulated GPU's
// work is reported beside it: driver_ms inside the draw calls, gpu_ms waiting for the rest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "kiln/app/window.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "kiln/render/light.h"
#include "kiln/render/material.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/primitives.h"
#include "kiln/render/render_system.h"
#include "kiln/render/renderer.h"
#include "kiln/render/shader.h"

namespace {

using Clock = std::chrono::steady_clock;

// A ball pit: N small spheres in six colours under one light, seen from above and behind.
struct BallScene {
    explicit BallScene(int balls, kiln::Renderer* renderer) {
        system = &engine.addSystem(
            std::make_unique<kiln::RenderSystem>(engine, renderer, glm::ivec2(640, 360)));
        kiln::SceneObject& cam = engine.createObject("Camera");
        cam.node().setPosition({0, 9, -14});
        cam.node().lookAt({0, 0, 0});
        cam.addComponent<kiln::Camera>();
        kiln::SceneObject& sun = engine.createObject("Sun");
        sun.node().lookAt({0.4f, -1.0f, 0.5f});
        sun.addComponent<kiln::Light>();
        auto mesh = kiln::primitives::sphere(0.5f, 16, 10);
        std::vector<std::shared_ptr<kiln::Material>> colours;
        for (int i = 0; i < 6; ++i) {
            colours.push_back(std::make_shared<kiln::Material>(kiln::Shader::builtin("Lit")));
            colours.back()->setColor("_Color", {0.2f + 0.13f * i, 0.9f - 0.12f * i, 0.5f, 1.0f});
        }
        kiln::SceneObject& pit = engine.createObject("Pit");
        for (int i = 0; i < balls; ++i) {
            kiln::SceneObject& b = engine.createObject("Ball", &pit.node());
            b.node().setLocalPosition(
                {(i % 32) * 0.35f - 5.5f, 0.2f + (i / 1024) * 0.35f, (i / 32 % 32) * 0.35f - 5.5f});
            b.node().setLocalScale(glm::vec3(0.3f));
            auto& r = b.addComponent<kiln::MeshRenderer>();
            r.setMesh(mesh);
            r.setSharedMaterial(colours[static_cast<std::size_t>(i) % colours.size()]);
        }
    }

    kiln::Engine engine;
    kiln::RenderSystem* system = nullptr;
};

// One frame of the ball pit drawn through a context of `api`.
void drawBalls(benchmark::State& state, kiln::GlApi api) {
    kiln::log::setConsoleLevel(kiln::LogLevel::Warning);
    kiln::WindowSettings settings;
    settings.mode = kiln::WindowMode::Offscreen;
    settings.size = {640, 360};
    settings.api = api;
    auto window = kiln::Window::open(settings);
    if (!window) {
        state.SkipWithError("no offscreen GL context of the asked kind");
        return;
    }
    {
        kiln::Renderer renderer;
        BallScene scene(static_cast<int>(state.range(0)), &renderer);
        scene.system->render();  // uploads meshes and compiles shaders outside the timing
        renderer.finish();
        double gpuSeconds = 0.0;
        double driverSeconds = 0.0;
        double submitSeconds = 0.0;
        for (auto _ : state) {
            const auto start = Clock::now();
            scene.system->render();
            const auto submitted = Clock::now();
            renderer.finish();
            const auto drawn = Clock::now();
            const double submit = std::chrono::duration<double>(submitted - start).count();
            const double driver = renderer.stats().driverSeconds;
            state.SetIterationTime(submit - driver);
            submitSeconds += submit;
            driverSeconds += driver;
            gpuSeconds += std::chrono::duration<double>(drawn - submitted).count();
        }
        const kiln::RenderStats stats = scene.system->stats();
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
        state.counters["instances"] = stats.instances;  // both passes
        const auto perFrameMs = [](double seconds) {
            return benchmark::Counter(seconds * 1000.0, benchmark::Counter::kAvgIterations);
        };
        state.counters["submit_ms"] = perFrameMs(submitSeconds);
        state.counters["driver_ms"] = perFrameMs(driverSeconds);
        state.counters["gpu_ms"] = perFrameMs(gpuSeconds);
    }
    window.reset();
}
void BallsFrame(benchmark::State& state) {
    drawBalls(state, kiln::GlApi::Core33);
}
// The same through OpenGL ES 3.0, the phones' path: the same calls, so about the same figures.
void BallsFrameEs(benchmark::State& state) {
    drawBalls(state, kiln::GlApi::Es30);
}
// A fixed count: the timed share is small beside the emulated GPU, which would run for minutes.
BENCHMARK(BallsFrame)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BallsFrameEs)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same walk with no GL at all: what the scene traversal and culling cost by themselves.
void BallsFrameNoGl(benchmark::State& state) {
    BallScene scene(static_cast<int>(state.range(0)), nullptr);
    for (auto _ : state) scene.system->render();
    state.counters["items"] = static_cast<double>(scene.system->drawList().items().size());
}
BENCHMARK(BallsFrameNoGl)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
