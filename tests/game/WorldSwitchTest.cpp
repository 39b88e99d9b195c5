// Switches and mechanisms: what strikes a switch by each path, firing once, switching off and
// re-arming, alternating pairs, reversed animations, targets that run back from where they
// stand, each switch type's action, motor structures, blasts on loose structures, the ground
// cut that frees hinges, and a launcher's rocket.
#include "WorldFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Transition.h"
#include "engine/destructible/DestructibleFixtureGroup.h"
#include "engine/destructible/DestructibleSprite.h"
#include "engine/destructible/ExplosionStamp.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/PValue.h"
#include "world/Bomb.h"
#include "world/Missile.h"
#include "world/MissileMovement.h"
#include "world/Player.h"
#include "world/Struct.h"
#include "world/Switch.h"
#include "world/SwitchTargetAnim.h"

#include <fmt/format.h>

namespace world_test {
namespace {

// Runs switches in a live physics scene and checks what a strike does to them and to what they
// control. A test builds a switch, wires targets or effects to it, throws a tagged ball at it or
// calls it directly, and lets frames pass before it reads the outcome. Switches and doors hang
// from the stage that MakeManagers sets up, so a test that loops over cases clears the scene and
// calls MakeManagers again before it builds anything. Frames last about 1/60 s, and the distances,
// waits and tolerances in the tests are worked out from that.
class WorldSwitch : public WorldFixture {
protected:
    // A 1 x 1 switch at `at`: a static trigger or a solid block, with its type.
    Switch* MakeSwitch(const char* name, Vector3 at, SwitchType type, bool trigger) {
        GameObject* go = Block(name, "Untagged", at, {1, 1});
        go->transform()->SetParent(stage->transform(), true);
        go->GetComponent<BoxCollider2D>()->SetIsTrigger(trigger);
        Switch* s = go->AddComponent<Switch>();
        s->m_switchType = type;
        return s;
    }
    // Counts each firing: every firing creates one instance of the effect under the stage.
    void CountFirings(Switch* s) {
        // The switch's own transform serves as the place, because an effect without a place is
        // skipped and would leave nothing to count. ASSERT_TRUE leaves this helper only: if the
        // prefab fails to load, the calling test runs on with no effect attached.
        SwitchEffectData e;
        e.effectTemplate = Resources::Load<PrefabAsset>("Prefab/AudioSource");
        ASSERT_TRUE(e.effectTemplate);
        e.transform = Ref<Transform>(s->transform());
        s->m_switchEffects.push_back(e);
    }
    // Counts the stage's direct children whose name begins with AudioSource; rfind from position 0
    // is a prefix test, so a suffix on the name does no harm. The sum covers all switches of the
    // scene together, not one of them.
    int Firings() const {
        int n = 0;
        for (Transform* c : stage->transform()->children()) n += c->gameObject()->name.rfind("AudioSource", 0) == 0;
        return n;
    }
    // Something tagged `tag` flying into the switch from its left, gone again afterwards.
    void Strike(Switch* s, const char* tag) {
        // The ball starts 1.4 left of the centre, 0.9 from the near face of the 1 x 1 switch. At
        // speed 7, 18 frames carry it 2.1 units, so through a trigger it ends 0.7 past the centre,
        // while a solid switch stops it at the face. With the last frame a strike takes 19 frames,
        // about 0.32 s.
        const Vector3 at = s->transform()->position();
        Rigidbody2D* ball = Ball(tag, at - Vector3(1.4f, 0, 0), {7, 0});
        Frames(18);
        Object::Destroy(ball->gameObject());
        // One more frame lets the destruction take effect, so the next strike does not run into
        // the old ball.
        Frames(1);
    }
    // A clip that moves its object's local y from 0 to `rise` over `length` seconds, linearly.
    static std::shared_ptr<AnimationClip> RiseClip(const char* name, float length, float rise) {
        // Doubled braces are fmt's way to print a single one. With length 1 and rise 2 the keys
        // come out as [[0, 0], [1, 2]], and the linear tangents put the object at y = 1 after 0.5
        // s, a value tests can work out by hand.
        const std::string json = fmt::format(R"({{"name": "{}", "length": {}, "wrapMode": "ClampForever", "tracks": [
            {{"path": "", "property": "localPosition.y", "keys": {{"keys": [[0, 0], [{}, {}]], "tangents": "Linear"}}}}]}})",
                                             name, length, length, rise);
        PValue v;
        std::string error;
        EXPECT_TRUE(PValue::ParseJson(json, v, error)) << error;
        std::vector<std::string> errors;
        auto clip = AnimationClip::FromValue(v, std::string("Anim/") + name, errors);
        EXPECT_TRUE(clip) << (errors.empty() ? "" : errors.front());
        return clip;
    }
    // A door under the stage whose default clip raises it by 2 in `length` seconds, with a
    // SwitchTargetAnim unless `plain`.
    GameObject* Door(const char* name, Vector3 at, float length = 1.0f, bool plain = false) {
        // The object is built inactive and switched on last, so the clip and playAutomatically are
        // already set when its components first become active. A SwitchTargetAnim takes its
        // animLength from that clip, and the door must stand still until a switch plays it.
        GameObject* go = GameObject::Create(name, stage->transform());
        go->SetActive(false);
        go->transform()->SetLocalPosition(at);
        Animation* a = go->AddComponent<Animation>();
        a->clip = RiseClip(name, length, 2.0f);
        a->playAutomatically = false;
        if (!plain) go->AddComponent<SwitchTargetAnim>();
        go->SetActive(true);
        return go;
    }
    static float Y(GameObject* go) { return go->transform()->localPosition().y; }
};

// Strikes one switch per row and compares both isOn and the number of firings. Punch and Missile
// work by either path, Enemy and Ragdoll only through a trigger, and Explosion only by solid
// contact. A change to one path therefore must not be copied blindly to the other.
TEST_F(WorldSwitch, WhatStrikesASwitchThroughItsTriggerAndThroughASolidContact) {
    struct Case {
        bool trigger;
        const char* tag;
        bool fires;
    };
    const Case cases[] = {
        {true, "Punch", true},      {true, "Missile", true},  {true, "Enemy", true},   {true, "Ragdoll", true},
        {true, "Explosion", false}, {true, "Untagged", false}, {false, "Punch", true}, {false, "Missile", true},
        {false, "Explosion", true}, {false, "Enemy", false},  {false, "Ragdoll", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger ? "trigger, " : "solid, ") + c.tag);
        // Firings looks at everything under the stage, so effects left from the row before would
        // be counted again. The managers have to be made anew after the clear, because MakeSwitch
        // needs a stage to hang the switch on.
        Scene::Current().Clear();
        MakeManagers();
        Switch* s = MakeSwitch("Switch", {0, 0, 0}, SwitchType::Ani, c.trigger);
        CountFirings(s);
        Strike(s, c.tag);
        EXPECT_EQ(s->isOn, c.fires);
        EXPECT_EQ(Firings(), c.fires ? 1 : 0);
    }
}

// Runs the same sequence for the trigger and the solid path, since both have to hold back a second
// strike while the switch is on.
TEST_F(WorldSwitch, AStruckSwitchFiresOnceWithinItsOffTimeAndAgainAfterIt) {
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        Scene::Current().Clear();
        MakeManagers();
        Switch* s = MakeSwitch("Button", {0, 0, 0}, SwitchType::Ani, trigger);
        s->switchOffWaitTime = 2.0f;
        CountFirings(s);
        Strike(s, "Punch");
        Strike(s, "Punch"); // 0.3 s later
        EXPECT_EQ(Firings(), 1);
        // The two strikes take about 0.63 s together, so this wait brings the clock to about 2.43
        // s, beyond the 2 s off time even when that is counted from the first contact.
        Seconds(1.8f);
        EXPECT_FALSE(s->isOn) << "off again after its off time";
        Strike(s, "Punch");
        EXPECT_EQ(Firings(), 2);
    }
}

// Firing a switch clears isOn on the one its switchOff names, which makes the pair work like two
// ends of a toggle. The running total over both is 1 after A, still 1 after A again, 2 after B and
// 3 after the last A.
TEST_F(WorldSwitch, SwitchesNamingEachOtherAsSwitchOffAlternate) {
    // The distance between the two keeps strikes apart: a ball thrown at A runs from -3.4 to about
    // -1.3, well short of B's left face at 1.5, and one thrown at B starts at 0.6, to the right of
    // A.
    Switch* a = MakeSwitch("A", {-2, 0, 0}, SwitchType::Ani, true);
    Switch* b = MakeSwitch("B", {2, 0, 0}, SwitchType::Ani, true);
    a->switchOff = Ref<Switch>(b);
    b->switchOff = Ref<Switch>(a);
    a->switchOffWaitTime = b->switchOffWaitTime = 100; // only the partner re-arms them here
    CountFirings(a);
    CountFirings(b);
    Strike(a, "Punch");
    EXPECT_TRUE(a->isOn);
    Strike(a, "Punch");
    EXPECT_EQ(Firings(), 1) << "a second strike of A does nothing";
    Strike(b, "Punch");
    EXPECT_TRUE(b->isOn);
    EXPECT_FALSE(a->isOn) << "firing B re-arms A";
    Strike(a, "Punch");
    EXPECT_TRUE(a->isOn);
    EXPECT_FALSE(b->isOn) << "and firing A re-arms B";
    EXPECT_EQ(Firings(), 3);
}

// The same reversed settings go on a lever struck through its trigger and on a solid button, so
// the different outcome comes from the path of the strike alone.
TEST_F(WorldSwitch, AReversedSwitchStaysOnByItsTriggerAndReArmsAfterItsWaitBySolidContact) {
    Switch* lever = MakeSwitch("Lever", {-2, 0, 0}, SwitchType::Ani, true);
    Switch* button = MakeSwitch("Button", {2, 0, 0}, SwitchType::Ani, false);
    for (Switch* s : {lever, button}) {
        s->isAniReverse = true;
        s->aniReverseWaitTime = 1.0f;
        s->switchOffWaitTime = 0.5f;
    }
    GameObject* door = Door("Door", {0, 3, 0});
    lever->m_targets.emplace_back(door);
    Strike(lever, "Punch");
    Strike(button, "Punch");
    ASSERT_TRUE(lever->isOn);
    ASSERT_TRUE(button->isOn);
    SwitchTargetAnim* anim = door->GetComponent<SwitchTargetAnim>();
    EXPECT_FALSE(anim->playForward) << "a reversed switch plays its targets backwards";
    Seconds(1.2f);
    EXPECT_FALSE(button->isOn) << "the solid strike re-arms after aniReverseWaitTime";
    // More than 6 s have now passed since the lever was struck, far beyond both its 0.5 s off time
    // and its 1 s reverse wait, so neither of them re-arms it.
    Seconds(5.0f);
    EXPECT_TRUE(lever->isOn) << "struck through its trigger it stays on for the rest of the stage";
}

// The lever goes off 0.5 s after it fires, while the door's clip takes 1 s to rise by 2. The door
// should therefore turn at clip time 0.5 and height 1, and need another 0.5 s to come down.
// Starting the way back from the clip's end would show as a jump to 2 and a longer return.
TEST_F(WorldSwitch, ATargetSwitchedOffHalfwayRunsBackFromTheHalfInTheSameTime) {
    Switch* lever = MakeSwitch("Lever", {-3, 0, 0}, SwitchType::Ani, true);
    lever->switchOffWaitTime = 0.5f;
    GameObject* door = Door("Door", {2, 0, 0}, 1.0f);
    lever->m_targets.emplace_back(door);
    SwitchTargetAnim* anim = door->GetComponent<SwitchTargetAnim>();
    ASSERT_FLOAT_EQ(anim->animLength, 1.0f);
    // The fist is thrown by hand rather than with Strike, because Strike would run on for the rest
    // of its 19 frames and the first part of the rise would be missed.
    Rigidbody2D* fist = Ball("Punch", {-4.4f, 0, 0}, {7, 0});
    const int hitFrames = FramesUntil([&] { return lever->isOn; }, 60);
    ASSERT_TRUE(lever->isOn) << hitFrames;
    Object::Destroy(fist->gameObject());
    std::vector<float> up, down;
    // The predicate records the door's height each time it is asked, so FramesUntil doubles as a
    // sampler. Rising ends when playForward turns false, and the way back, sampled below, ends
    // when play does.
    const int upFrames = FramesUntil([&] { up.push_back(Y(door)); return !anim->playForward; }, 120);
    // The margin of 0.04 s is a little over two frames, which covers the frame on which the wait
    // happens to run out.
    EXPECT_NEAR(anim->currentTime, 0.5f, 0.04f) << "switched off at half its length";
    EXPECT_NEAR(Y(door), 1.0f, 0.1f);
    const int downFrames = FramesUntil([&] { down.push_back(Y(door)); return !anim->play; }, 120);
    EXPECT_EQ(anim->currentTime, 0.0f);
    EXPECT_NEAR(Y(door), 0.0f, 1e-4f);
    EXPECT_NEAR(downFrames, upFrames, 2) << "back from the half in the time it took to get there";
    // Halfway back it stands where it stood halfway up.
    ASSERT_GT(up.size(), 20u);
    // Half a second gives about 30 samples each way. The two size checks keep the middle index
    // valid and make sure the door really travelled instead of snapping into place.
    ASSERT_GT(down.size(), 20u);
    // Both middles should lie near height 0.5. The door moves about 0.033 per frame, so 0.08
    // allows for a shift of some two frames between the two runs.
    EXPECT_NEAR(down[down.size() / 2], up[up.size() / 2], 0.08f);
    Seconds(1.0f);
    EXPECT_NEAR(Y(door), 0.0f, 1e-4f) << "and stays shut";
}

// The list holds a destroyed target and an empty one ahead of the last live targets, so a loop
// that gave up at the first dead entry would leave First and Second at height 2.
TEST_F(WorldSwitch, AMoveSwitchWithAMissingTargetStillMovesTheOthers) {
    Switch* s = MakeSwitch("Switch", {-3, 0, 0}, SwitchType::Move, true);
    auto mover = [&](const char* name, float x) {
        GameObject* go = GameObject::Create(name, stage->transform());
        go->transform()->SetPosition(Vector3(x, 2, 0));
        Transition* t = go->AddComponent<Transition>();
        TransitionMove m;
        // The value is an offset from where the object stands: starting at y = 2, a move of 1.5
        // ends at 3.5, the height checked below. The wait of 0.5 s after the strike outlasts the
        // 0.3 s move.
        m.value = Vector3(0, 1.5f, 0);
        m.time = 0.3f;
        t->moves.push_back(m);
        return go;
    };
    GameObject* gone = mover("Gone", 0);
    GameObject* first = mover("First", 1);
    GameObject* second = mover("Second", 2);
    s->m_targets = {Ref<GameObject>(gone), Ref<GameObject>(), Ref<GameObject>(first), Ref<GameObject>(second)};
    Object::Destroy(gone);
    // The destroyed object has to be gone before the strike, otherwise the switch would still find
    // it alive and the dead reference would go untested.
    Frames(1);
    Strike(s, "Punch");
    Seconds(0.5f);
    EXPECT_NEAR(first->transform()->position().y, 3.5f, 1e-3f);
    EXPECT_NEAR(second->transform()->position().y, 3.5f, 1e-3f);
}

// A switch can act by being struck or by a direct SwitchOn call, and a type need not answer to
// both. Each row builds a fresh target, sets the switch off one way and compares the body type,
// the hinge and whether the target still exists.
TEST_F(WorldSwitch, EachTypeActsOnItsTargetsWhenStruckOrSwitchedOn) {
    struct Case {
        SwitchType type;
        bool bySwitchOn;
        const char* expect; // what becomes of the target
    };
    // Destory, Bomb and JointDisconnect act either way. The two RigBodyType rows act only when
    // struck, and HingeUseMotor only through SwitchOn. The last two types are expected to leave
    // the target alone here, since their work hangs on a ground cut.
    const Case cases[] = {
        {SwitchType::Destory, false, "destroyed"},          {SwitchType::Destory, true, "destroyed"},
        {SwitchType::Bomb, false, "exploded"},              {SwitchType::Bomb, true, "exploded"},
        {SwitchType::JointDisconnect, false, "free"},       {SwitchType::JointDisconnect, true, "free"},
        {SwitchType::RigBodyTypeDynamic, false, "dynamic"}, {SwitchType::RigBodyTypeDynamic, true, "unchanged"},
        {SwitchType::RigBodyTypeKinematic, false, "kinematic"}, {SwitchType::RigBodyTypeKinematic, true, "unchanged"},
        {SwitchType::HingeUseMotor, false, "unchanged"},   {SwitchType::HingeUseMotor, true, "motor"},
        {SwitchType::JointDisconnectSplit, false, "unchanged"}, {SwitchType::HingeDisconnect, true, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("type {}{}", static_cast<int>(c.type), c.bySwitchOn ? " by SwitchOn" : " struck"));
        Scene::Current().Clear();
        MakeManagers();
        Switch* s = MakeSwitch("Switch", {-3, 0, 0}, c.type, true);
        GameObject* target = c.type == SwitchType::Bomb ? Spawn("Prefab/Prop/Bomb", {2, 2, 0}, Quat::Identity(), stage->transform())
                                                        : GameObject::Create("Target", stage->transform());
        ASSERT_TRUE(target);
        // At height 2 and five units to the right, the target is out of the ball's way, so what
        // happens to it comes from the switch and not from a collision.
        target->transform()->SetPosition(Vector3(2, 2, 0));
        Rigidbody2D* body = target->GetComponent<Rigidbody2D>();
        if (!body) body = target->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        // The target starts with a type other than the one the switch should give it, or the
        // change could not be seen. A RigBodyTypeDynamic row starts Kinematic, so struck it must
        // read Dynamic and by SwitchOn still Kinematic.
        const RigidbodyType2D startType =
            c.type == SwitchType::RigBodyTypeDynamic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
        body->SetBodyType(startType);
        target->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        // The bomb gets no hinge, so this pointer is null in its rows. They must leave the loop
        // through the continue below before the hinge is read.
        HingeJoint2D* hinge = c.type == SwitchType::Bomb ? nullptr : target->AddComponent<HingeJoint2D>();
        s->m_targets.emplace_back(target);
        // The reference turns false once its object is destroyed, which allows the check after the
        // raw target pointer may have become invalid.
        Ref<GameObject> ref(target);
        Frames(2);
        if (c.bySwitchOn) s->SwitchOn();
        else Strike(s, "Punch");
        Frames(2);
        // This has to hold in the unchanged rows too: it shows that the switch did go on, so an
        // untouched target means the type took no action rather than that the ball missed.
        ASSERT_TRUE(s->isOn);
        const std::string expect = c.expect;
        if (expect == "destroyed" || expect == "exploded") {
            EXPECT_FALSE(ref);
            if (expect == "exploded") {
                EXPECT_TRUE(GameObject::FindWithTag("Explosion")) << "the blast is out";
            }
            continue;
        }
        ASSERT_TRUE(ref);
        EXPECT_EQ(hinge->enabled(), expect != "free");
        EXPECT_EQ(hinge->useMotor(), expect == "motor");
        const RigidbodyType2D type = expect == "dynamic"     ? RigidbodyType2D::Dynamic
                                     : expect == "kinematic" ? RigidbodyType2D::Kinematic
                                                             : startType;
        EXPECT_EQ(body->bodyType(), type);
    }
}

// The place is a child of the switch at local (1, 2), and the switch stands at the origin, so the
// effect must appear at world (1, 2). It is looked for among the stage's children, because the
// instance hangs there and not under its place.
TEST_F(WorldSwitch, SwitchEffectsAppearUnderTheStageAtTheirPlaces) {
    Switch* s = MakeSwitch("Switch", {0, 0, 0}, SwitchType::Destory, true);
    GameObject* place = GameObject::Create("Place", s->transform());
    place->transform()->SetLocalPosition(Vector3(1, 2, 0));
    SwitchEffectData e;
    e.effectTemplate = Resources::Load<PrefabAsset>("Prefab/AudioSource");
    e.transform = Ref<Transform>(place->transform());
    s->m_switchEffects.push_back(e);
    // This copy keeps the template and loses only its transform, so the missing place is the one
    // reason for it to be skipped. The count of 1 after the strike proves that the first entry
    // alone was created.
    SwitchEffectData noPlace = e;
    noPlace.transform = Ref<Transform>();
    s->m_switchEffects.push_back(noPlace); // skipped
    Strike(s, "Punch");
    ASSERT_EQ(Firings(), 1);
    for (Transform* c : stage->transform()->children())
        if (c->gameObject()->name.rfind("AudioSource", 0) == 0) {
            EXPECT_NEAR(c->position().x, 1, 1e-4f);
            EXPECT_NEAR(c->position().y, 2, 1e-4f);
        }
}

// A stage's launcher fired by a lever while the player's own fist is out: its rocket flies
// straight along the tube, blows up at the wall and is pulled back into the tube. Its end
// is none of the player's: no launch counted, his hand left empty. The same rocket marked as
// the player's counts one, to show the difference is the mark.
TEST_F(WorldSwitch, ALauncherSendsItsRocketAlongTheTubeAndAStageRocketCountsNoLaunch) {
    for (bool fromStage : {true, false}) {
        SCOPED_TRACE(fromStage ? "the stage's rocket" : "marked as the player's");
        Scene::Current().Clear();
        MakeManagers();
        Player* player = SpawnPlayer({-4, -3, 0});
        ASSERT_TRUE(player);
        Ref<GameObject> hand = player->launchPos;
        ASSERT_TRUE(hand);
        hand->SetActive(false); // his fist is in flight
        // Turning by -90 degrees about the forward axis swings the launcher's up direction onto
        // +x, towards the wall. The flight then stays near y = 0, which is what the check at the
        // collision relies on.
        GameObject* launcher = Spawn("Prefab/Switch/Launcher", {0, 0, 0}, Quat::AngleAxis(-90, Vec::forward), stage->transform());
        ASSERT_TRUE(launcher);
        Transform* rocketAt = launcher->transform()->Find("Rocket");
        ASSERT_TRUE(rocketAt);
        // The rocket is destroyed before the test ends, so it is held through a reference that can
        // be asked whether its object still exists.
        Ref<GameObject> rocket(rocketAt->gameObject());
        rocket->GetComponent<MissileMovement>()->fromStage = fromStage;
        EXPECT_FALSE(rocket->activeSelf());
        Block("Wall", "Untagged", {4, 0, 0}, {0.4f, 2});
        Switch* lever = MakeSwitch("Lever", {0, 3, 0}, SwitchType::Ani, true);
        // The long off time keeps the lever on for the whole run, so that switching off does not
        // touch the launcher while the rocket is still out.
        lever->switchOffWaitTime = 600;
        lever->m_targets.emplace_back(launcher);

        Strike(lever, "Punch");
        ASSERT_TRUE(rocket);
        EXPECT_TRUE(rocket->activeSelf());
        Missile* missile = rocket->GetComponent<Missile>();
        FramesUntil([&] { return missile->isCollision; }, 120);
        ASSERT_TRUE(missile->isCollision);
        const Vector3 at = rocket->transform()->position();
        EXPECT_NEAR(at.y, 0, 0.05f) << "straight along the tube";
        EXPECT_GT(at.x, 3.0f);
        EXPECT_EQ(effects->ShownCount(), 1u);
        FramesUntil([&] { return !rocket; }, 240);
        EXPECT_FALSE(rocket) << "pulled back into the tube and gone";
        // The count and the hand are read only after this wait, so a change that comes some time
        // after the rocket's end is still noticed. The count stays at 3 for the stage's rocket and
        // drops to 2 for the player's.
        Seconds(3.5f);
        EXPECT_EQ(stages->LaunchMissileCount(), fromStage ? 3 : 2);
        EXPECT_EQ(hand->activeSelf(), !fromStage);
    }
}

TEST_F(WorldSwitch, AMotorStructureReversesOnEachHitLeftOfItsCentreAndNeverOnTheRight) {
    struct Case {
        const char* name;
        std::vector<float> hits; // x of each punch, the structure's centre at 0
        std::vector<float> speeds;
    };
    // The motor is set to 90 beforehand, and the first hit both starts it and may turn it. Two
    // hits on the left give -90 and then 90 again, two on the right leave 90 alone, and a right
    // hit followed by a left one gives 90 and then -90.
    const Case cases[] = {
        {"left twice", {-1.4f, -1.4f}, {-90, 90}},
        {"right twice", {1.4f, 1.4f}, {90, 90}},
        {"right then left", {1.4f, -1.4f}, {90, -90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::Current().Clear();
        MakeManagers();
        GameObject* bar = GameObject::Create("Windmill", stage->transform());
        Rigidbody2D* body = bar->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        bar->AddComponent<BoxCollider2D>()->SetSize({4, 0.4f});
        HingeJoint2D* hinge = bar->AddComponent<HingeJoint2D>();
        hinge->SetMotor({90, 1000});
        Switch* s = bar->AddComponent<Switch>();
        s->m_switchType = SwitchType::HingeUseMotor;
        s->isUseSwitchOn = true;
        // The structure is its own target: the switch sits on the bar and drives the hinge of the
        // same object.
        s->m_targets.emplace_back(bar);
        bar->AddComponent<Struct>()->isCollisionPunch = true;
        Frames(2);
        for (size_t i = 0; i < c.hits.size(); ++i) {
            // Hold the bar level for each hit, so the punch meets it where it is aimed.
            body->SetRotation(0);
            body->SetAngularVelocity(0);
            // The fist falls from 1.2 at speed 7 and covers 1.4 units in 12 frames, enough to
            // reach the bar's top at 0.2. The bar reaches 2 to each side, so a hit at 1.4 lands
            // well inside its end.
            Rigidbody2D* fist = Ball("Punch", {c.hits[i], 1.2f, 0}, {0, -7});
            Frames(12);
            Object::Destroy(fist->gameObject());
            Frames(1);
            EXPECT_TRUE(hinge->useMotor()) << "the first hit starts the motor";
            EXPECT_FLOAT_EQ(hinge->motor().motorSpeed, c.speeds[i]) << "after hit " << i + 1;
            // Reversing must change the sign of the speed and leave the torque limit as it was.
            EXPECT_FLOAT_EQ(hinge->motor().maxMotorTorque, 1000);
        }
    }
}

// The two pieces are alike but for isCollisionPunch, so a difference in speed comes down to that
// flag. Gravity is off, which leaves the blast as the source of their motion.
TEST_F(WorldSwitch, BlastsPushLooseStructuresButNotMotorStructures) {
    auto piece = [&](const char* name, float x, bool motor) {
        GameObject* go = GameObject::Create(name, stage->transform());
        go->transform()->SetPosition(Vector3(x, 0, 0));
        Rigidbody2D* rb = go->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        go->AddComponent<BoxCollider2D>()->SetSize({1, 1});
        go->AddComponent<Struct>()->isCollisionPunch = motor;
        return rb;
    };
    Rigidbody2D* loose = piece("Loose", -3, false);
    Rigidbody2D* motor = piece("Motor", 3, true);
    Frames(2);
    BlastParams blast;
    // With the general force at zero, the push that is measured comes from addForceStruct, set on
    // each blast before the next frame runs. The blasts stand 0.9 to the left of the pieces, so a
    // push away from them shows as positive x speed.
    blast.addForce = 0;
    blast.radius = 4;
    for (float x : {-3.0f, 3.0f}) {
        GameObject* b = Blast({x - 0.9f, 0, 0}, 0.5f, &blast);
        b->GetComponent<Explosion>()->addForceStruct = 600;
    }
    Frames(3);
    EXPECT_GT(loose->velocity().x, 5.0f) << "thrown away from the blast";
    EXPECT_LT(motor->velocity().x, 1.0f) << "only shoved by the blast's body";
}

// Covers the two switch types that wait for a cut. The onCut listeners are connected by hand and
// pass the event on to OnFixtureGroup, so a cut reaches the switch only after they are added.
TEST_F(WorldSwitch, GroundCutsFreeTheHingesOfSplitTargetsAndOfSwitchBearingGround) {
    // A breakable 1 x 1 lump with a hinge, tagged "Ground", optionally a fixture group.
    auto lump = [&](const char* name, Vector2 at, bool group, int hinges) {
        GameObject* go = Spawn("Prefab/Prop/GroundChunk", Vector3(at, 0), Quat::Identity(), stage->transform());
        go->name = name;
        go->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        if (group) go->AddComponent<DestructibleFixtureGroup>();
        for (int i = 0; i < hinges; ++i) go->AddComponent<HingeJoint2D>();
        return go;
    };
    // JointDisconnectSplit: only targets with a fixture group let go, and only on a cut.
    GameObject* split = lump("Split", {-3, 2}, true, 1);
    GameObject* plain = lump("Plain", {-1, 2}, false, 1);
    Switch* splitter = split->AddComponent<Switch>();
    splitter->m_switchType = SwitchType::JointDisconnectSplit;
    splitter->m_targets = {Ref<GameObject>(split), Ref<GameObject>(plain)};
    DestructibleFixtureGroup::Of(split)->onCut.AddListener([splitter] { splitter->OnFixtureGroup(); });
    // HingeDisconnect: after the cut every switch-bearing ground piece lets go once.
    GameObject* cut = lump("Cut", {2, 2}, true, 2);
    GameObject* whole = lump("Whole", {4, 2}, false, 2);
    Switch* cutter = cut->AddComponent<Switch>();
    cutter->m_switchType = SwitchType::HingeDisconnect;
    // This switch is given no type or targets. Bearing one is enough for the cut elsewhere to free
    // a hinge of this piece.
    whole->AddComponent<Switch>();
    DestructibleFixtureGroup::Of(cut)->onCut.AddListener([cutter] { cutter->OnFixtureGroup(); });
    Frames(2);
    auto stampAt = [&](Vector2 at) {
        GameObject* go = GameObject::Create("Stamp");
        go->transform()->SetPosition(Vector3(at, 0));
        ExplosionStamp* st = go->AddComponent<ExplosionStamp>();
        st->size = {0.6f, 0.6f};
        // Stamp returns how much it cut, and a result of at least 1 proves that the stamp met the
        // lump, without which the hinge checks would mean nothing.
        EXPECT_GE(st->Stamp(), 1);
    };
    Strike(splitter, "Punch");
    EXPECT_TRUE(split->GetComponent<HingeJoint2D>()->enabled()) << "striking it does nothing";
    // The 0.6 stamp covers x from -3.7 to -3.1 and y from 2.1 to 2.7, so it bites the upper left
    // corner out of the lump centred at (-3, 2).
    stampAt({-3.4f, 2.4f});
    Frames(1);
    EXPECT_FALSE(split->GetComponent<HingeJoint2D>()->enabled());
    // Plain is in the same target list but has no fixture group, so it keeps its hinge.
    EXPECT_TRUE(plain->GetComponent<HingeJoint2D>()->enabled());

    stampAt({2.4f, 2.4f});
    // The cut is noted at once, inside Stamp, while the hinges are let go on the following frame.
    // That frame also clears the flag and sets the type to None, so a repeat finds nothing to do.
    EXPECT_TRUE(cutter->isCut);
    Frames(1);
    EXPECT_FALSE(cutter->isCut);
    EXPECT_EQ(cutter->GetSwitchType(), SwitchType::None);
    auto enabled = [](GameObject* go) {
        std::vector<bool> out;
        for (HingeJoint2D* h : go->GetComponents<HingeJoint2D>()) out.push_back(h->enabled());
        return out;
    };
    EXPECT_EQ(enabled(cut), (std::vector<bool>{true, false})) << "a cut piece lets go of its second hinge";
    EXPECT_EQ(enabled(whole), (std::vector<bool>{false, true})) << "a whole one of its first";
    // Once only: a later cut finds a switch of type None.
    whole->GetComponent<HingeJoint2D>()->SetEnabled(true);
    // This stamp takes the lower left corner of the same lump, where the first cut left the ground
    // standing. Whole's first hinge was switched on again just before, so a second release would
    // show.
    stampAt({1.6f, 1.6f});
    Frames(1);
    EXPECT_EQ(enabled(whole), (std::vector<bool>{true, true}));
}

} // namespace
} // namespace world_test
