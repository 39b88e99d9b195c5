// One frame of the heaviest shipped stage while a fist is in flight: the whole frame (game
// logic, physics, building the draw list and rasterising it in software) and the same
// without the rasterising.
#include "app/Boot.h"
#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Log.h"
#include "engine/store/SettingsStore.h"
#include "world/Player.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Engine::Frame();
    return done();
}

StageManager* SM() { return StageManager::instance(); }

bool LoadStage(int stageNo) {
    SM()->SetCurrentModeNo(1);
    SM()->SetStageNo(stageNo);
    return StepUntil(
        [] {
            Player* p = GameManager::instance()->GetPlayer();
            return SM()->StagePlay() && !SM()->isLoading && p && p->init;
        },
        900);
}

// Boots once for every benchmark of this file; picks the stage with the most bodies.
struct StageBench {
    bool ok = false;
    int stageNo = 1;
    int bodies = 0;
    std::filesystem::path dir;

    StageBench() {
        Log::SetConsoleLevel(LogType::Error);
        dir = std::filesystem::temp_directory_path() / "fistline-bench-stage";
        std::filesystem::remove_all(dir);
        GameOptions o;
        o.engine.headless = true;
        o.engine.audio = false;
        o.dataDir = dir.string();
        o.services.dataDir = o.dataDir;
        o.logLevel = "error";
        if (!Boot::Start(o)) return;
        if (!StepUntil([] { return SM()->CurrentStage() != nullptr || SM()->isLoading; }, 300)) return;
        StepUntil([] { return !SM()->isLoading && SM()->StagePlay(); }, 600);
        int count = TableManager::instance()->GetModeStageCount(1);
        for (int n = 1; n <= count; ++n) {
            if (!LoadStage(n)) continue;
            int b = static_cast<int>(SM()->CurrentStage()->gameObject()->GetComponentsInChildren<Rigidbody2D>().size());
            if (b > bodies) {
                bodies = b;
                stageNo = n;
            }
        }
        ok = LoadStage(stageNo);
    }
};

StageBench& Bench() {
    static StageBench b;
    return b;
}

// Keeps a fist in the air: a new launch (on a fresh copy of the stage when the launches are
// used up) whenever the last one has come back.
void KeepFlying(benchmark::State& state) {
    Player* p = GameManager::instance()->GetPlayer();
    if (p && p->MissileMove()) return;
    state.PauseTiming();
    if (SM()->MissileCount() <= 0 || SM()->StageResult()) LoadStage(Bench().stageNo);
    GameManager::instance()->Launcher(300.0f);
    Engine::Frame();
    state.ResumeTiming();
}

void RunFrames(benchmark::State& state, bool rasterise) {
    StageBench& b = Bench();
    if (!b.ok) {
        state.SkipWithError("the game did not boot or the stage did not load");
        return;
    }
    for (auto _ : state) {
        KeepFlying(state);
        Engine::Frame();
        if (rasterise) {
            RenderSystem::Instance().Submit();
            RenderSystem::Instance().Present();
        }
    }
    state.counters["stage"] = b.stageNo;
    state.counters["bodies"] = b.bodies;
}

void BM_HeaviestStageFrameWithRendering(benchmark::State& state) { RunFrames(state, true); }
void BM_HeaviestStageFrameSimulationOnly(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_HeaviestStageFrameSimulationOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_HeaviestStageFrameWithRendering)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
