// Tweens and configured transitions: exact arrival, completion callbacks, delays, clocks,
// and targets that die under them.
#include "AssetFolder.h"

#include "engine/EngineTypes.h"
#include "engine/anim/Transition.h"
#include "engine/anim/Tween.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Records the integer passed to each call of Done, in order, so a test can check both how often a
// transition's onComplete fired and with which argument.
class TweenTestReceiver : public Behaviour {
public:
    std::vector<int> calls;
    void Done(int v) { calls.push_back(v); }
    // Registers Done under the string "Done", the name that the "method" field in the prefab JSON
    // below refers to. Renaming one without the other breaks that link.
    static void Reflect(TypeBuilder<TweenTestReceiver>& t) { t.Method("Done", &TweenTestReceiver::Done); }
};

class TweenFixture : public ::testing::Test {
protected:
    // Runs once per suite, and TransitionFixture inherits it, so in one process both registrations
    // are made again for the second suite and have to tolerate that.
    static void SetUpTestSuite() {
        RegisterEngineTypes();
        TypeRegistry::Get().Add<TweenTestReceiver>("TweenTestReceiver", &TweenTestReceiver::Reflect).Base<Behaviour>();
    }
    // The scene, the running tweens and the clock are global, so each test starts by emptying
    // them. Fixed frame mode goes with the constant step that Frames passes, which lets the tests
    // count time in whole frames.
    void SetUp() override {
        Scene::Current().Clear();
        Tween::KillAll();
        Time::Reset();
        Time::SetFixedFrameMode(true);
    }
    void TearDown() override {
        Scene::Current().Clear();
        Tween::KillAll();
        // The time scale is static and one test leaves it at 0, so it is put back here.
        Time::timeScale = 1;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    }
};

// A tween counts no time on the first frame it runs, so a duration of n frames needs n + 1 of
// them. One second is 60 frames: after 60 the tween stands at 59/60, and frame 61 finishes it. The
// same extra frame explains the counts of 16, 31 and 61 in the tests below.
TEST_F(TweenFixture, MoveToLandsExactlyAtTheEndAndCompletesOnce) {
    auto* go = GameObject::Create("x");
    go->transform()->SetLocalPosition({-3, 4, 0});
    int completed = 0;
    const Vector3 target(10.3f, -7.1f, 0);
    Tween::MoveTo(go->transform(), target, 1.0f, EaseType::InOutSine).OnComplete([&] { ++completed; });
    EXPECT_TRUE(Tween::IsTweening(go->transform()));
    Frames(60); // 59/60 s of movement
    EXPECT_NE(go->transform()->position(), target);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(go->transform()->position(), target); // exact, not approximately
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tween::IsTweening(go->transform()));
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(go->transform()->position(), target);
}

// The child starts at world (100, 0), inherited from its parent. Sixteen frames are 0.25 s of the
// 0.5 s, so x is 100 + (10 - 100) / 2 = 55 and y is 10. At the end the local x is (10 - 100) / 2 =
// -45, because the parent's offset and its scale of 2 are both undone.
TEST_F(TweenFixture, MoveToTargetsWorldSpaceUnderAMovedParent) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetLocalPosition({100, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 1});
    auto* go = GameObject::Create("x", parent->transform());
    Tween::MoveTo(go->transform(), {10, 20, 0}, 0.5f);
    Frames(16);
    Vector3 half = go->transform()->position();
    EXPECT_NEAR(half.x, 55, 1e-3); // half-way in world space
    EXPECT_NEAR(half.y, 10, 1e-3);
    Frames(15);
    EXPECT_NEAR(go->transform()->position().x, 10, 1e-4);
    EXPECT_NEAR(go->transform()->position().y, 20, 1e-4);
    EXPECT_NEAR(go->transform()->localPosition().x, -45, 1e-4);
}

// From 300 to 600 in one second, 31 frames give half the way, 450. The x written in between must
// survive to the end, so the tween may write only y and must not put back a whole position
// remembered from its start.
TEST_F(TweenFixture, LocalMoveYKeepsTheOtherAxesAndFollowsEase) {
    auto* go = GameObject::Create("tip");
    go->transform()->SetLocalPosition({5, 300, 1});
    Tween::LocalMoveY(go->transform(), 600, 1.0f, EaseType::Linear);
    Frames(31);
    EXPECT_NEAR(go->transform()->localPosition().y, 450, 1e-2);
    go->transform()->SetLocalPosition({8, go->transform()->localPosition().y, 1}); // someone else moves x
    Frames(30);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(8, 600, 1));
}

TEST_F(TweenFixture, TweenOnADestroyedObjectStopsSilently) {
    auto* go = GameObject::Create("x");
    int completed = 0;
    TweenHandle h = Tween::MoveTo(go->transform(), {10, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    Frames(10);
    // Destroy takes effect only at the end of the frame, so the object still exists while the next
    // frame runs and the handle is checked after it.
    Object::Destroy(go);
    Frames(1); // destroyed at the end of this frame
    EXPECT_FALSE(h.IsActive());
    Frames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    // Kill(true) on a live tween jumps to the end and calls back. Here the tween is already gone,
    // so the completion count has to stay 0.
    h.Kill(true); // a dead handle is harmless
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenFixture, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    Tween::LocalMoveTo(a->transform(), {1, 0, 0}, 0.5f);
    Tween::LocalMoveTo(b->transform(), {1, 0, 0}, 0.5f).SetUnscaledTime();
    // Set after both tweens are created and before any frame runs, so neither has moved yet. The
    // 31 frames cover the full 0.5 s for b, which follows unscaled time, while a gets no game time
    // at all.
    Time::timeScale = 0;
    Frames(31);
    EXPECT_EQ(a->transform()->localPosition().x, 0);
    EXPECT_EQ(b->transform()->localPosition().x, 1);
}

TEST_F(TweenFixture, DelayRelativeFromAndKill) {
    auto* go = GameObject::Create("x");
    go->transform()->SetLocalPosition({1, 1, 0});
    // With SetRelative the vector is an amount to add, so the end is (1, 1, 0) + (0, 10, 0) = (1,
    // 11, 0). The delay takes 15 frames, the movement 30, and one more is the frame that counts no
    // time.
    Tween::LocalMoveTo(go->transform(), {0, 10, 0}, 0.5f).SetRelative().SetDelay(0.25f);
    Frames(15); // the delay: not moved yet
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 1, 0));
    Frames(1);
    Frames(30);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 11, 0));

    // From: jumps to the target and comes back.
    Tween::LocalMoveTo(go->transform(), {1, 0, 0}, 0.5f).From();
    // The first frame already shows the given value (1, 0, 0). The tween then runs back to (1, 11,
    // 0), where the object stood when From was called.
    Frames(1);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 0, 0));
    Frames(30);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 11, 0));

    int completed = 0;
    Tween::ScaleTo(go->transform(), {3, 3, 3}, 1.0f).OnComplete([&] { ++completed; });
    Frames(5);
    // Kill returns how many tweens it ended. Only the scale tween is left on this transform, as
    // the two moves before it have finished.
    EXPECT_EQ(Tween::Kill(go->transform(), true), 1); // complete: jump to the end, call back
    EXPECT_EQ(go->transform()->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, ValueTweenDiesWithItsOwner) {
    auto* owner = GameObject::Create("owner");
    std::vector<float> seen;
    // 0.1 s is 6 frames, so 7 are enough, and the last value delivered must be exactly 1. The
    // callback holds a reference to the local vector, which therefore has to outlive the tween.
    Tween::Value(owner, 0, 1, 0.1f, [&](float v) { seen.push_back(v); });
    Frames(7);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1.0f);
    seen.clear();
    // This tween lasts a full second, far longer than the 13 frames run after it starts. If it
    // survived its owner, the vector would keep growing during the last 10 frames.
    Tween::Value(owner, 0, 1, 1.0f, [&](float v) { seen.push_back(v); });
    Frames(2);
    Object::Destroy(owner);
    Frames(1);
    size_t before = seen.size();
    Frames(10);
    EXPECT_EQ(seen.size(), before);
}

// Adds a temporary asset folder and log capture to the tween setup, so that transitions can be
// loaded from prefab JSON and their load errors read back.
class TransitionFixture : public TweenFixture {
protected:
    void SetUp() override {
        TweenFixture::SetUp();
        assets.emplace("fistline-transition");
        Log::SetCapture(true);
        Log::ClearCaptured();
    }
    void TearDown() override {
        // The base class clears the scene and the tweens first, so no prefab instance is left when
        // the asset folder goes away.
        TweenFixture::TearDown();
        assets.reset();
        Log::SetCapture(false);
    }
    // Every call writes the same file, so the cache is emptied before loading; otherwise a prefab
    // cached by an earlier call could answer for the new text. Gives null when the prefab does not
    // load.
    GameObject* Load(const std::string& json) {
        assets->Write("Prefab/T.json", json);
        Resources::UnloadUnusedAssets();
        return Prefab::Instantiate(Resources::Load<PrefabAsset>("Prefab/T"));
    }
    // Optional because the folder takes its name from the running test, so it is built in SetUp
    // and destroyed in TearDown.
    std::optional<AssetFolder> assets;
};

// Both moves start together. The door needs 0.25 s, the panel 0.25 s of delay plus 0.5 s of
// movement, so the whole transition ends at 0.75 s, which is 16 + 30 frames. Done is called once,
// only after the slower move. In a target, "#" means the prefab's own object and "#Door" its
// child.
TEST_F(TransitionFixture, BeginRunsEveryMoveAndReportsCompletion) {
    GameObject* go = Load(R"({"name": "Panel", "transform": {"position": [0, 50, 0]},
        "components": [{"type": "TweenTestReceiver"},
          {"type": "Transition", "moves": [
             {"offset": [0, 100, 0], "time": 0.5, "delay": 0.25, "ease": "OutQuad"},
             {"position": [7, 0, 0], "time": 0.25, "space": "World", "target": "#Door"}],
           "onComplete": [{"target": "#", "method": "Done", "arg": 3}]}],
        "children": [{"name": "Door"}]})");
    ASSERT_TRUE(go);
    auto* t = go->GetComponent<Transition>();
    auto* r = go->GetComponent<TweenTestReceiver>();
    Transform* door = go->transform()->Find("Door");
    EXPECT_EQ(Transition::BeginAll(go), 1);
    EXPECT_TRUE(t->isPlaying());
    Frames(16); // 0.25 s: the door has arrived, the panel only now starts
    EXPECT_EQ(door->position(), Vector3(7, 0, 0));
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 50, 0));
    EXPECT_TRUE(r->calls.empty());
    Frames(30);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 150, 0));
    EXPECT_EQ(r->calls, std::vector<int>{3});
    EXPECT_FALSE(t->isPlaying());
}

// An offset counts from where the object stands when Begin is called: the first run is cut off at
// 5, the second goes from there to 15. Deactivating the object during the third run stops it in
// place.
TEST_F(TransitionFixture, BeginAgainRestartsAndDisablingStops) {
    GameObject* go = Load(R"({"name": "P", "components": [{"type": "TweenTestReceiver"},
        {"type": "Transition", "moves": [{"offset": [10, 0, 0], "time": 1}],
         "onComplete": [{"target": "#", "method": "Done", "arg": 1}]}]})");
    ASSERT_TRUE(go);
    auto* t = go->GetComponent<Transition>();
    t->Begin();
    Frames(31);
    float halfway = go->transform()->localPosition().x;
    EXPECT_NEAR(halfway, 5, 1e-3);
    t->Begin(); // from where it stands, another 10
    Frames(61);
    EXPECT_NEAR(go->transform()->localPosition().x, halfway + 10, 1e-4);
    EXPECT_EQ(go->GetComponent<TweenTestReceiver>()->calls.size(), 1u); // the interrupted run never completes
    t->Begin();
    Frames(10);
    go->SetActive(false);
    EXPECT_FALSE(t->isPlaying());
    float stoppedAt = go->transform()->localPosition().x;
    Frames(60);
    EXPECT_EQ(go->transform()->localPosition().x, stoppedAt);
}

TEST_F(TransitionFixture, BadMovesAreLoadErrors) {
    struct Case {
        const char* move;
        const char* message;
    } cases[] = {
        {R"({"time": 1})", "exactly one of 'offset' and 'position'"},
        {R"({"offset": [1, 0, 0], "position": [1, 0, 0]})", "exactly one of 'offset' and 'position'"},
        {R"({"offset": [1, 0, 0], "ease": "Wobble"})", "not a EaseType"},
        {R"({"offset": [1, 0, 0], "space": "Screen"})", "'space' must be"},
        {R"({"offset": [1, 0, 0], "time": -1})", "'time' must not be negative"},
        {R"({"offset": [1, 0, 0], "speed": 2})", "unknown field 'speed'"},
    };
    // The log is cleared for each case because the first two expect the same message, and the
    // second could otherwise pass on what the first logged.
    for (const Case& c : cases) {
        Log::ClearCaptured();
        GameObject* go = Load(std::string(R"({"name": "P", "components": [{"type": "Transition", "moves": [)") + c.move + "]}]}");
        EXPECT_FALSE(go) << c.move;
        EXPECT_TRUE(Log::CapturedContains(c.message)) << c.move << " should log " << c.message;
        EXPECT_TRUE(Log::CapturedContains("Prefab/T")) << c.move;
    }
}

} // namespace
