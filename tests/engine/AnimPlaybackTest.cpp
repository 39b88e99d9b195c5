// Clips played by Animator and by the legacy Animation: properties by path, colours, events
// at their frames, restarts, ends of states, backwards play, cross-fades and loops.
#include "AssetFolder.h"

#include "engine/EngineTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Animatable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Plays clips on real scene objects in steps of 1/60 s and checks poses, events and state after a
// known number of frames. Clips and prefabs are written as JSON into a temporary asset folder and
// loaded through Resources, so the file readers are exercised too. AnimTestTint receives colour
// tracks through IColorTarget, and AnimTestReceiver notes the frame in which an event arrives. The
// scene, the clock, the tweens and the log are shared by the whole process, so AnimFixture resets
// them before a test. The frame after Play shows the start time, so n frames show (n - 1) / 60 s.
class AnimTestTint : public Behaviour, public IColorTarget {
public:
    Color color = Color::White();
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
};

// Records every animation event it receives, with the frame it arrived in.
class AnimTestReceiver : public Behaviour {
public:
    // The frame number is kept with the argument so a test can tell a late or doubled event from a
    // correct one.
    struct Call {
        long long frame;
        int value;
    };
    std::vector<Call> calls;
    void OnHit(int v) { calls.push_back({Time::frameCount(), v}); }
    // Clips name the method as text, so the string registered here must match the "method" written
    // in the events.
    static void Reflect(TypeBuilder<AnimTestReceiver>& t) { t.Method("OnHit", &AnimTestReceiver::OnHit); }
};

// Gives a test an empty scene, a clock at zero, a fresh asset folder and a captured log, plus
// helpers that write clips and step frames.
class AnimFixture : public ::testing::Test {
protected:
    // Runs once for the suite. The names given here are the ones prefab files use as a component's
    // "type", so they must be registered before a prefab is instantiated.
    static void SetUpTestSuite() {
        RegisterEngineTypes();
        auto& r = TypeRegistry::Get();
        r.Add<AnimTestTint>("AnimTestTint").Base<Behaviour>();
        r.Add<AnimTestReceiver>("AnimTestReceiver", &AnimTestReceiver::Reflect).Base<Behaviour>();
    }
    // The clock reset makes the first frame number 1, which the absolute frame numbers in the
    // tests depend on. Log lines are captured, and cleared, so a test can count its own warnings.
    void SetUp() override {
        Scene::Current().Clear();
        Tween::KillAll();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        assets.emplace("fistline-anim");
        Log::SetCapture(true);
        Log::ClearCaptured();
    }
    // Objects go first, while the folder their assets came from still exists.
    void TearDown() override {
        Scene::Current().Clear();
        assets.reset();
        Log::SetCapture(false);
    }
    void Write(const std::string& rel, const std::string& text) { assets->Write(rel, text); }
    // Runs n frames of 1/60 s at once; 31 frames after Play bring a clip at normal speed to 30/60
    // = 0.5 s.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    }
    std::shared_ptr<AnimationClip> Clip(const std::string& name) { return Resources::Load<AnimationClip>("Anim/" + name); }

    // A 1 s clip: x of the object 0 -> 10, linearly.
    void WriteSlide(const std::string& name, const std::string& wrap = "Once") {
        // No "length" is written, so the clip lasts until its last key at 1 s. That makes x ten
        // times the clip time: 0.5 s reads 5.
        Write("Anim/" + name + ".json", R"({"wrapMode": ")" + wrap +
                                            R"(", "tracks": [{"property": "localPosition.x", "keys": [[0, 0], [1, 10]]}]})");
    }

    // Optional, so the folder is made anew in SetUp and removed in TearDown rather than living as
    // long as the fixture object.
    std::optional<AssetFolder> assets;
};

// One clip drives a grandchild's position, the object's own alpha and an event, so path lookup,
// colour target and method call are checked on the same frames.
TEST_F(AnimFixture, ClipMovesChildByPathTintsAndFiresEventOnItsFrame) {
    Write("Anim/Door.json", R"({"length": 1,
        "tracks": [{"path": "Panel/Icon", "property": "localPosition.y", "keys": [[0, 0], [1, 10]]},
                   {"property": "color.a", "keys": [[0, 1], [1, 0]]}],
        "events": [{"time": 0.5, "method": "OnHit", "arg": 7}]})");
    Write("Prefab/Door.json", R"({"name": "Door", "components": [
        {"type": "AnimTestTint"}, {"type": "AnimTestReceiver"},
        {"type": "Animation", "clip": "@Anim/Door"}],
        "children": [{"name": "Panel", "children": [{"name": "Icon", "transform": {"position": [3, 0, 0]}}]}]})");
    GameObject* door = Prefab::Instantiate(Resources::Load<PrefabAsset>("Prefab/Door"));
    ASSERT_TRUE(door);
    Transform* icon = door->transform()->Find("Panel/Icon");
    auto* tint = door->GetComponent<AnimTestTint>();
    auto* receiver = door->GetComponent<AnimTestReceiver>();
    EXPECT_TRUE(door->GetComponent<Animation>()->IsPlaying("Door")); // playAutomatically

    Frames(1); // frame 1 shows time 0
    EXPECT_FLOAT_EQ(icon->localPosition().y, 0);
    EXPECT_FLOAT_EQ(tint->color.a, 1);
    Frames(29); // frame 30: 29/60 s
    EXPECT_TRUE(receiver->calls.empty());
    Frames(1); // frame 31: 0.5 s
    // Stops the test if the event is missing, as calls[0] is read next.
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0].frame, 31);
    EXPECT_EQ(receiver->calls[0].value, 7);
    EXPECT_NEAR(icon->localPosition().y, 5, 1e-4);
    EXPECT_FLOAT_EQ(icon->localPosition().x, 3); // untouched components stay
    EXPECT_NEAR(tint->color.a, 0.5f, 1e-4);
    // The track names color.a alone, so red keeps the 1 it had from white.
    EXPECT_FLOAT_EQ(tint->color.r, 1);
    // 71 frames in total, 70/60 s, which is past the end of the 1 s clip.
    Frames(40);
    EXPECT_FLOAT_EQ(icon->localPosition().y, 10); // Once: holds the end pose
    EXPECT_FALSE(door->GetComponent<Animation>()->isPlaying());
    // Frames after the end do not send the event a second time.
    EXPECT_EQ(receiver->calls.size(), 1u);
}

TEST_F(AnimFixture, EventAtTheEndFiresWhenTheClipEnds) {
    Write("Anim/End.json", R"({"length": 0.5, "events": [{"time": 0.5, "method": "OnHit", "arg": 2}]})");
    auto* go = GameObject::Create("x");
    auto* r = go->AddComponent<AnimTestReceiver>();
    auto* anim = go->AddComponent<Animation>();
    anim->clip = Clip("End");
    ASSERT_TRUE(anim->Play());
    // Frame 30 shows 29/60 s, just short of the 0.5 s end; the next frame reaches it, fires the
    // event and stops the clip.
    Frames(30);
    EXPECT_TRUE(r->calls.empty());
    EXPECT_TRUE(anim->isPlaying());
    Frames(1);
    ASSERT_EQ(r->calls.size(), 1u);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ((*anim)["End"].time(), 0); // rewound when it stopped
}

TEST_F(AnimFixture, LoopingEventsFireOncePerLoop) {
    Write("Anim/Loop.json", R"({"length": 0.5, "wrapMode": "Loop", "events": [
        {"time": 0, "method": "OnHit", "arg": 0}, {"time": 0.25, "method": "OnHit", "arg": 1},
        {"time": 0.5, "method": "OnHit", "arg": 2}]})");
    auto* go = GameObject::Create("x");
    auto* r = go->AddComponent<AnimTestReceiver>();
    auto* anim = go->AddComponent<Animation>();
    anim->clip = Clip("Loop");
    anim->Play();
    Frames(61); // two loops: frame 1 is time 0, frame 61 is 1.0 s
    std::vector<std::pair<long long, int>> got;
    for (auto& c : r->calls) got.emplace_back(c.frame, c.value);
    // Frame 31 is 0.5 s, where one loop ends and the next begins: the end event (2) comes before
    // the start event (0). The event at 0.25 s falls on frames 16 and 46, 30 frames apart.
    std::vector<std::pair<long long, int>> want{{1, 0}, {16, 1}, {31, 2}, {31, 0}, {46, 1}, {61, 2}, {61, 0}};
    EXPECT_EQ(got, want);
    // Normalised time keeps counting across loops: 1.0 s of a 0.5 s clip is 2, not 0.
    EXPECT_NEAR((*anim)["Loop"].normalizedTime(), 2.0f, 1e-4);
}

TEST_F(AnimFixture, AnimatorPlayRestartsAndReportsTheEndOfAState) {
    WriteSlide("Open");
    Write("Anim/Idle.json", R"({"wrapMode": "Loop", "tracks": [{"property": "localScale.y", "keys": [[0, 1], [1, 2]]}]})");
    auto* go = GameObject::Create("x");
    // Kept inactive while it is set up, so that the states and the default state are in place when
    // activation enters "Open".
    go->SetActive(false);
    auto* a = go->AddComponent<Animator>();
    // The fields are name, clip, speed, loop override and the state to enter at the end; an empty
    // last field names none.
    a->states = {{"Open", Clip("Open"), 1, LoopOverride::FromClip, "Idle"}, {"Idle", Clip("Idle"), 1, LoopOverride::FromClip, ""}};
    a->defaultState = "Open";
    std::vector<std::pair<long long, std::string>> ends;
    a->onStateEnd = [&](const std::string& s) { ends.emplace_back(Time::frameCount(), s); };
    go->SetActive(true);
    EXPECT_TRUE(a->IsInState("Open"));

    Frames(31); // 0.5 s
    EXPECT_NEAR(go->transform()->localPosition().x, 5, 1e-4);
    // Playing the state already running starts it over instead of being ignored, and the time
    // reads 0 before another frame has run.
    a->Play("Open");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0);
    Frames(1); // restarted: this frame shows time 0
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0);
    EXPECT_FALSE(a->stateEnded());

    Frames(59);
    EXPECT_TRUE(ends.empty());
    Frames(1); // 1 s after the restart
    ASSERT_EQ(ends.size(), 1u);
    // 31 frames, the restart frame, 59 more and the last one make 92, which is 60/60 s after the
    // restart.
    EXPECT_EQ(ends[0], (std::pair<long long, std::string>{92, "Open"}));
    // The end pose is written although the animator has already moved on to "Idle", whose clip
    // scales y and leaves x alone.
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10);
    EXPECT_TRUE(a->IsInState("Idle")); // "next"
    EXPECT_FALSE(a->stateEnded());

    // Unknown names are logged once and change nothing.
    a->Play("Nope");
    a->Play("Nope");
    EXPECT_TRUE(a->IsInState("Idle"));
    int warnings = 0;
    // The comparison adds 1 for a matching line, so two failed Play calls must leave a count of 1.
    for (auto& line : Log::Captured()) warnings += line.find("no state 'Nope'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimFixture, DisabledAnimatorNeitherAdvancesNorWrites) {
    WriteSlide("Open");
    auto* go = GameObject::Create("x");
    auto* a = go->AddComponent<Animator>();
    a->states = {{"Open", Clip("Open"), 1, LoopOverride::FromClip, ""}};
    // Asks the animator to remember its state and time while disabled, which the resume below
    // depends on.
    a->keepStateOnDisable = true;
    a->Play("Open");
    Frames(13); // 0.2 s
    a->SetEnabled(false);
    // A position the clip never produces, so a write by the disabled animator would show.
    go->transform()->SetLocalPosition({-1, 0, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, -1);
    EXPECT_NEAR(a->normalizedTime(), 0.2f, 1e-4);
    a->SetEnabled(true); // keeps its state and resumes where it was
    Frames(1);
    // The clip stood at 12/60 s, x = 2; one more frame adds 10/60. The 30 disabled frames do not
    // count.
    EXPECT_NEAR(go->transform()->localPosition().x, 2 + 10.0f / 60, 1e-4);
    EXPECT_TRUE(a->IsInState("Open"));
}

TEST_F(AnimFixture, LoopOverrideAndAnimatorStateInfo) {
    WriteSlide("Slide");
    auto* go = GameObject::Create("x");
    auto* a = go->AddComponent<Animator>();
    // The clip itself is written as "Once", so looping here proves that the state's override wins.
    a->states = {{"Spin", Clip("Slide"), 2, LoopOverride::Loop, ""}};
    int ends = 0;
    a->onStateEnd = [&](const std::string&) { ++ends; };
    a->Play("Spin");
    Frames(46); // 45 frames at double speed: 1.5 s of clip
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Spin"));
    EXPECT_TRUE(info.loop);
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-4);
    // 1.5 s into a looping 1 s clip is 0.5 s into the second pass, where x is 5.
    EXPECT_NEAR(go->transform()->localPosition().x, 5, 1e-3);
    EXPECT_EQ(ends, 1); // each completed loop
}

TEST_F(AnimFixture, LegacyStateRunsBackFromWhereItStands) {
    WriteSlide("Lever");
    auto* go = GameObject::Create("x");
    auto* anim = go->AddComponent<Animation>();
    anim->clip = Clip("Lever");
    anim->Play("Lever");
    Frames(37); // 0.6 s
    AnimationState& s = (*anim)["Lever"];
    EXPECT_NEAR(s.normalizedTime(), 0.6f, 1e-4);
    // Changing the speed of a playing state takes effect from where it is. From 36/60 s, 35 frames
    // back leave 1/60 s, so x is 10/60 and the state is still playing.
    s.speed = -1;
    Frames(35);
    EXPECT_TRUE(anim->IsPlaying("Lever"));
    EXPECT_NEAR(go->transform()->localPosition().x, 10.0f / 60, 1e-3);
    Frames(1); // 36 frames back: at 0, stopped
    EXPECT_FALSE(anim->IsPlaying("Lever"));
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0);
    // Once stopped, further frames must not carry the time below 0 or move the object.
    Frames(5);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0);

    // Played again backwards from its end ("normalised time 1, speed -1").
    s.SetNormalizedTime(1);
    anim->Play("Lever");
    Frames(1);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10);
    // 30 frames back from 1 s is 0.5 s, so x is 5.
    Frames(30);
    EXPECT_NEAR(go->transform()->localPosition().x, 5, 1e-3);
    // A stopped state with a negative speed starts from its end.
    anim->Stop();
    // Stopping rewinds the time to 0, from where a backwards run would be over at once, so Play
    // starts such a state at its end.
    anim->Play("Lever");
    Frames(1);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10);
}

TEST_F(AnimFixture, CrossFadeAloneBlendsInFromTheCurrentPose) {
    WriteSlide("Lever");
    auto* go = GameObject::Create("x");
    // Starts away from the clip's first value, 0, so the share of the old pose can be read from x.
    go->transform()->SetLocalPosition({10, 0, 0});
    auto* anim = go->AddComponent<Animation>();
    anim->clip = Clip("Lever");
    AnimationState& s = (*anim)["Lever"];
    s.SetNormalizedTime(0);
    anim->CrossFade("Lever", 0.5f);
    Frames(1); // weight 1/30 of the clip at time 0, the rest where the object stands
    // With a 0.5 s fade one frame is worth (1/60) / 0.5 = 1/30 of the weight, so x is 10 * 29/30,
    // about 9.67.
    EXPECT_NEAR(go->transform()->localPosition().x, 10 * (1 - 1.0f / 30), 1e-3);
    Frames(30);
    // After 31 frames the weight is held at 1 and the clip stands at 30/60 s, so nothing of the
    // old 10 is left in x.
    EXPECT_NEAR(go->transform()->localPosition().x, 5, 1e-3); // fully the clip at 0.5 s
}

TEST_F(AnimFixture, LegacyStateTimeSetEachFrameWithSpeedZero) {
    WriteSlide("Gate");
    auto* go = GameObject::Create("x");
    auto* anim = go->AddComponent<Animation>();
    anim->clip = Clip("Gate");
    AnimationState& s = (*anim)["Gate"];
    s.speed = 0;
    // The time is set before Play, which has to keep it: the speed is 0, so nothing else would
    // bring x to 2.5.
    s.SetTime(0.25f);
    anim->Play("Gate");
    Frames(3);
    EXPECT_NEAR(go->transform()->localPosition().x, 2.5f, 1e-4);
    s.SetTime(1);
    Frames(3); // at the end with speed 0 it holds and keeps playing
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10);
    EXPECT_TRUE(anim->IsPlaying("Gate"));
}

TEST_F(AnimFixture, CrossFadeBlendsThenSwitches) {
    WriteSlide("Walk", "Loop");
    Write("Anim/Jump.json", R"({"length": 1, "wrapMode": "ClampForever",
        "tracks": [{"property": "localPosition.x", "keys": [[0, 100], [1, 100]]}]})");
    auto* go = GameObject::Create("x");
    auto* anim = go->AddComponent<Animation>();
    anim->clips = {Clip("Walk"), Clip("Jump")};
    anim->Play("Walk");
    Frames(1);
    anim->CrossFade("Jump", 0.5f);
    Frames(15); // half-way: both contribute
    // The fade is 15/30 done and "Walk" is at 15/60 s with x = 2.5, so the blend is 0.5 * 100 +
    // 0.5 * 2.5 = 51.25.
    float x = go->transform()->localPosition().x;
    EXPECT_GT(x, 40);
    EXPECT_LT(x, 60);
    EXPECT_TRUE(anim->IsPlaying("Walk"));
    Frames(15);
    EXPECT_FALSE(anim->IsPlaying("Walk"));
    EXPECT_TRUE(anim->IsPlaying("Jump"));
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 100);
    EXPECT_FLOAT_EQ((*anim)["Walk"].time(), 0); // stopped states are rewound
    // A fade of 0 is a cut.
    anim->CrossFade("Walk", 0);
    // Checked without running a frame: a cut changes which clip plays during the call itself.
    EXPECT_FALSE(anim->IsPlaying("Jump"));
    EXPECT_TRUE(anim->IsPlaying("Walk"));
}

TEST_F(AnimFixture, UnknownLegacyClipIsLoggedOnce) {
    WriteSlide("A");
    auto* go = GameObject::Create("x");
    auto* anim = go->AddComponent<Animation>();
    anim->clips = {Clip("A")};
    EXPECT_FALSE(anim->Play("B"));
    (*anim)["B"].speed = 3; // a detached dummy: harmless
    // Unlike the index operator, which hands out a dummy, GetState returns null for an unknown
    // name, and the dummy was not stored under "B".
    EXPECT_EQ(anim->GetState("B"), nullptr);
    int warnings = 0;
    for (auto& line : Log::Captured()) warnings += line.find("no clip named 'B'") != std::string::npos;
    // Play, the index operator and GetState all asked for "B", yet a single warning is left.
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimFixture, EventThatDeactivatesItsObjectIsSafe) {
    Write("Anim/Close.json", R"({"length": 0.1,
        "tracks": [{"property": "active", "keys": [[0, 1], [0.1, 0]]}],
        "events": [{"time": 0.1, "method": "OnHit", "arg": 1}]})");
    auto* go = GameObject::Create("x");
    auto* anim = go->AddComponent<Animation>();
    go->AddComponent<AnimTestReceiver>();
    anim->clip = Clip("Close");
    anim->Play();
    // The clip's end falls on frame 7, at 6/60 = 0.1 s, where "active" has dropped to 0 and the
    // event is due. The remaining frames check that an object switched off by its own clip causes
    // no trouble.
    Frames(10);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(anim->isPlaying()); // disabling stops it
}

TEST_F(AnimFixture, ClipFileErrorsNameFileAndEntry) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"tracks": [{"property": "position.x", "keys": [[0, 1]]}]})", "tracks[0]: unknown property"},
        {R"({"tracks": [{"property": "fill"}]})", "tracks[0]: missing 'keys'"},
        {R"({"tracks": [{"property": "fill", "keys": [[0]]}]})", "tracks[0].keys[0]"},
        {R"({"tracks": [{"property": "fill", "keys": [], "target": 1}]})", "tracks[0]: unknown field 'target'"},
        {R"({"events": [{"time": 0.2}]})", "events[0]: 'method' must name a method"},
        {R"({"events": [{"time": -1, "method": "X"}]})", "events[0]: 'time'"},
        {R"({"length": 0.5, "events": [{"time": 0.7, "method": "X"}]})", "after the end of the clip"},
        {R"({"wrapMode": "Forever"})", "'wrapMode' must be"},
        {R"({"loop": true})", "unknown field 'loop'"},
        {R"([1, 2])", "a clip file holds an object"},
    };
    for (const Case& c : cases) {
        // Drops lines from the case before, which name the same file and could satisfy this one.
        Log::ClearCaptured();
        // The cases share one path, so anything still loaded from an earlier one must go before
        // the rewritten file is read.
        Resources::UnloadUnusedAssets();
        Write("Anim/Bad.json", c.json);
        EXPECT_FALSE(Resources::Load<AnimationClip>("Anim/Bad")) << c.json;
        bool found = false;
        // The file name and the message must stand in the same line; finding them in two separate
        // lines does not count.
        for (auto& line : Log::Captured())
            found = found || (line.find("Anim/Bad.json") != std::string::npos && line.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << c.json << " should log " << c.message;
    }
}

TEST_F(AnimFixture, AnimatorFromPrefabFields) {
    WriteSlide("Open");
    Write("Prefab/Char.json", R"({"name": "Char", "components": [{"type": "Animator", "defaultState": "Open",
        "updateMode": "UnscaledTime",
        "states": [{"name": "Open", "clip": "@Anim/Open", "speed": 2, "loop": true}, {"name": "Shut", "clip": null}]}]})");
    GameObject* go = Prefab::Instantiate(Resources::Load<PrefabAsset>("Prefab/Char"));
    ASSERT_TRUE(go);
    auto* a = go->GetComponent<Animator>();
    // A state whose clip is null is accepted and kept, so "Shut" is counted as well.
    ASSERT_EQ(a->states.size(), 2u);
    // "loop": true in the file becomes the Loop override; the field has three values, and the
    // error at the end of this test lists them.
    EXPECT_EQ(a->states[0].loop, LoopOverride::Loop);
    EXPECT_EQ(a->states[0].speed, 2);
    EXPECT_EQ(a->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_TRUE(a->IsInState("Open"));
    Time::timeScale = 0; // unscaled: runs while the game is paused
    Frames(16);
    // At double speed 15/60 s becomes 0.5 s of clip, so x is 5 even though the time scale is 0.
    EXPECT_NEAR(go->transform()->localPosition().x, 5, 1e-3);
    // The time scale is a static value, so it is put back for the code that follows.
    Time::timeScale = 1;

    Write("Prefab/BadChar.json", R"({"name": "C", "components": [{"type": "Animator", "states": [{"name": "A", "loop": 3}]}]})");
    Log::ClearCaptured();
    // A wrong value in one field makes the whole prefab fail: no half-built object is returned.
    EXPECT_FALSE(Prefab::Instantiate(Resources::Load<PrefabAsset>("Prefab/BadChar")));
    EXPECT_TRUE(Log::CapturedContains("expected true, false or null"));
}

} // namespace
