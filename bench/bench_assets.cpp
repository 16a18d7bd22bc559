// Reading the game's assets: the first level's scene file read and parsed from the folder and
// from a pack image in memory, packing the whole folder, and the full --check-assets pass.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "app/all_types.h"
#include "app/check_assets.h"
#include "kiln/assets/asset_pack.h"
#include "kiln/assets/asset_reader.h"

namespace {

// Packing happens here, before a caller's timed loop starts, and the image is moved into the
// reader instead of being written to disk.
kiln::AssetReader packedAssets() {
    std::string error;
    auto image = kiln::packFolder(ORBEL_ASSETS_DIR, error);
    return *kiln::AssetReader::fromPackImage(std::move(*image), "bench.pack", error);
}

// The caller builds the reader, so its set-up stays out of the timing; each iteration reads and
// parses the scene again.
void readLevel(benchmark::State& state, const kiln::AssetReader& assets) {
    std::string error;
    for (auto _ : state) {
        auto json = assets.readJson("scenes/level01.json", error);
        // Keeps the compiler from discarding a result nothing else uses.
        benchmark::DoNotOptimize(json);
    }
}

void BM_ReadLevelFromFolder(benchmark::State& state) {
    readLevel(state, kiln::AssetReader(ORBEL_ASSETS_DIR));
}
BENCHMARK(BM_ReadLevelFromFolder);

void BM_ReadLevelFromPack(benchmark::State& state) {
    readLevel(state, packedAssets());
}
BENCHMARK(BM_ReadLevelFromPack);

void BM_PackTheAssetsFolder(benchmark::State& state) {
    std::string error;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto image = kiln::packFolder(ORBEL_ASSETS_DIR, error);
        // A failed pack counts as 0 bytes; the counter below shows the last iteration's size, not
        // a sum.
        bytes = image ? image->size() : 0;
        benchmark::DoNotOptimize(image);
    }
    state.counters["pack_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PackTheAssetsFolder)->Unit(benchmark::kMillisecond);

// Types are registered and the reader made once, before the loop, so only the checkAssets passes
// are timed.
void BM_CheckAssets(benchmark::State& state) {
    registerAllTypes();
    const kiln::AssetReader assets(ORBEL_ASSETS_DIR);
    std::size_t problems = 0;
    for (auto _ : state) problems = checkAssets(assets).problems.size();
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(BM_CheckAssets)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs the benchmarks that the BENCHMARK lines registered during static
// initialisation.
BENCHMARK_MAIN();
