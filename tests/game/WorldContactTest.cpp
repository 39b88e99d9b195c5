// What the launched fist does at its contacts (pass-through at the start, the tag table, one
// contact per flight, walls, pickups, shields) and the bombs it sets off.
#include "WorldFixture.h"

#include "world/Bomb.h"
#include "world/Effect.h"
#include "world/Enemy.h"
#include "world/Missile.h"
#include "world/Punch.h"
#include "world/Weapon.h"

namespace world_test {
namespace {

// The tests launch a fist or rocket at plain blocks that carry only a tag, or at real prefabs, and
// step frames until the missile turns back. What happened is then read from the shown effects, the
// camera shake, the stage's launch count and the flags on the punch or missile. Positions matter
// throughout: where an effect stands tells which of two blocks was hit. Objects that may be
// destroyed on the way are held in a Ref, which then reads as false.
class WorldContact : public WorldFixture {
protected:
    // Entries of the list can be empty, so the first live one is taken; null means that no effect
    // is shown.
    Effect* FirstShown() const {
        for (auto& e : effects->m_PlayEffectList)
            if (e) return e.get();
        return nullptr;
    }
    static int Blasts() {
        int n = 0;
        // Only a name that begins with BombExplosion counts, since rfind from position 0 can match
        // nowhere else. Other explosions share the tag, and a created copy may carry more text
        // after the prefab's name.
        for (GameObject* go : GameObject::FindGameObjectsWithTag("Explosion")) n += go->name.rfind("BombExplosion", 0) == 0;
        return n;
    }
};

TEST_F(WorldContact, TheFistPassesThroughPersonsAndTheCharacterAtFirstAndHitsThemLater) {
    for (const char* tag : {"Person", "Player"}) {
        SCOPED_TRACE(tag);
        Scene::Current().Clear();
        // Clearing the scene takes the managers with it, so they must be made again before
        // anything is spawned.
        MakeManagers();
        MissileMovement* m = SpawnFist({0, 0, 0});
        ASSERT_TRUE(m);
        Punch* punch = m->GetComponent<Punch>();
        Block("Near", tag, {0, 0.6f, 0}, {2, 0.3f});  // crossed within the first 0.1 s
        Block("Far", tag, {0, 4, 0}, {2, 0.3f});
        // Seven frames are just under 0.12 s. isInit is still false then, and the near block has
        // left no contact and no effect.
        Frames(7);
        EXPECT_FALSE(punch->isInit);
        EXPECT_FALSE(punch->isCollision);
        EXPECT_EQ(effects->ShownCount(), 0u);
        FramesUntil([&] { return punch->isCollision; }, 60);
        EXPECT_TRUE(punch->isCollision);
        EXPECT_TRUE(m->IsBack());
        Effect* e = FirstShown();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->EffectType(), EffectType::PunchExplosion);
        // The far block is centred at 4 and 0.3 high, so its lower edge is at 3.85; an effect at
        // the near one would stand below 1.
        EXPECT_GT(e->transform()->position().y, 3.0f) << "at the far one";
    }
}

TEST_F(WorldContact, WhileStillATriggerTheFistExplodesOnlyAtEnemiesWallsAndBombs) {
    struct Case { const char* tag; bool explodes; };
    const Case cases[] = {{"Enemy", true}, {"StageWall", true}, {"Bomb", true}, {"Ground", false},
                          {"GroundOutline", false}, {"Untagged", false}, {"Ragdoll", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Scene::Current().Clear();
        MakeManagers();
        MissileMovement* m = SpawnFist({0, 0, 0});
        ASSERT_TRUE(m);
        Ref<Punch> punch(m->GetComponent<Punch>());
        Block("Thing", c.tag, {0, 0.7f, 0}, {1, 0.2f});
        bool exploded = false;
        for (int i = 0; i < 6; ++i) { // 0.1 s: still a trigger
            Frames(1);
            // The result is kept from frame to frame, and a fist that has already returned and
            // gone counts as exploded.
            exploded = exploded || !punch || punch->isCollision;
            if (punch) {
                EXPECT_FALSE(punch->isInit);
            }
        }
        EXPECT_EQ(exploded, c.explodes);
        EXPECT_EQ(effects->ShownCount(), c.explodes ? 1u : 0u);
    }
}

TEST_F(WorldContact, TwoEnemiesTouchedInOneFrameGiveOneExplosionAndOneReturn) {
    MissileMovement* m = SpawnFist({0, 0, 0});
    ASSERT_TRUE(m);
    // The blocks stand mirror-like about the flight line, so the fist reaches both at the same
    // moment.
    Block("EnemyA", "Enemy", {-0.3f, 1.2f, 0}, {0.3f, 0.3f});
    Block("EnemyB", "Enemy", {0.3f, 1.2f, 0}, {0.3f, 0.3f});
    FramesUntil([&] { return m->IsBack(); }, 30);
    ASSERT_TRUE(m->IsBack());
    Frames(3);
    EXPECT_EQ(effects->ShownCount(), 1u);
    // The pool is looked at too: a second explosion that had been shown and put back would not
    // appear in the shown count.
    EXPECT_EQ(effects->PooledCount(EffectType::PunchExplosion), 0u);
}

TEST_F(WorldContact, AWallStopsTheFistShakesTheCameraAndStartsTheFistCount) {
    GameObject* wall = Spawn("Prefab/Prop/StageWall_R", {5.7f, 0, 0});
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->tag, "StageWall");
    // At 270 degrees the fist flies towards +x, from 2 to the wall at 5.7.
    MissileMovement* m = SpawnFist({2, 0, 0}, 270);
    ASSERT_TRUE(m);
    FramesUntil([&] { return m->IsBack(); }, 60);
    ASSERT_TRUE(m->IsBack());
    EXPECT_GT(shake->running, 0);
    Effect* e = FirstShown();
    ASSERT_TRUE(e);
    // The wall's inner face is at 5.4, and the fist's centre stops its radius of 0.28 before it.
    EXPECT_NEAR(e->transform()->position().x, 5.4f - 0.28f, 0.25f);
    EXPECT_EQ(stages->LaunchMissileCount(), 3);
    Seconds(3.1f);
    EXPECT_EQ(stages->LaunchMissileCount(), 2) << "the stage counted the launch 3 s after the contact";
}

TEST_F(WorldContact, AGlovePickupLoadsIntoTheFistAndExplodesAsAGlove) {
    struct Case { float colliderScale; float radius; };
    // A scale above 0 becomes the fist's collider radius; 0 gives 0.28 instead of a collider
    // without size.
    for (const Case& c : {Case{0.45f, 0.45f}, Case{0, 0.28f}}) {
        SCOPED_TRACE(c.colliderScale);
        Scene::Current().Clear();
        MakeManagers();
        GameObject* pickup = Spawn("Prefab/Weapon/Pickup_Glove", {0, 1.5f, 0});
        ASSERT_TRUE(pickup);
        pickup->GetComponent<Weapon>()->colliderScale = c.colliderScale;
        MissileMovement* m = SpawnFist({0, 0, 0});
        Punch* punch = m->GetComponent<Punch>();
        Block("Wall", "StageWall", {0, 5, 0}, {4, 0.4f});
        FramesUntil([&] { return punch->WeaponType() == WeaponType::Glove; }, 30);
        EXPECT_EQ(punch->WeaponType(), WeaponType::Glove);
        EXPECT_FALSE(pickup->activeSelf());
        EXPECT_TRUE(punch->loadWeapon);
        // The fist's own picture is hidden while the glove is loaded and comes back at the
        // contact.
        EXPECT_FALSE(punch->punch->activeSelf());
        EXPECT_FLOAT_EQ(m->GetComponent<CircleCollider2D>()->radius(), c.radius);
        FramesUntil([&] { return punch->isCollision; }, 60);
        Effect* e = FirstShown();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->EffectType(), EffectType::GloveExplosion);
        EXPECT_TRUE(punch->punch->activeSelf());
        Frames(1);
        EXPECT_FALSE(punch->loadWeapon) << "the glove is gone with the contact";
    }
}

TEST_F(WorldContact, AShieldSendsTheFistBackWithoutHurtingTheEnemy) {
    GameObject* go = Spawn("Prefab/Enemy/Enemy_01_ShieldL", {0, 0, 0}, Quat::Identity(), stage->transform());
    ASSERT_TRUE(go);
    // There is no floor in this scene, so gravity would pull the enemy out of the fist's path.
    go->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    Enemy* enemy = go->GetComponent<Enemy>();
    stage->enemys.emplace_back(enemy);
    Seconds(1.2f);
    MissileMovement* m = SpawnFist({-3.5f, 0.5f, 0}, 270);
    FramesUntil([&] { return m->IsBack(); }, 60);
    ASSERT_TRUE(m->IsBack());
    Effect* e = FirstShown();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->EffectType(), EffectType::ShieldExplosion);
    // Leaves time for a death that comes later than the contact itself.
    Seconds(0.5f);
    EXPECT_FALSE(enemy->isDie);
}

TEST_F(WorldContact, ARocketLeavesThroughAnythingAndExplodesAtItsFirstSolidContact) {
    MissileMovement* m = SpawnFist({0, 0, 0}, 0, "Prefab/Weapon/Rocket_01");
    ASSERT_TRUE(m);
    Missile* rocket = m->GetComponent<Missile>();
    ASSERT_TRUE(rocket);
    Block("Near", "Untagged", {0, 0.8f, 0}, {2, 0.2f}); // crossed within its first 0.2 s
    Block("Far", "Untagged", {0, 4, 0}, {2, 0.2f});
    // Ten frames are about 0.17 s, still inside the rocket's pass-through time. Unlike the fist as
    // a trigger, the rocket afterwards explodes at an untagged block too.
    Frames(10);
    EXPECT_FALSE(rocket->isCollision);
    FramesUntil([&] { return rocket->isCollision; }, 60);
    EXPECT_TRUE(m->IsBack());
    Effect* e = FirstShown();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->EffectType(), EffectType::MissileExplosion);
    EXPECT_GT(e->transform()->position().y, 3.0f);
    EXPECT_GT(shake->running, 0);
}

TEST_F(WorldContact, ARocketWhosePathEndsWithoutAHitRemovesItself) {
    Ref<MissileMovement> m(SpawnFist({0, 0, 0}, 0, "Prefab/Weapon/Rocket_01"));
    GameObject* group = GameObject::Create("Group");
    Ref<GameObject> groupRef(group);
    m->GetComponent<Missile>()->group = groupRef;
    Frames(3);
    m->GetComponent<Missile>()->MoveComplete();
    // Destruction takes effect with the frame, so one must pass before the rocket and the group it
    // was given read as gone.
    Frames(1);
    EXPECT_FALSE(m);
    EXPECT_FALSE(groupRef);
    EXPECT_EQ(CapturedCount("Missile MoveComplete !!! "), 1);
}

// ---- bombs ---------------------------------------------------------------------------------

TEST_F(WorldContact, ABombArmsAfterOneSecondAndThenBlowsUpWhenHitHard) {
    struct Case { float armedAfter; float speed; bool blows; };
    // The first case keeps the contact before the arming: at 3 units a second the ball covers the
    // one unit to the bomb in a third of a second, so it arrives by about 0.64 s. The last three
    // wait 1.2 s and differ only in speed, which puts the limit for a hard hit above 1 and no
    // higher than 3.
    const Case cases[] = {{0.3f, 3.0f, false}, {1.2f, 3.0f, true}, {1.2f, 1.0f, false}, {1.2f, 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.armedAfter << " s, " << c.speed << " m/s");
        Scene::Current().Clear();
        MakeManagers();
        GameObject* bombGo = Spawn("Prefab/Prop/Bomb", {0, 0, 0}, Quat::Identity(), stage->transform());
        ASSERT_TRUE(bombGo);
        bombGo->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        Ref<Bomb> bomb(bombGo->GetComponent<Bomb>());
        Seconds(c.armedAfter);
        Ball("Untagged", {-1.0f, 0, 0}, {c.speed, 0});
        Seconds(0.6f);
        EXPECT_EQ(!bomb, c.blows);
        EXPECT_EQ(Blasts(), c.blows ? 1 : 0);
    }
}

TEST_F(WorldContact, APunchSetsABombOffEvenBeforeItIsArmed) {
    GameObject* bombGo = Spawn("Prefab/Prop/Bomb", {0, 1.2f, 0}, Quat::Identity(), stage->transform());
    bombGo->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    Ref<Bomb> bomb(bombGo->GetComponent<Bomb>());
    Ref<MissileMovement> m(SpawnFist({0, 0, 0}));
    // No wait comes before the launch, and 30 frames are half a second, so the contact falls
    // before the bomb's first second is over.
    FramesUntil([&] { return !m || m->IsBack(); }, 30);
    EXPECT_TRUE(m && m->IsBack());
    Frames(1);
    EXPECT_FALSE(bomb);
    EXPECT_EQ(Blasts(), 1);
}

TEST_F(WorldContact, ABlastSetsOffTheBombNextToItAtARandomAngle) {
    GameObject* ground = Block("Ground", "Untagged", {0, -1, 0}, {10, 1});
    ASSERT_TRUE(ground);
    Ref<Bomb> first(Spawn("Prefab/Prop/Bomb", {0, -0.14f, 0}, Quat::Identity(), stage->transform())->GetComponent<Bomb>());
    Ref<Bomb> second(Spawn("Prefab/Prop/Bomb", {1.3f, -0.14f, 0}, Quat::Identity(), stage->transform())->GetComponent<Bomb>());
    // Both bombs must be armed, and resting on the ground, before the first is set off by hand.
    Seconds(1.2f);
    ASSERT_TRUE(first && second);
    first->OnExplosion();
    Frames(1);
    EXPECT_FALSE(first);
    FramesUntil([&] { return !second; }, 20);
    EXPECT_FALSE(second) << "chain reaction";
    std::vector<Quaternion> turns;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Explosion"))
        if (go->name.rfind("BombExplosion", 0) == 0) turns.push_back(go->transform()->rotation());
    ASSERT_EQ(turns.size(), 2u);
    for (const Quaternion& q : turns) {
        // With x and y at zero the blast is turned only about the z axis, within the plane of the
        // picture.
        EXPECT_NEAR(q.x, 0.0f, 1e-6f);
        EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    }
    // Two equal rotations have a dot product of 1. It equals the cosine of half the angle between
    // them, so this accepts any difference above roughly 0.003 radians.
    EXPECT_GT(std::fabs(glm::dot(turns[0], turns[1]) - 1.0f), 1e-6f) << "two draws, two angles";
    Seconds(2.0f);
    EXPECT_EQ(Blasts(), 0) << "the blasts remove themselves";
}

} // namespace
} // namespace world_test
