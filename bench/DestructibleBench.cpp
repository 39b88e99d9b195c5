// Cuts into breakable ground: what one blast's hole costs (pixels, mask, outlines of the
// changed collider squares, and with "+step" the Box2D fixtures rebuilt at the next step),
// what one frame of a drill digging costs, and the worst cases: a blast five times as wide,
// a cut that frees half the screen as a loose piece, and a drill in ground with a mask cell
// per pixel (argument 1; the argument of the blast and drill cases is the cell in pixels).
//
// The ground is 1080 pixels wide (the screen's width, 10.8 units at 100 pixels a unit),
// opaque, with a 4-pixel mask cell unless told otherwise. Each case makes fresh ground when
// the last one is used up (not timed).
#include "engine/EngineOptions.h"
#include "engine/EngineTypes.h"
#include "engine/destructible/DestructibleSprite.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterEngineTypes();
    PhysicsModule::Init(EngineOptions{});
}

DestructibleSprite* MakeGround(int w, int h, int cellSize = 4) {
    Scene::Current().Clear();
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    auto tex = Texture::Create(w, h, px.data(), "bench ground");
    GameObject* go = GameObject::Create("Ground");
    go->SetActive(false);
    go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(tex, Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, 100);
    DestructibleSprite* d = go->AddComponent<DestructibleSprite>();
    d->cellSize = cellSize;
    go->SetActive(true);
    Physics2D::Simulate(0.02f);
    return d;
}

// One blast hole (radius `radius`) at a random place per iteration; `step` adds the physics
// step that rebuilds the Box2D fixtures.
void Blasts(benchmark::State& state, int w, int h, float radius, bool step, int cellSize = 4) {
    Init();
    Random::InitState(3);
    DestructibleSprite* d = nullptr;
    int used = 0;
    const float hw = static_cast<float>(w) / 200.0f, hh = static_cast<float>(h) / 200.0f;
    for (auto _ : state) {
        if (!d || used >= 40) {
            state.PauseTiming();
            d = MakeGround(w, h, cellSize);
            used = 0;
            state.ResumeTiming();
        }
        const Vector2 at(Random::Range(-hw + radius, hw - radius), Random::Range(-hh + radius, hh - radius));
        benchmark::DoNotOptimize(d->Cut(DestructibleCut::Circle(at, radius)));
        if (step) Physics2D::Simulate(0.02f);
        ++used;
    }
    Scene::Current().Clear();
}

// The argument is the mask cell in pixels.
void BM_BlastHole(benchmark::State& state) { Blasts(state, 1080, 720, 0.6f, false, static_cast<int>(state.range(0))); }
void BM_BlastHoleStep(benchmark::State& state) { Blasts(state, 1080, 720, 0.6f, true, static_cast<int>(state.range(0))); }
void BM_BigBlastHoleStep(benchmark::State& state) { Blasts(state, 1080, 1920, 3.0f, true); }

// A drill (a circle of radius 0.45) moving 12 units a second, one cut per frame along the
// way it went, back and forth across the ground.
void Drill(benchmark::State& state, int cellSize, bool step) {
    Init();
    DestructibleSprite* d = nullptr;
    Vector2 at(0, 0), dir(1, 0);
    int frames = 0;
    for (auto _ : state) {
        if (!d || frames >= 400) {
            state.PauseTiming();
            d = MakeGround(1080, 720, cellSize);
            at = Vector2(-5.0f, -3.0f);
            dir = glm::normalize(Vector2(1, 0.35f));
            frames = 0;
            state.ResumeTiming();
        }
        Vector2 next = at + dir * 0.2f;
        if (std::fabs(next.x) > 5.2f) dir.x = -dir.x;
        if (std::fabs(next.y) > 3.4f) dir.y = -dir.y;
        next = at + dir * 0.2f;
        DestructibleCut cut = DestructibleCut::Circle(at, 0.45f);
        cut.to = next;
        benchmark::DoNotOptimize(d->Cut(cut));
        if (step) Physics2D::Simulate(0.02f);
        at = next;
        ++frames;
    }
    Scene::Current().Clear();
}

void BM_DrillFrame(benchmark::State& state) { Drill(state, static_cast<int>(state.range(0)), false); }
void BM_DrillFrameStep(benchmark::State& state) { Drill(state, static_cast<int>(state.range(0)), true); }

// The last cut of a slot across a full-screen ground frees its upper half (about a million
// pixels) as a piece of its own: labelling, the piece's picture, mask and colliders, and
// the ground's rebuilt squares.
void BM_SplitHalfScreen(benchmark::State& state) {
    Init();
    for (auto _ : state) {
        state.PauseTiming();
        DestructibleSprite* d = MakeGround(1080, 1920);
        d->anchor = DestructibleAnchor::Bottom;
        DestructibleCut slot = DestructibleCut::Circle({-5.6f, 0}, 0.15f);
        slot.to = {5.0f, 0};
        d->Cut(slot);
        state.ResumeTiming();
        DestructibleCut last = DestructibleCut::Circle({5.0f, 0}, 0.15f);
        last.to = {5.6f, 0};
        d->Cut(last);
        Physics2D::Simulate(0.02f);
        state.PauseTiming();
        if (d->piecesMade() != 1) state.SkipWithError("the half did not come loose");
        Scene::Current().Clear();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_BlastHole)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlastHoleStep)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BigBlastHoleStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrillFrame)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrillFrameStep)->Arg(4)->Arg(8)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitHalfScreen)->Unit(benchmark::kMillisecond)->Iterations(10);
