// One frame of the heaviest shipped stage while a fist is in flight: the whole frame (game
// logic, physics, building the draw list and rasterising it in software) and the same
// without the rasterising.
#include "GameBench.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"
#include "world/Player.h"

#include <benchmark/benchmark.h>

namespace {

// Keeps a fist in the air: a new launch (on a fresh copy of the stage when the launches are
// used up) whenever the last one has come back.
void KeepFlying(benchmark::State& state, int stageNo) {
    Player* p = GameManager::instance()->GetPlayer();
    if (p && p->MissileMove()) return;
    state.PauseTiming();
    gamebench::KeepFlying(stageNo);
    state.ResumeTiming();
}

void RunFrames(benchmark::State& state, bool rasterise) {
    if (!gamebench::Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    const int stageNo = gamebench::HeaviestStage();
    for (auto _ : state) {
        KeepFlying(state, stageNo);
        Engine::Frame();
        if (rasterise) {
            RenderSystem::Instance().Submit();
            RenderSystem::Instance().Present();
        }
    }
    state.counters["stage"] = stageNo;
    state.counters["bodies"] = gamebench::HeaviestStageBodies();
}

void BM_HeaviestStageFrameWithRendering(benchmark::State& state) { RunFrames(state, true); }
void BM_HeaviestStageFrameSimulationOnly(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_HeaviestStageFrameSimulationOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_HeaviestStageFrameWithRendering)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
