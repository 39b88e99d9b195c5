// The liquid's surface: the metaball field of 300 drops on the 80 x 80 grid of a stage's
// liquid and the marching-squares mesh over it, rebuilt every iteration (the drops move by
// more than the redraw distance each time). The drops lie as a pool does: 30 across and 10
// deep, 0.2 apart, with the shipped prefab's radius (0.22), so their fields merge.
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "world/MetaballRenderer.h"

#include <benchmark/benchmark.h>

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

} // namespace
