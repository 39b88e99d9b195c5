// The player character: which launches are refused (and not counted), the aiming axis, the
// drill in the hand, what kills it, how a blast throws its ragdoll, and losing the fist
// when it is knocked into motion.
#include "WorldFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "world/Punch.h"

namespace world_test {
namespace {

class WorldPlayer : public WorldFixture {
protected:
    // The face is the second material where the head has two or more, and the first otherwise.
    static std::shared_ptr<Texture> Face(Player* p) {
        auto& m = p->headMesh->materials();
        return m.size() >= 2 ? m[1]->mainTexture : m[0]->mainTexture;
    }
    // Calls the fist back and runs until it has arrived.
    void ReturnFist(Player* p) {
        // With no fist in flight nothing is called back and the wait ends at once.
        if (MissileMovement* m = p->MissileMove()) m->StartReturn(WeaponType::Punch);
        FramesUntil([&] { return p->MissileMove() == nullptr; });
    }
};

TEST_F(WorldPlayer, RefusedLaunchesCountNoFist) {
    Player* p = SpawnPlayer();
    ASSERT_TRUE(p);
    Seconds(0.5f);
    game->Launcher(0);
    ASSERT_TRUE(p->MissileMove());
    // Accepted launches count down, from 2 here to 1 at the end; the refused ones in between must
    // leave the 2 alone.
    EXPECT_EQ(stages->MissileCount(), 2);
    EXPECT_EQ(Face(p), faces->facial_Launch.front());

    game->Launcher(90); // a fist is in flight
    EXPECT_EQ(stages->MissileCount(), 2);
    ReturnFist(p);
    EXPECT_EQ(Face(p), p->baseFacial) << "the return puts the neutral face back";

    // stageResult and isCheckResult are set one at a time and cleared again, which shows that
    // either alone refuses a launch.
    stages->stageResult = true;
    game->Launcher(0);
    EXPECT_FALSE(p->MissileMove());
    EXPECT_EQ(stages->MissileCount(), 2);
    stages->stageResult = false;

    stage->isCheckResult = true;
    game->Launcher(0);
    EXPECT_FALSE(p->MissileMove());
    EXPECT_EQ(stages->MissileCount(), 2);
    stage->isCheckResult = false;

    game->Launcher(0);
    EXPECT_TRUE(p->MissileMove());
    EXPECT_EQ(stages->MissileCount(), 1);
}

TEST_F(WorldPlayer, TheAimingAxisIsTheFirstSetOfXYZ) {
    struct Case { bool x, y, z, world; Quaternion expected; };
    const float a = 30;
    // Rows one and two set z as well, so x and y must win over it; with none set the arm doesn't
    // turn. The last row reads the arm's local rotation instead of the world one.
    const Case cases[] = {
        {true, false, true, true, Quat::AngleAxis(a, Vec::right)},
        {false, true, true, true, Quat::AngleAxis(a, Vec::up)},
        {false, false, true, true, Quat::AngleAxis(a, Vec::forward)},
        {false, false, false, true, Quat::Identity()},
        {false, false, true, false, Quat::AngleAxis(a, Vec::forward)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << c.y << c.z << (c.world ? " world" : " local"));
        Scene::Current().Clear();
        MakeManagers();
        Player* p = SpawnPlayer();
        p->rotateX = c.x;
        p->rotateY = c.y;
        p->rotateZ = c.z;
        p->ch3D = c.world;
        Seconds(0.4f);
        ASSERT_TRUE(p->LaunchJoystick(a));
        Transform* arm = p->rotateArm->transform();
        const Quaternion got = c.world ? arm->rotation() : arm->localRotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999
        // allows an angle of about 1.6 degrees.
        EXPECT_GT(std::fabs(glm::dot(got, c.expected)), 0.9999f);
        EXPECT_GT(std::fabs(glm::dot(p->MissileMove()->transform()->rotation(), c.expected)), 0.9999f);
    }
}

TEST_F(WorldPlayer, SetDrillTwiceLoadsItOnceAndOnlyTheNextLaunchIsADrill) {
    Player* p = SpawnPlayer();
    Seconds(0.4f);
    p->SetDrill();
    Frames(1);
    // The handle turns false once its object is destroyed, so it can show that the second SetDrill
    // kept the first drill.
    Ref<GameObject> drill = p->punch;
    ASSERT_TRUE(drill);
    EXPECT_EQ(drill->name, "Drill_01(Clone)");
    p->SetDrill();
    Frames(1);
    EXPECT_EQ(p->punch.get(), drill.get());
    EXPECT_TRUE(drill) << "not destroyed and made again";
    EXPECT_TRUE(p->IsDrillPunch());

    ASSERT_TRUE(p->LaunchJoystick(0));
    EXPECT_FALSE(p->IsDrillPunch());
    Punch* launched = p->MissileMove()->GetComponent<Punch>();
    EXPECT_EQ(launched->WeaponType(), WeaponType::Drill);
    EXPECT_TRUE(launched->IsDrillPunch());
    EXPECT_TRUE(launched->loadWeapon);
    Frames(5);
    ReturnFist(p);
    ASSERT_TRUE(p->punch);
    EXPECT_EQ(p->punch->name, "Punch_01(Clone)") << "the fist is back in the hand";

    ASSERT_TRUE(p->LaunchJoystick(0));
    EXPECT_EQ(p->MissileMove()->GetComponent<Punch>()->WeaponType(), WeaponType::Punch);
}

TEST_F(WorldPlayer, AnImpactOfExactlyOneIsSurvivedAndAnythingAboveKills) {
    struct Case { float speed; bool dies; };
    // The two speeds lie on and just above the limit of 1, with an untagged ball so that speed
    // alone decides.
    for (const Case& c : {Case{1.0f, false}, Case{1.5f, true}}) {
        SCOPED_TRACE(c.speed);
        Scene::Current().Clear();
        MakeManagers();
        Player* p = SpawnPlayer({0, 0, 0});
        Seconds(0.4f);
        ASSERT_TRUE(p->LaunchJoystick(0));
        Ref<MissileMovement> fist(p->MissileMove());
        Ball("Untagged", {0.62f, 0.5f, 0}, {-c.speed, 0});
        // The surviving case runs through the full 30 frames, giving a late death time to show.
        FramesUntil([&] { return p->isDie; }, 30);
        EXPECT_EQ(p->isDie, c.dies);
        if (!c.dies) continue;
        EXPECT_EQ(sounds->transform()->childCount(), 1) << "the death sound plays";
        EXPECT_EQ(Face(p), faces->facial_Angry.front()) << "dead face, then the stage's fail face";
        EXPECT_FALSE(p->rig->simulated());
        for (const Ref<Rigidbody2D>& rb : p->rigs) EXPECT_TRUE(rb->simulated());
        Frames(1);
        EXPECT_FALSE(fist) << "the weapon in flight goes with its owner";
    }
}

// Joint and contact forces between the parts cancel out, so the parts' total momentum one
// step after the death shows the sum of the pushes exactly.
TEST_F(WorldPlayer, ABlastWithoutParametersThrowsWithForce500Radius10Uplift05) {
    Player* p = SpawnPlayer({0, 0, 0});
    Seconds(0.4f);
    GameObject* blast = Blast({-0.7f, 0.4f, 0}, 0.4f, nullptr);
    ContactProbe* probe = blast->AddComponent<ContactProbe>();
    FramesUntil([&] { return p->isDie; }, 10);
    ASSERT_TRUE(p->isDie);
    ASSERT_EQ(probe->enters, 1);
    // The blast goes at once, so it can't touch the parts again in the step measured below.
    Object::DestroyImmediate(blast);

    const float dt = Time::fixedDeltaTime;
    const Vector3 at(probe->point.x, probe->point.y, 0);
    Vector2 expected(0);
    // Rebuilds the expected push part by part: a force away from the contact that fades with
    // distance, a fixed lift, and gravity. At distance 2 the first is 500 x (1 - 0.2) = 400; the
    // lift is 500 x 0.95 = 475 wherever the part lies.
    for (const Ref<Rigidbody2D>& rb : p->rigs) {
        Vector3 d = rb->transform()->position() - at;
        float m = glm::length(d);
        // A part exactly at the contact point has no direction, so it gets zero rather than a
        // division by zero.
        Vector2 n = m > 0 ? Vector2(d.x, d.y) / m : Vector2(0);
        expected += dt * (n * 500.0f * (1.0f - m / 10.0f) + Vector2(0, 500.0f * (1.0f - 0.5f / 10.0f)));
        expected += dt * rb->mass() * Physics2D::gravity();
    }
    Physics2D::Simulate(dt);
    Vector2 momentum(0);
    for (const Ref<Rigidbody2D>& rb : p->rigs) momentum += rb->mass() * rb->velocity();
    EXPECT_NEAR(momentum.x, expected.x, 1e-2f);
    EXPECT_NEAR(momentum.y, expected.y, 1e-2f);
    // With no parts both sums would be 0 and agree; this bound rules that out.
    EXPECT_GT(momentum.y, 50.0f);
}

TEST_F(WorldPlayer, KnockedIntoMotionItLosesTheFistAtOnce) {
    Player* p = SpawnPlayer({0, 0, 0});
    Seconds(0.4f);
    ASSERT_TRUE(p->LaunchJoystick(0));
    Ref<MissileMovement> fist(p->MissileMove());
    Frames(5);
    // The test sets the body moving itself, with no contact, so the motion alone has to set
    // isDrop.
    p->rig->SetVelocity(Vector2(1.5f, 0));
    Frames(1);
    EXPECT_TRUE(p->isDrop);
    EXPECT_FALSE(p->MissileMove());
    EXPECT_TRUE(p->launchPos->activeSelf());
    EXPECT_FALSE(fist) << "told to return and destroyed in the same frame";
    EXPECT_FALSE(p->isDie);
    // The launch is counted as over some time after the fist is gone, hence the wait of 3.1 s.
    Seconds(3.1f);
    EXPECT_EQ(stages->LaunchMissileCount(), 2) << "the lost fist still ends the launch";
}

TEST_F(WorldPlayer, ARocketOrABlastKillsWhateverTheSpeed) {
    for (const char* tag : {"Missile", "Explosion"}) {
        SCOPED_TRACE(tag);
        Scene::Current().Clear();
        MakeManagers();
        Player* p = SpawnPlayer({0, 0, 0});
        Seconds(0.4f);
        // A twentieth of the speed an untagged ball survives above, so the tag has to be what
        // kills.
        Ball(tag, {0.62f, 0.5f, 0}, {-0.05f, 0});
        FramesUntil([&] { return p->isDie; }, 30);
        EXPECT_TRUE(p->isDie);
    }
}

TEST_F(WorldPlayer, NothingHurtsItInItsFirstMoments) {
    Player* p = SpawnPlayer({0, 0, 0});
    // Other tests wait 0.4 s after spawning; here init is still false after 3 frames, and the
    // missile comes within the next 6.
    Frames(3);
    EXPECT_FALSE(p->init);
    Ball("Missile", {0.62f, 0.5f, 0}, {-3, 0});
    Frames(6);
    EXPECT_FALSE(p->isDie);
}

} // namespace
} // namespace world_test
