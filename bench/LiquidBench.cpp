// The liquid's surface: the metaball field of 300 drops on the 80 x 80 grid of a stage's
// liquid and the marching-squares mesh over it, rebuilt every iteration (the drops move by
// more than the redraw distance each time). The drops lie as a pool does: 30 across and 10
// deep, 0.2 apart, with the shipped prefab's radius (0.22), so their fields merge.
//
// And a frame of the shipped stage with the most liquid (of modes 2 and 4) while its liquid
// flows: every switch of the stage is fired at the load, and the frames of the next three
// seconds are timed (game logic, physics and the surface; the drawing is not rasterised), the
// stage loaded afresh, untimed, whenever they are over.
#include "GameBench.h"

#include "core/Stage.h"
#include "core/StageManager.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "world/MetaballRenderer.h"
#include "world/Switch.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

void BM_LiquidFieldAndMesh(benchmark::State& state) {
    Scene::Current().Clear();
    GameObject* items = GameObject::Create("Items");
    std::vector<Transform*> drops;
    for (int i = 0; i < 300; ++i) {
        GameObject* d = GameObject::Create("Drop", items->transform());
        d->transform()->SetPosition(Vector3(-3.0f + 0.2f * static_cast<float>(i % 30), -4.7f + 0.2f * static_cast<float>(i / 30), 0));
        drops.push_back(d->transform());
    }
    GameObject* surface = GameObject::Create("Surface");
    surface->SetActive(false);
    surface->AddComponent<MeshFilter>();
    MetaballRenderer* m = surface->AddComponent<MetaballRenderer>();
    m->items = Ref<GameObject>(items);
    m->bounds = Rect{-5.4f, -5.0f, 10.8f, 10.8f};
    m->gridResolution = {80, 80};
    m->radius = 0.22f;
    surface->SetActive(true);
    float step = 0.15f;
    long vertices = 0;
    for (auto _ : state) {
        for (Transform* d : drops) d->SetPosition(d->position() + Vector3(step, 0, 0));
        step = -step;
        if (!m->Refresh()) state.SkipWithError("the surface was not rebuilt");
        vertices += m->writtenVertices();
        benchmark::DoNotOptimize(m->mesh()->vertices.data());
    }
    state.counters["drops"] = 300;
    state.counters["vertices"] = static_cast<double>(vertices) / static_cast<double>(state.iterations());
    state.counters["buffer"] = m->bufferCapacity();
    Scene::Current().Clear();
}

BENCHMARK(BM_LiquidFieldAndMesh)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

StageManager* SM() { return StageManager::instance(); }

bool LoadLiquidStage(int mode, int stageNo) {
    SM()->SetCurrentModeNo(mode);
    SM()->SetStageNo(stageNo);
    return gamebench::StepUntil([] { return SM()->StagePlay() && !SM()->isLoading && SM()->CurrentStage(); }, 900);
}

int Drops() {
    Stage* stage = SM()->CurrentStage();
    int n = 0;
    if (stage)
        for (Transform* t : stage->gameObject()->GetComponentsInChildren<Transform>())
            n += t->gameObject()->CompareTag("Metaball_liquid") ? 1 : 0;
    return n;
}

// The (mode, stage) with the most drops, found once, and that count.
std::pair<std::pair<int, int>, int> HeaviestLiquid() {
    static std::pair<std::pair<int, int>, int> found{{0, 0}, -1};
    if (found.second >= 0) return found;
    found.second = 0;
    for (int mode : {2, 4}) {
        const int count = TableManager::instance()->GetModeStageCount(mode);
        for (int n = 1; n <= count; ++n) {
            if (!LoadLiquidStage(mode, n)) continue;
            const int drops = Drops();
            if (drops > found.second) found = {{mode, n}, drops};
        }
    }
    return found;
}

bool LetItFlow(int mode, int stageNo) {
    if (!LoadLiquidStage(mode, stageNo)) return false;
    for (Switch* s : SM()->CurrentStage()->gameObject()->GetComponentsInChildren<Switch>()) s->SwitchOn();
    return true;
}

void BM_HeaviestLiquidStageFrameSimulationOnly(benchmark::State& state) {
    if (!gamebench::Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    const auto [at, drops] = HeaviestLiquid();
    if (drops <= 0 || !LetItFlow(at.first, at.second)) {
        state.SkipWithError("no stage with liquid");
        return;
    }
    constexpr int kFlowFrames = 180;
    int frame = 0;
    for (auto _ : state) {
        if (frame == kFlowFrames) {
            state.PauseTiming();
            LetItFlow(at.first, at.second);
            frame = 0;
            state.ResumeTiming();
        }
        Engine::Frame();
        ++frame;
    }
    state.counters["mode"] = at.first;
    state.counters["stage"] = at.second;
    state.counters["drops"] = drops;
}

BENCHMARK(BM_HeaviestLiquidStageFrameSimulationOnly)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace
