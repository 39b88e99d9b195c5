// Persons to rescue: what kills them and what does not, the hand's catch and the carry home,
// fire and liquid on the way, and the rescue clear.
#include "WorldFixture.h"

#include "engine/anim/Animator.h"
#include "world/Enemy.h"
#include "world/Fire.h"
#include "world/Person.h"
#include "world/Punch.h"

namespace world_test {
namespace {

class WorldRescue : public WorldFixture {
protected:
    // A person of the shipped prefabs in the stage, without gravity (it stays where it is
    // put), listed as the stage's.
    Person* SpawnPerson(Vector3 at, bool princess = false, bool floating = true) {
        GameObject* go = Spawn(princess ? "Prefab/Person/Princess_01" : "Prefab/Person/Person_01", at, Quat::Identity(), stage->transform());
        Person* p = go ? go->GetComponent<Person>() : nullptr;
        if (!p) return nullptr;
        if (floating) go->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        stage->personList.emplace_back(p);
        return p;
    }
    // A trigger zone with a tag (a fire, liquid).
    static GameObject* Zone(const char* name, const char* tag, Vector3 at, Vector2 size) {
        GameObject* go = Block(name, tag, at, size);
        go->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        return go;
    }
    // A fist launched straight up from `at` through a hand pickup 1.2 above it, towards
    // whatever waits higher up.
    Ref<MissileMovement> HandFistUp(Vector3 at) {
        Spawn("Prefab/Weapon/Pickup_Hand", at + Vector3(0, 1.2f, 0));
        return Ref<MissileMovement>(SpawnFist(at));
    }
    int FailedStages() const { return CapturedCount("StageFail"); }
};

TEST_F(WorldRescue, RocketBodiesAreHarmlessButTheirBlastKillsAndFailsTheStage) {
    Person* p = SpawnPerson({0, 0, 0});
    ASSERT_TRUE(p);
    Seconds(1.1f);
    ASSERT_TRUE(p->init);
    Ball("Missile", {-2, 0.5f, 0}, {8, 0}); // a rocket's body, fast
    Seconds(0.5f);
    EXPECT_FALSE(p->isDie);
    BlastParams blast;
    Blast({0.8f, 0.5f, 0}, 0.8f, &blast);
    Frames(3);
    EXPECT_TRUE(p->isDie);
    EXPECT_TRUE(Log::CapturedContains("Person Die : Explosion"));
    EXPECT_FALSE(p->GetComponent<Rigidbody2D>()->simulated());
    for (const Ref<Rigidbody2D>& part : p->rigs) {
        ASSERT_TRUE(part);
        EXPECT_TRUE(part->simulated()); // the ragdoll is loose and thrown
    }
    EXPECT_FALSE(p->helpText->activeSelf());
    Frames(2);
    EXPECT_TRUE(stage->IsResult()) << "a person's death fails the stage at once";
    EXPECT_FALSE(stage->isClear);
}

TEST_F(WorldRescue, WhatKillsAPersonByItsTag) {
    struct Case {
        const char* tag;
        float speed;
        bool dies;
    };
    const Case cases[] = {{"Kill", 0.05f, true}, {"Untagged", 3.0f, true}, {"Untagged", 0.05f, false}, {"Missile", 6.0f, false},
                          {"Person", 3.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.speed));
        Scene::Current().Clear();
        MakeManagers();
        Person* p = SpawnPerson({0, 0, 0});
        ASSERT_TRUE(p);
        Seconds(1.1f);
        Ball(c.tag, {-0.62f, 0.5f, 0}, {c.speed, 0}); // 2 cm from the person's side
        Seconds(0.6f);
        EXPECT_EQ(p->isDie, c.dies);
    }
}

TEST_F(WorldRescue, APersonHitInItsFirstSecondIsUnharmed) {
    Person* p = SpawnPerson({0, 0, 0});
    ASSERT_TRUE(p);
    Ball("Untagged", {-0.9f, 0.5f, 0}, {5, 0}); // hits within a few frames
    Seconds(0.5f);
    EXPECT_FALSE(p->init);
    EXPECT_FALSE(p->isDie);
    Seconds(0.6f);
    BlastParams blast;
    Blast(p->transform()->position() + Vector3(0.8f, 0.5f, 0), 0.8f, &blast); // where the knock sent it
    Frames(3);
    EXPECT_TRUE(p->isDie) << "after its first second a blast kills it";
}

TEST_F(WorldRescue, TheHandCatchesThePersonAndBringsItHomeBesideThePlayer) {
    Player* player = SpawnPlayer({-3, -2, 0});
    ASSERT_TRUE(player);
    Person* p = SpawnPerson({0, 3.5f, 0});
    ASSERT_TRUE(p);
    Seconds(1.1f);
    Ref<MissileMovement> m = HandFistUp({0, 0, 0});
    ASSERT_TRUE(m);
    Ref<Punch> punch(m->GetComponent<Punch>());
    FramesUntil([&] { return p->IsCatchHand(); }, 60);
    ASSERT_TRUE(p->IsCatchHand());
    EXPECT_EQ(punch->WeaponType(), WeaponType::Hand);
    EXPECT_EQ(game->GetPerson(), p);
    EXPECT_EQ(p->transform()->parent(), m->transform());
    EXPECT_TRUE(p->GetComponent<Collider2D>()->isTrigger());
    EXPECT_FALSE(p->helpText->activeSelf()) << "the help label goes at the catch";
    EXPECT_EQ(effects->ShownCount(), 0u) << "a catch is no explosion";
    EXPECT_FALSE(p->isDie);
    FramesUntil([&] { return !m; }, 200);
    ASSERT_FALSE(m) << "the fist arrived";
    EXPECT_TRUE(p->isRescue);
    EXPECT_FALSE(p->IsCatchHand());
    EXPECT_EQ(game->GetPerson(), nullptr);
    EXPECT_EQ(p->transform()->parent(), stage->transform());
    EXPECT_FALSE(p->GetComponent<Collider2D>()->isTrigger());
    const Vector3 want = player->transform()->position() + Vector3(2, 0, 0);
    EXPECT_NEAR(p->transform()->position().x, want.x, 1e-3f);
    EXPECT_NEAR(p->transform()->position().y, want.y, 1e-3f);
    EXPECT_TRUE(Log::CapturedContains("CheckClear Person : True"));
    Seconds(1.0f);
    EXPECT_FALSE(p->isDie) << "set down gently";
}

TEST_F(WorldRescue, FireOnTheWayHomeBurnsACarriedPrincessButNotACarriedPerson) {
    struct Case {
        bool princess;
        bool fireOff;
        bool dies;
    };
    const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.princess ? "princess" : "person") + (c.fireOff ? ", fire off" : ""));
        Scene::Current().Clear();
        MakeManagers();
        Log::ClearCaptured();
        Person* p = SpawnPerson({0, 3.5f, 0}, c.princess);
        ASSERT_TRUE(p);
        Seconds(1.1f);
        // Between the launch point and the person: the person hangs ahead of the hand on the
        // way back and passes through it.
        GameObject* fire = Zone("Fire", "Fire", {0, 2.4f, 0}, {3, 0.6f});
        if (c.fireOff) fire->AddComponent<Fire>()->isFireOff = true;
        Ref<MissileMovement> m = HandFistUp({0, -1.0f, 0});
        ASSERT_TRUE(m);
        FramesUntil([&] { return p->IsCatchHand() || p->isDie; }, 60);
        FramesUntil([&] { return !m || p->isDie; }, 240);
        EXPECT_EQ(p->isDie, c.dies);
        EXPECT_EQ(p->isRescue, !c.dies);
        if (c.dies) {
            EXPECT_EQ(game->GetPerson(), nullptr) << "dropped first";
            EXPECT_EQ(p->transform()->parent(), stage->transform());
            EXPECT_EQ(effects->ShownCount(), 1u) << "the drowning splash";
            FramesUntil([&] { return !m; }, 240);
            EXPECT_TRUE(stage->IsResult());
        }
    }
}

TEST_F(WorldRescue, LiquidSparesACarriedPersonAndDrownsOneOnItsOwn) {
    Person* carried = SpawnPerson({0, 3.5f, 0});
    Person* standing = SpawnPerson({3, 0, 0});
    ASSERT_TRUE(carried && standing);
    Seconds(1.1f);
    Zone("Water", "Metaball_liquid", {0, 2.4f, 0}, {3, 0.6f});
    Ref<MissileMovement> m = HandFistUp({0, -1.0f, 0});
    FramesUntil([&] { return !m; }, 240);
    EXPECT_FALSE(carried->isDie);
    EXPECT_TRUE(carried->isRescue);
    EXPECT_FALSE(standing->isDie);
    Zone("Pool", "Metaball_liquid", {3, 0.5f, 0}, {1, 1});
    Frames(3);
    EXPECT_TRUE(standing->isDie);
}

TEST_F(WorldRescue, TheSecondOfTwoRescuesClearsARescueStage) {
    stages->currentModeNo = 4;
    stages->checkClearWaitTime = {1, 1, 1, 0.5f};
    Player* player = SpawnPlayer({-3, -2, 0});
    ASSERT_TRUE(player);
    Person* first = SpawnPerson({0, 3.5f, 0});
    Person* second = SpawnPerson({3, 3.5f, 0});
    ASSERT_TRUE(first && second);
    // The only enemy of a rescue stage dies: that clears nothing.
    GameObject* enemy = Spawn("Prefab/Enemy/Enemy_01", {4.5f, -3, 0}, Quat::Identity(), stage->transform());
    ASSERT_TRUE(enemy);
    enemy->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    stage->enemys.emplace_back(enemy->GetComponent<Enemy>());
    Seconds(1.1f);
    BlastParams blast;
    Blast({4.5f, -2.5f, 0}, 0.8f, &blast);
    Seconds(2.0f);
    ASSERT_TRUE(enemy->GetComponent<Enemy>()->isDie);
    EXPECT_FALSE(stage->IsResult());
    Ref<MissileMovement> m = HandFistUp({0, 0, 0});
    FramesUntil([&] { return !m; }, 240);
    ASSERT_TRUE(first->isRescue);
    Seconds(1.0f);
    EXPECT_FALSE(stage->IsResult()) << "one of two rescued";
    EXPECT_TRUE(Log::CapturedContains("CheckClear Person isRescue false !!!"));
    m = HandFistUp({3, 0, 0});
    FramesUntil([&] { return !m; }, 240);
    ASSERT_TRUE(second->isRescue);
    // Set down side by side, both unharmed.
    EXPECT_NEAR(second->transform()->position().x - first->transform()->position().x, MissileMovement::RescueSpacing, 0.05f);
    FramesUntil([&] { return stage->IsResult(); }, 120);
    EXPECT_TRUE(stage->IsResult());
    EXPECT_TRUE(stage->isClear);
    EXPECT_FALSE(first->isDie);
    EXPECT_FALSE(second->isDie);
    // Every person plays its clear animation.
    for (Person* p : {first, second}) {
        Animator* a = p->GetComponent<Animator>();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->currentState(), "Clear");
    }
}

// The next stage's set-up begins while a rescue clear still waits out its delay, as when a
// stage is picked again at once: the old stage's clear must not land on the new one, whose
// launches would then all be refused.
TEST_F(WorldRescue, AClearStillPendingWhenTheNextStageLoadsIsDropped) {
    stages->currentModeNo = 4;
    stages->checkClearWaitTime = {1, 1, 1, 1};
    Person* p = SpawnPerson({3, 0, 0});
    ASSERT_TRUE(p);
    p->isRescue = true;
    stage->CheckClearPersonRescue();
    Frames(2);
    stages->isLoading = true; // the next set-up has begun
    Seconds(1.5f);
    EXPECT_FALSE(stages->StageResult());
    EXPECT_FALSE(stage->IsResult());
    EXPECT_EQ(user->GetStageRate(4, stages->CurrentStageNo()), 0) << "nothing recorded for it";
    // A person of the old stage dying during the set-up fails nothing either.
    Person* late = SpawnPerson({-3, 0, 0});
    ASSERT_TRUE(late);
    Seconds(1.1f);
    late->Die(Vector3(0));
    Frames(3);
    EXPECT_FALSE(stages->StageResult());
}

TEST_F(WorldRescue, APrincessStartsCryingAndHugsAtTheClear) {
    Person* p = SpawnPerson({0, 0, 0}, true);
    ASSERT_TRUE(p);
    Animator* a = p->GetComponent<Animator>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->currentState(), "Help2");
    EXPECT_TRUE(p->helpText->activeSelf());
    p->AniClear();
    EXPECT_EQ(a->currentState(), "Hug");
    EXPECT_FALSE(p->helpText->activeSelf());
    Person* q = SpawnPerson({2, 0, 0});
    EXPECT_EQ(q->GetComponent<Animator>()->currentState(), "Help");
}

} // namespace
} // namespace world_test
