// What the recycler saves over making effects anew: one hand-out and take-back of the coin
// burst through the recycler (Recycler) against one copy of the same template made and
// destroyed (CreateDestroy). Both report items_per_second in one run; the ratio of the two is
// the figure to watch.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "game/game_types.h"
#include "game/pools/game_object_recycler.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/object_template.h"
#include "kiln/render/render_system.h"
#include "kiln/ui/ui_types.h"

namespace {

constexpr const char* kEffect = "templates/fx/coin_burst.json";

// An engine on the game's assets with the coin burst loaded and a recycler in the scene.
struct EffectBench {
    EffectBench() : engine(kiln::EngineConfig(ORBEL_ASSETS_DIR)) {
        kiln::log::setConsoleLevel(kiln::LogLevel::Warning);
        kiln::registerRenderTypes();
        kiln::ui::registerTypes();
        registerGameTypes();
        effect = engine.loadTemplate(kEffect);
        if (!effect) std::abort();
        recycler = &engine.createObject("Recycler").addComponent<Vantorel::GameObjectRecycler>();
    }

    kiln::Engine engine;
    const kiln::ObjectTemplate* effect = nullptr;
    Vantorel::GameObjectRecycler* recycler = nullptr;
};

void Recycler(benchmark::State& state) {
    EffectBench bench;
    const kiln::SceneObject& prefab = bench.effect->root();
    bench.recycler->Acquire(bench.recycler->Release(prefab));  // warm: one idle instance
    for (auto _ : state) {
        kiln::SceneObject& shown = bench.recycler->Release(prefab);
        bench.recycler->Acquire(shown);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Recycler);

void CreateDestroy(benchmark::State& state) {
    EffectBench bench;
    const kiln::SceneObject& prefab = bench.effect->root();
    std::int64_t sinceFrame = 0;
    for (auto _ : state) {
        kiln::SceneObject& shown = bench.engine.instantiate(prefab);
        bench.engine.DestroyImmediate(shown);
        // The engine frees destroyed objects at the end of a frame, as it does in play.
        if (++sinceFrame == 1000) {
            state.PauseTiming();
            bench.engine.frame();
            sinceFrame = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CreateDestroy);

}  // namespace

BENCHMARK_MAIN();
