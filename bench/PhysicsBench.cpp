// Cost of a physics step through the engine (GameObjects with Rigidbody2D, colliders and
// hinges) against the same world built directly in Box2D: a 30-high box pyramid on static
// ground, 10 ragdolls of 6 hinged parts and 200 small circles.
//
// BM_PhysicsOverhead steps both worlds in turn (alternating which goes first) so they stay at
// the same simulated time, and reports the per-step cost of each and their ratio
// (overhead_ratio; the target is at most 1.3). Its argument is the warm-up in steps: 60 while
// everything still moves, 1500 once most of it sleeps and Box2D has little left to do, so
// the engine's own per-step bookkeeping shows.
//
// BM_PhysicsOverheadAwake keeps 1,000 boxes awake (woken before every step on both sides,
// outside the timing, though drifting and turning they would not sleep anyway), so every
// step writes 1,000 poses back: the bridge's cost per moving body against Box2D's own.
// Argument nested:1 puts them under a parent object, as a stage's bodies sit under the stage.
#include "engine/EngineOptions.h"
#include "engine/EngineTypes.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUp = 60;
constexpr int kPyramidRows = 30;
constexpr int kRagdolls = 10;
constexpr int kCircles = 200;

struct PileBox { Vector2 at, size; };
struct PileBall { Vector2 at; float radius; };
struct RagdollPart { const char* name; Vector2 at, size; bool round; Vector2 hinge; };

// The ragdoll, relative to its torso; every limb hinges on the torso.
const RagdollPart kParts[] = {
    {"Torso", {0, 0}, {0.6f, 1.0f}, false, {0, 0}},
    {"Head", {0, 0.75f}, {0.5f, 0.5f}, true, {0, 0.5f}},
    {"ArmL", {-0.6f, 0.3f}, {0.6f, 0.2f}, false, {-0.3f, 0.3f}},
    {"ArmR", {0.6f, 0.3f}, {0.6f, 0.2f}, false, {0.3f, 0.3f}},
    {"LegL", {-0.15f, -0.9f}, {0.25f, 0.8f}, false, {-0.15f, -0.5f}},
    {"LegR", {0.15f, -0.9f}, {0.25f, 0.8f}, false, {0.15f, -0.5f}},
};

std::vector<PileBox> PyramidBoxes() {
    std::vector<PileBox> out;
    for (int row = 0; row < kPyramidRows; ++row)
        for (int i = 0; i < kPyramidRows - row; ++i)
            out.push_back({{-15.0f + 0.5f * static_cast<float>(row) + static_cast<float>(i), 0.5f + static_cast<float>(row)}, {1, 1}});
    return out;
}

std::vector<PileBall> Circles() {
    std::vector<PileBall> out;
    for (int i = 0; i < kCircles; ++i)
        out.push_back({{-60.0f + 0.3f * static_cast<float>(i % 20), 1.0f + 0.3f * static_cast<float>(i / 20)}, 0.1f});
    return out;
}

Vector2 RagdollAt(int i) { return {25.0f + 3.0f * static_cast<float>(i), 3.0f}; }

// ---- through the engine ----------------------------------------------------------------------

void BuildEngineWorld() {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({300, 1});
    auto body = [](GameObject* go) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetUseAutoMass(true); // density 1, as in the plain world
        return rb;
    };
    for (const PileBox& b : PyramidBoxes()) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(Vector3(b.at, 0));
        body(go);
        go->AddComponent<BoxCollider2D>()->SetSize(b.size);
    }
    for (const PileBall& c : Circles()) {
        GameObject* go = GameObject::Create("Circle");
        go->transform()->SetPosition(Vector3(c.at, 0));
        body(go);
        go->AddComponent<CircleCollider2D>()->SetRadius(c.radius);
    }
    for (int r = 0; r < kRagdolls; ++r) {
        GameObject* root = GameObject::Create("Ragdoll");
        root->transform()->SetPosition(Vector3(RagdollAt(r), 0));
        Rigidbody2D* torso = nullptr;
        for (const RagdollPart& p : kParts) {
            GameObject* go = GameObject::Create(p.name, root->transform());
            go->transform()->SetLocalPosition(Vector3(p.at, 0));
            Rigidbody2D* rb = body(go);
            if (p.round) go->AddComponent<CircleCollider2D>()->SetRadius(p.size.x * 0.5f);
            else go->AddComponent<BoxCollider2D>()->SetSize(p.size);
            if (!torso) {
                torso = rb;
                continue;
            }
            auto* hinge = go->AddComponent<HingeJoint2D>();
            hinge->SetConnectedBody(torso);
            hinge->SetAnchor(p.hinge - p.at);
            hinge->SetUseLimits(true);
            hinge->SetLimits({-40, 40});
        }
    }
}

// ---- directly in Box2D -------------------------------------------------------------------------

std::unique_ptr<b2World> BuildPlainWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2BodyDef gd;
    gd.position.Set(0, -0.5f);
    b2PolygonShape groundBox;
    groundBox.SetAsBox(150, 0.5f);
    world->CreateBody(&gd)->CreateFixture(&groundBox, 0);
    auto dynamicBody = [&](Vector2 at) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(at.x, at.y);
        bd.angularDamping = 0.05f; // the engine's default angular drag
        return world->CreateBody(&bd);
    };
    for (const PileBox& b : PyramidBoxes()) {
        b2PolygonShape s;
        s.SetAsBox(b.size.x * 0.5f, b.size.y * 0.5f);
        b2FixtureDef fd;
        fd.shape = &s;
        fd.density = 1;
        fd.friction = 0.4f;
        dynamicBody(b.at)->CreateFixture(&fd);
    }
    for (const PileBall& c : Circles()) {
        b2CircleShape s;
        s.m_radius = c.radius;
        b2FixtureDef fd;
        fd.shape = &s;
        fd.density = 1;
        fd.friction = 0.4f;
        dynamicBody(c.at)->CreateFixture(&fd);
    }
    for (int r = 0; r < kRagdolls; ++r) {
        b2Body* torso = nullptr;
        for (const RagdollPart& p : kParts) {
            Vector2 at = RagdollAt(r) + p.at;
            b2Body* b = dynamicBody(at);
            b2CircleShape circle;
            b2PolygonShape box;
            b2FixtureDef fd;
            fd.density = 1;
            fd.friction = 0.4f;
            if (p.round) {
                circle.m_radius = p.size.x * 0.5f;
                fd.shape = &circle;
            } else {
                box.SetAsBox(p.size.x * 0.5f, p.size.y * 0.5f);
                fd.shape = &box;
            }
            b->CreateFixture(&fd);
            if (!torso) {
                torso = b;
                continue;
            }
            b2RevoluteJointDef jd;
            Vector2 anchor = RagdollAt(r) + p.hinge;
            jd.Initialize(torso, b, b2Vec2(anchor.x, anchor.y));
            jd.enableLimit = true;
            jd.lowerAngle = -40 * b2_pi / 180;
            jd.upperAngle = 40 * b2_pi / 180;
            world->CreateJoint(&jd);
        }
    }
    return world;
}

// Clearing the scene empties the engine's world, which then starts its next bodies in a fresh
// Box2D world, as the plain side does.
void StartEngine() {
    RegisterEngineTypes();
    PhysicsModule::Init(EngineOptions{});
    Scene::Current().Clear();
    Physics2D::ResetSettings();
}

using Clock = std::chrono::steady_clock;

// One step of the engine's world and one of the plain world, timed apart; which goes first
// alternates, so neither always finds the caches warmed by the other.
struct SideBySide {
    double engineNs = 0, plainNs = 0;
    long long steps = 0;

    void Step(b2World& plain) {
        const bool engineFirst = (steps & 1) == 0;
        for (int k = 0; k < 2; ++k) {
            auto t0 = Clock::now();
            if (engineFirst == (k == 0)) Physics2D::Simulate(kStep);
            else plain.Step(kStep, 8, 3);
            double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
            (engineFirst == (k == 0) ? engineNs : plainNs) += ns;
        }
        ++steps;
    }
    void Report(benchmark::State& state) const {
        if (steps == 0) return;
        state.counters["engine_us"] = engineNs / static_cast<double>(steps) / 1000.0;
        state.counters["box2d_us"] = plainNs / static_cast<double>(steps) / 1000.0;
        state.counters["overhead_ratio"] = plainNs > 0 ? engineNs / plainNs : 0.0;
    }
};

void BM_PhysicsOverhead(benchmark::State& state) {
    StartEngine();
    BuildEngineWorld();
    std::unique_ptr<b2World> plain = BuildPlainWorld();
    for (int64_t i = 0; i < state.range(0); ++i) {
        Physics2D::Simulate(kStep);
        plain->Step(kStep, 8, 3);
    }
    SideBySide timing;
    for (auto _ : state) {
        timing.Step(*plain);
    }
    timing.Report(state);
    // How much of each world was still moving: the two should match.
    int engineAwake = 0, plainAwake = 0;
    for (Rigidbody2D* rb : GameObject::FindObjectsOfType<Rigidbody2D>()) engineAwake += rb->IsAwake();
    for (b2Body* b = plain->GetBodyList(); b; b = b->GetNext()) plainAwake += b->GetType() == b2_dynamicBody && b->IsAwake();
    state.counters["engine_awake"] = engineAwake;
    state.counters["box2d_awake"] = plainAwake;
    Scene::Current().Clear();
}
BENCHMARK(BM_PhysicsOverhead)->Unit(benchmark::kMillisecond)->Arg(kWarmUp)->Arg(1500)->Iterations(400);

// ---- 1,000 bodies kept awake ---------------------------------------------------------------------

constexpr int kAwakeColumns = 40;
constexpr int kAwakeRows = 25;
const Vector2 kAwakeParentAt{3.0f, 1.5f};

// A grid of boxes drifting and turning in empty space (gravity 0, no drag), far enough apart
// never to touch: Box2D only integrates them and moves their broad-phase boxes, the bridge
// writes every pose back, so the bridge's cost per moving body is what the ratio shows.
Vector2 AwakeBoxAt(int i) { return {-44.0f + 2.2f * static_cast<float>(i % kAwakeColumns), 2.2f * static_cast<float>(i / kAwakeColumns)}; }
Vector2 AwakeVelocity(int i) { return {0.3f * static_cast<float>(i % 7 - 3), 0.2f * static_cast<float>(i % 5 - 2)}; }
float AwakeSpin(int i) { return 0.5f + 0.1f * static_cast<float>(i % 9); } // radians per second

std::vector<Rigidbody2D*> BuildEngineAwake(bool nested) {
    std::vector<Rigidbody2D*> bodies;
    Transform* parent = nullptr;
    if (nested) {
        GameObject* stage = GameObject::Create("Stage");
        stage->transform()->SetPosition(Vector3(kAwakeParentAt, 0));
        parent = stage->transform();
    }
    for (int i = 0; i < kAwakeColumns * kAwakeRows; ++i) {
        GameObject* go = GameObject::Create("Box", parent);
        go->transform()->SetLocalPosition(Vector3(AwakeBoxAt(i), 0));
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetUseAutoMass(true);
        rb->SetGravityScale(0);
        rb->SetAngularDrag(0);
        rb->SetVelocity(AwakeVelocity(i));
        rb->SetAngularVelocity(AwakeSpin(i) * Mathf::Rad2Deg);
        go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        bodies.push_back(rb);
    }
    return bodies;
}

std::unique_ptr<b2World> BuildPlainAwake(bool nested) {
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    const Vector2 offset = nested ? kAwakeParentAt : Vector2(0);
    for (int i = 0; i < kAwakeColumns * kAwakeRows; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        const Vector2 at = AwakeBoxAt(i) + offset;
        bd.position.Set(at.x, at.y);
        bd.gravityScale = 0;
        bd.linearVelocity.Set(AwakeVelocity(i).x, AwakeVelocity(i).y);
        bd.angularVelocity = AwakeSpin(i);
        b2PolygonShape box;
        box.SetAsBox(0.25f, 0.25f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1;
        fd.friction = 0.4f;
        world->CreateBody(&bd)->CreateFixture(&fd);
    }
    return world;
}

void BM_PhysicsOverheadAwake(benchmark::State& state) {
    const bool nested = state.range(0) != 0;
    StartEngine();
    std::vector<Rigidbody2D*> bodies = BuildEngineAwake(nested);
    std::unique_ptr<b2World> plain = BuildPlainAwake(nested);
    auto wake = [&] {
        for (Rigidbody2D* rb : bodies) rb->WakeUp();
        for (b2Body* b = plain->GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    };
    for (int i = 0; i < kWarmUp; ++i) {
        wake();
        Physics2D::Simulate(kStep);
        plain->Step(kStep, 8, 3);
    }
    SideBySide timing;
    for (auto _ : state) {
        state.PauseTiming();
        wake();
        state.ResumeTiming();
        timing.Step(*plain);
    }
    timing.Report(state);
    int moved = 0;
    for (Rigidbody2D* rb : bodies) moved += rb->IsAwake();
    state.counters["engine_awake"] = moved;
    Scene::Current().Clear();
}
BENCHMARK(BM_PhysicsOverheadAwake)->ArgName("nested")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(400);

// A pile of 4,000 small crates falling onto the ground and settling, through the engine, with
// the world's continuous collision on (the default) and off (Physics2DSettings): with it on,
// Box2D solves a time of impact for every crate touching the ground, every step.
void BM_CratePile(benchmark::State& state) {
    StartEngine();
    Physics2D::continuousPhysics = state.range(0) != 0;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->SetSize({300, 1});
    for (int i = 0; i < 4000; ++i) {
        GameObject* go = GameObject::Create("Crate");
        go->transform()->SetPosition({-24.0f + 0.6f * static_cast<float>(i % 80), 0.3f + 0.6f * static_cast<float>(i / 80), 0});
        go->AddComponent<Rigidbody2D>()->SetUseAutoMass(true);
        go->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
    }
    for (int i = 0; i < 60; ++i) Physics2D::Simulate(kStep);
    for (auto _ : state) Physics2D::Simulate(kStep);
    int awake = 0;
    for (Rigidbody2D* rb : GameObject::FindObjectsOfType<Rigidbody2D>()) awake += rb->IsAwake();
    state.counters["awake"] = awake;
    Scene::Current().Clear();
    Physics2D::ResetSettings();
}
BENCHMARK(BM_CratePile)->ArgName("continuous")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(40);

// Each world alone, for the plain per-step figures.
void BM_PhysicsStepEngine(benchmark::State& state) {
    StartEngine();
    BuildEngineWorld();
    for (int64_t i = 0; i < state.range(0); ++i) Physics2D::Simulate(kStep);
    for (auto _ : state) Physics2D::Simulate(kStep);
    Scene::Current().Clear();
}
BENCHMARK(BM_PhysicsStepEngine)->Unit(benchmark::kMicrosecond)->Arg(kWarmUp)->Arg(1500)->Iterations(400);

void BM_PhysicsStepBox2D(benchmark::State& state) {
    std::unique_ptr<b2World> plain = BuildPlainWorld();
    for (int64_t i = 0; i < state.range(0); ++i) plain->Step(kStep, 8, 3);
    for (auto _ : state) plain->Step(kStep, 8, 3);
}
BENCHMARK(BM_PhysicsStepBox2D)->Unit(benchmark::kMicrosecond)->Arg(kWarmUp)->Arg(1500)->Iterations(400);

} // namespace
