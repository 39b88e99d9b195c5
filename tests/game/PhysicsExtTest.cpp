// The launch angle, the index shuffle and the hit push (AddExplosionForce2), checked through
// the velocity a body gains in one physics step.
#include "engine/EngineOptions.h"
#include "engine/EngineTypes.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "world/CommonFunc.h"
#include "world/PhysicsExt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

// Checks the pure helpers directly against tables of cases, and the push through a small simulated
// scene. The fixture empties the scene and fixes the frame time, then a test builds a body without
// gravity, calls the push, runs one frame and compares the velocity gained with the force over the
// mass times the step. The steering hook is a global, so it is cleared before and after each test,
// or one test's punch direction would leak into the next.
TEST(CommonFunc, CalculateAngleCountsCounterClockwiseFromUp) {
    struct Case { Vector3 from, to; float expected; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 0},    {{0, 0, 0}, {-1, 0, 0}, 90}, {{0, 0, 0}, {0, -1, 0}, 180},
        {{0, 0, 0}, {1, 0, 0}, 270},  {{2, 3, 0}, {1, 4, 0}, 45},  {{0, 0, 0}, {1, 1, 0}, 315},
        {{5, 5, 0}, {5, 5, 0}, 0}, // no direction
    };
    for (const Case& c : cases) {
        float a = CommonFunc::CalculateAngle(c.from, c.to);
        EXPECT_NEAR(a, c.expected, 1e-3f) << c.to.x << "," << c.to.y;
        // The result lies in the half-open range from 0 to 360, so up and right from the origin
        // must read 315, not -45.
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
}

TEST(CommonFunc, ShuffleIndexIsAPermutation) {
    EXPECT_TRUE(CommonFunc::ShuffleIndex(0).empty());
    EXPECT_TRUE(CommonFunc::ShuffleIndex(-3).empty());
    EXPECT_EQ(CommonFunc::ShuffleIndex(1), std::vector<int>{0});
    Random::InitState(7);
    // One shuffle may rightly return the original order, which for two entries is quite likely, so
    // movement is asked for over all 60 rounds together.
    bool someMoved = false;
    for (int n : {2, 5, 30}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<int> got = CommonFunc::ShuffleIndex(n);
            std::vector<int> sorted = got;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> all(static_cast<size_t>(n));
            std::iota(all.begin(), all.end(), 0);
            // Comparing the sorted copy with 0 to n-1 catches a lost index and a doubled one
            // alike.
            EXPECT_EQ(sorted, all);
            someMoved = someMoved || got != all;
        }
    }
    EXPECT_TRUE(someMoved);
}

class ExplosionForce : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterEngineTypes();
        PhysicsModule::Init(EngineOptions{});
    }
    void SetUp() override {
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        Physics2D::ResetSettings();
        PhysicsExt::punchDirection = nullptr;
    }
    void TearDown() override {
        Scene::Current().Clear();
        PhysicsExt::punchDirection = nullptr;
    }
    // A weightless-gravity body of mass 2 at `at`, settled for one step.
    Rigidbody2D* Body(Vector3 at) {
        GameObject* go = GameObject::Create("Part");
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        // Gravity would add its own velocity in every step and spoil the checks on y.
        rb->SetGravityScale(0);
        rb->SetMass(mass);
        Scene::Current().RunFrame(Time::fixedDeltaTime);
        return rb;
    }
    // Velocity gained in one step: the force over the mass, times the step.
    Vector2 AfterOneStep(Rigidbody2D* rb) {
        // Taken as a difference because some tests push the same body several times and it keeps
        // the speed of earlier pushes.
        Vector2 before = rb->velocity();
        Scene::Current().RunFrame(Time::fixedDeltaTime);
        return rb->velocity() - before;
    }
    static Vector2 Expected(Vector2 force) { return force / mass * Time::fixedDeltaTime; }
    static constexpr float mass = 2.0f;
};

TEST_F(ExplosionForce, PushesAwayWithLinearFalloffInForceMode) {
    Rigidbody2D* rb = Body({3, 4, 0}); // 5 from the origin
    PhysicsExt::AddExplosionForce2(rb, 100, {0, 0, 0}, 10, 0, true);
    EXPECT_EQ(rb->velocity(), Vector2(0, 0)); // a force, not an impulse
    Vector2 dv = AfterOneStep(rb);
    // The direction is (3, 4) / 5 and the fall-off 1 - 5/10 = 0.5, so the force is (30, 40).
    Vector2 expected = Expected(Vector2(0.6f, 0.8f) * 100.0f * 0.5f);
    EXPECT_NEAR(dv.x, expected.x, 1e-4f);
    EXPECT_NEAR(dv.y, expected.y, 1e-4f);
    EXPECT_NEAR(AfterOneStep(rb).x, 0.0f, 1e-6f); // applied over one step only
}

TEST_F(ExplosionForce, BeyondTheRadiusItPulls) {
    Rigidbody2D* rb = Body({15, 0, 0});
    PhysicsExt::AddExplosionForce2(rb, 100, {0, 0, 0}, 10, 0, true);
    Vector2 dv = AfterOneStep(rb);
    // The fall-off is not limited at 0: distance 15 with radius 10 gives 1 - 1.5 = -0.5, a force
    // of -50 along x.
    EXPECT_NEAR(dv.x, Expected({100.0f * (1.0f - 1.5f), 0}).x, 1e-4f);
    EXPECT_LT(dv.x, 0.0f); // towards the point
}

TEST_F(ExplosionForce, AtTheExplosionPointNoDirectionalPushButTheUplift) {
    Rigidbody2D* rb = Body({2, 1, 0});
    PhysicsExt::AddExplosionForce2(rb, 100, {2, 1, 0}, 10, 0, true);
    // Body and explosion point coincide, so there is no direction to push in and the gain must be
    // exactly zero.
    EXPECT_EQ(AfterOneStep(rb), Vector2(0, 0));
    PhysicsExt::AddExplosionForce2(rb, 100, {2, 1, 0}, 10, 4, true);
    Vector2 dv = AfterOneStep(rb);
    EXPECT_NEAR(dv.x, 0.0f, 1e-6f);
    // The uplift acts as a separate upward push with its own value as the distance: 1 - 4/10 =
    // 0.6, so 60 upwards.
    EXPECT_NEAR(dv.y, Expected({0, 100.0f * (1.0f - 0.4f)}).y, 1e-4f);
}

TEST_F(ExplosionForce, ExplosionPositionIncludesZ) {
    Rigidbody2D* rb = Body({0, 0, 0});
    // |d| = 5 with d = (0, 3, -4): a weaker push than the 2D distance of 3 would give.
    PhysicsExt::AddExplosionForce2(rb, 100, {0, -3, 4}, 10, 0, true);
    // The y share is 3/5 = 0.6 and the fall-off 0.5, so 30; distance 3 would have given 70.
    EXPECT_NEAR(AfterOneStep(rb).y, Expected({0, 100.0f * 0.6f * 0.5f}).y, 1e-4f);
}

TEST_F(ExplosionForce, PunchExplosionFollowsTheSteeringAndIgnoresThePosition) {
    Rigidbody2D* rb = Body({0, 0, 0});
    // No steering hook yet, then a stationary punch: only the uplift.
    for (bool hook : {false, true}) {
        SCOPED_TRACE(hook);
        if (hook) PhysicsExt::punchDirection = [] { return Vector3(0); };
        // The point lies far outside the radius, so using it would show up as a sideways pull. The
        // uplift alone gives 1 - 5/10 = 0.5, a force of 50.
        PhysicsExt::AddExplosionForce2(rb, 100, {50, 50, 0}, 10, 5, false);
        Vector2 dv = AfterOneStep(rb);
        EXPECT_NEAR(dv.x, 0.0f, 1e-6f);
        EXPECT_NEAR(dv.y, Expected({0, 100.0f * 0.5f}).y, 1e-4f);
    }
    // Steering right with a vector of length 2: pushed right, fall-off from that length.
    PhysicsExt::punchDirection = [] { return Vector3(2, 0, 0); };
    PhysicsExt::AddExplosionForce2(rb, 100, {-50, 0, 0}, 10, 0, false);
    Vector2 dv = AfterOneStep(rb);
    // Length 2 with radius 10 leaves 1 - 0.2 = 0.8, so 80 to the right.
    EXPECT_NEAR(dv.x, Expected({100.0f * 0.8f, 0}).x, 1e-4f);
    EXPECT_NEAR(dv.y, 0.0f, 1e-6f);
}

TEST_F(ExplosionForce, NonPositiveRadiusAddsNothingAndSaysSo) {
    Rigidbody2D* rb = Body({1, 0, 0});
    Log::SetCapture(true);
    Log::ClearCaptured();
    PhysicsExt::AddExplosionForce2(rb, 100, {0, 0, 0}, 0, 1, true);
    EXPECT_TRUE(Log::CapturedContains("radius"));
    Log::SetCapture(false);
    // The uplift of 1 is dropped as well, since its fall-off would also divide by the radius.
    EXPECT_EQ(AfterOneStep(rb), Vector2(0, 0));
    PhysicsExt::AddExplosionForce2(nullptr, 100, {0, 0, 0}, 10, 1, true); // no body: nothing
}

} // namespace
