// One frame of the heaviest shipped stage as a player meets it, freshly loaded with its first
// fist in flight: the whole frame (game logic, physics, building the draw list and
// rasterising it in software) and the same without the rasterising.
#include "GameBench.h"

#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

namespace {

// Every timed frame belongs to the first flight of a freshly loaded stage: when the fist is
// back, the stage is loaded anew (untimed) and launched again, so neither the debris of earlier
// flights nor anything earlier runs of the benchmark left behind weighs on the figure.
void RunFrames(benchmark::State& state, bool rasterise) {
    if (!gamebench::Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    const int stageNo = gamebench::HeaviestStage();
    if (!gamebench::FreshFlight(stageNo)) {
        state.SkipWithError("no fist in flight after a fresh load");
        return;
    }
    long flights = 1;
    for (auto _ : state) {
        if (!gamebench::FistInFlight()) {
            state.PauseTiming();
            if (!gamebench::FreshFlight(stageNo)) state.SkipWithError("no fist in flight after a fresh load");
            ++flights;
            state.ResumeTiming();
        }
        Engine::Frame();
        if (rasterise) {
            RenderSystem::Instance().Submit();
            RenderSystem::Instance().Present();
        }
    }
    state.counters["stage"] = stageNo;
    state.counters["bodies"] = gamebench::HeaviestStageBodies();
    state.counters["frames_per_flight"] = static_cast<double>(state.iterations()) / static_cast<double>(flights);
}

void BM_HeaviestStageFrameWithRendering(benchmark::State& state) { RunFrames(state, true); }
void BM_HeaviestStageFrameSimulationOnly(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_HeaviestStageFrameSimulationOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_HeaviestStageFrameWithRendering)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
