// One software-rendered frame at the design size (1080 x 1920): 500 sprites over four
// pictures, a 2,000-point line rewritten every frame, 300 particles and 20 text labels.
// "Frame" is the whole render phase (particles, draw list, SDL's software rasteriser);
// "DrawList" is the part before SDL, which is all a headless frame costs when nobody looks
// at its pixels.
#include "engine/EngineOptions.h"
#include "engine/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Makes an n x n RGBA picture, four bytes a pixel: an opaque disc that touches the square's edges.
// Pixels outside it keep the colour and differ in alpha alone.
std::shared_ptr<Texture> Disc(int n, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measures from pixel centres, scaled to -1..1: with n = 64, x = 0 gives -0.984 and x
            // = 63 gives 0.984, so the disc is symmetric. A corner comes to about 1.94, above 1,
            // and turns transparent.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = dx * dx + dy * dy <= 1 ? 255 : 0;
        }
    return Texture::Create(n, n, px.data());
}

// The library calls SetUp and TearDown around every run of a benchmark body, trial runs included,
// so the scene is rebuilt outside the timed loop.
class RenderScene : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        RegisterEngineTypes();
        Scene::Current().Clear();
        Time::SetFixedFrameMode(true);
        // A fixed seed gives both benchmarks the same layout, provided the order of the random
        // draws below stays as it is.
        Random::InitState(3);
        EngineOptions o;
        o.headless = true;
        RenderModule::Init(o); // 1080 x 1920
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        camObj->transform()->SetPosition({0, 0, -10});
        camObj->AddComponent<Camera>()->orthographicSize = 9.6f;

        std::shared_ptr<Texture> tex[4] = {Disc(64, 230, 80, 60), Disc(64, 80, 200, 90), Disc(64, 70, 110, 230), Disc(64, 240, 220, 70)};
        for (int i = 0; i < 500; ++i) {
            GameObject* go = GameObject::Create("Sprite");
            go->transform()->SetPosition({Random::Range(-5.0f, 5.0f), Random::Range(-9.0f, 9.0f), 0});
            go->transform()->SetEulerAngles({0, 0, Random::Range(0.0f, 90.0f)});
            auto* sr = go->AddComponent<SpriteRenderer>();
            // Picture and sorting order cycle at different lengths, so each order holds all four
            // pictures: order 0 takes sprites 0, 3, 6, 9 with pictures 0, 3, 2, 1.
            sr->sprite = Sprite::Create(tex[i % 4]);
            sr->sortingOrder = i % 3;
        }

        line = GameObject::Create("Arm")->AddComponent<LineRenderer>();
        line->startWidth = 0.1f;
        line->endWidth = 0.3f;
        line->numCornerVertices = 2;
        line->numCapVertices = 2;
        points.resize(2000);

        GameObject* fx = GameObject::Create("Fx");
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->Stop();
        ps->maxParticles = 300;
        // At 1/60 a frame, a lifetime of 1000 lasts 60,000 frames, so the load does not thin out
        // during a normal run.
        ps->startLifetime = ParticleRange(1000.0f);
        ps->startSpeed = ParticleRange(0.0f, 4.0f);
        ps->startSize = ParticleRange(0.2f, 0.5f);
        ps->shape.shapeType = ParticleSystemShapeType::Circle;
        ps->shape.radius = 3;
        ps->Emit(300);
        particles = ps;

        for (int i = 0; i < 20; ++i) {
            GameObject* go = GameObject::Create("Label");
            // Four columns by five rows: label 0 sits at (-3, -8), label 19 at (3, 8).
            go->transform()->SetPosition({-3.0f + (i % 4) * 2.0f, -8.0f + (i / 4) * 4.0f, 0});
            auto* t = go->AddComponent<TextMesh>();
            t->text = "标签 Label " + std::to_string(i);
            t->fontSize = 36;
            t->sortingOrder = 10;
        }
        // Restarts the wave, so every run begins with the same line shape.
        frame = 0;
    }
    void TearDown(const benchmark::State&) override {
        Scene::Current().Clear();
        RenderModule::Shutdown();
    }

    // Moves the wave on by 0.05 radians and hands over all the points again, so the line's
    // geometry cannot be reused from the frame before. Both benchmarks time this call.
    void MoveLine() {
        ++frame;
        for (size_t i = 0; i < points.size(); ++i) {
            // The divisor is the point count less one, so t runs from 0 to exactly 1 and x from -5
            // to 5; change it together with the resize in SetUp.
            float t = static_cast<float>(i) / 1999.0f;
            points[i] = Vector3(-5 + 10 * t, 6 * std::sin(t * 9 + frame * 0.05f), 0);
        }
        line->SetPositions(points);
    }

    // Both pointers belong to components of the scene, so they hold only from SetUp until TearDown
    // clears it.
    LineRenderer* line = nullptr;
    ParticleSystem* particles = nullptr;
    std::vector<Vector3> points;
    int frame = 0;
};

} // namespace

BENCHMARK_DEFINE_F(RenderScene, Frame)(benchmark::State& state) {
    RenderSystem& rs = RenderSystem::Instance();
    for (auto _ : state) {
        MoveLine();
        rs.SimulateParticles(1.0f / 60.0f);
        rs.BuildFrame();
        rs.Submit();
        rs.Present();
    }
    // The counters are read once after the loop and are not averaged over the iterations.
    state.counters["triangles"] = static_cast<double>(rs.stats().triangles);
    state.counters["drawCalls"] = static_cast<double>(rs.stats().drawCalls);
    state.counters["particles"] = particles->particleCount();
}
BENCHMARK_REGISTER_F(RenderScene, Frame)->Unit(benchmark::kMillisecond);

// Runs the same steps as Frame up to BuildFrame, so the difference between the two times is the
// cost of Submit and Present.
BENCHMARK_DEFINE_F(RenderScene, DrawList)(benchmark::State& state) {
    RenderSystem& rs = RenderSystem::Instance();
    for (auto _ : state) {
        MoveLine();
        rs.SimulateParticles(1.0f / 60.0f);
        rs.BuildFrame();
    }
}
BENCHMARK_REGISTER_F(RenderScene, DrawList)->Unit(benchmark::kMillisecond);
