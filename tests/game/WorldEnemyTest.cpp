// Enemies: hit points and their bar, the death thresholds by tag and speed, the first
// second's immunity, motions and shields, the scared face, and which way a blast throws the
// ragdoll.
#include "WorldFixture.h"

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "world/Enemy.h"

#include <algorithm>

namespace world_test {
namespace {

// Adds an enemy spawner, a standard hit and a momentum sum to the shared fixture. Tests that try
// several cases in one body clear the scene and call MakeManagers before each case, so an Enemy
// pointer is good only within its own case.
class WorldEnemy : public WorldFixture {
protected:
    // Lists the enemy in stage->enemys, since the tests get its bar by calling stage->SetHp()
    // afterwards. Null means the prefab did not load; Spawn has then already recorded the failure.
    Enemy* SpawnEnemy(const char* name, Vector3 at = {0, 0, 0}) {
        GameObject* go = Spawn(std::string("Prefab/Enemy/") + name, at, Quat::Identity(), stage->transform());
        if (!go) return nullptr;
        go->GetComponent<Rigidbody2D>()->SetGravityScale(0); // floating: no ground to land on
        Enemy* e = go->GetComponent<Enemy>();
        stage->enemys.emplace_back(e);
        return e;
    }
    static Vector3 At(const Enemy* e) { return e->transform()->position() + Vector3(0, 0.5f, 0); }
    // One blast on the enemy, kept for a few frames and removed.
    void Hit(Enemy* e, const BlastParams* params) {
        // The centre is half a unit above the enemy's position and the radius is 0.5, so the
        // circle reaches just down to that position. A new object is made for each call, so a
        // second Hit is a new contact and not the old one going on.
        GameObject* blast = Blast(At(e), 0.5f, params);
        Frames(3);
        Object::DestroyImmediate(blast);
        Frames(2);
    }
    static BlastParams Params(float damage, bool punch = false) {
        BlastParams b;
        b.damage = damage;
        b.punch = punch;
        return b;
    }
    static Vector2 Momentum(const Enemy* e) {
        Vector2 sum(0);
        // Pushes between the bodies themselves cancel out in the sum, so what is left shows the
        // push from outside and not the swinging of single limbs.
        for (const Ref<Rigidbody2D>& rb : e->rigs)
            if (rb) sum += rb->mass() * rb->velocity();
        return sum;
    }
};

TEST_F(WorldEnemy, ThreeHitsOfOneKillAThreePointEnemyAndTheBarFollows) {
    Enemy* e = SpawnEnemy("Enemy_02");
    ASSERT_TRUE(e);
    EXPECT_FLOAT_EQ(e->maxHP, 3);
    Seconds(1.1f);
    stage->SetHp();
    Item_Hp* bar = e->item_Hp.get();
    ASSERT_TRUE(bar);
    // The bar holds a fraction of maxHP, not points: 3 of 3 is 1, and one hit later 2 of 3 fills
    // two thirds.
    EXPECT_FLOAT_EQ(bar->hp, 1.0f);
    const BlastParams one = Params(1);
    Hit(e, &one);
    EXPECT_FALSE(e->isDie);
    EXPECT_FLOAT_EQ(e->hp, 2);
    EXPECT_EQ(e->item_Hp.get(), bar) << "the bar shown for it is reused";
    EXPECT_NEAR(bar->m_slider->fillAmount, 2.0f / 3.0f, 1e-5f);
    Hit(e, &one);
    EXPECT_FALSE(e->isDie);
    EXPECT_EQ(e->item_Hp.get(), bar);
    EXPECT_NEAR(bar->m_slider->fillAmount, 1.0f / 3.0f, 1e-5f);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    Hit(e, &one);
    EXPECT_TRUE(e->isDie);
    // The enemy lets go of its bar, but the raw pointer stays good because the bar is switched off
    // and pooled, not destroyed.
    EXPECT_FALSE(e->item_Hp);
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "returned at death";
    EXPECT_EQ(ui->m_showHpDictionary.count(e->gameObject()->GetInstanceID()), 0u);
    bool pooled = false;
    for (auto& r : ui->m_hpList) pooled = pooled || r.get() == bar;
    EXPECT_TRUE(pooled);
    for (const Ref<Rigidbody2D>& rb : e->rigs) {
        EXPECT_TRUE(rb->simulated());
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_EQ(rb->gameObject()->tag, "Ragdoll");
    }
}

TEST_F(WorldEnemy, ABlastWithoutParametersHurtsNoHitPointsButKillsAnEnemyWithout) {
    Enemy* armoured = SpawnEnemy("Enemy_02", {-3, 0, 0});
    Enemy* plain = SpawnEnemy("Enemy_01", {3, 0, 0});
    Seconds(1.1f);
    Hit(armoured, nullptr);
    Hit(plain, nullptr);
    EXPECT_FALSE(armoured->isDie);
    EXPECT_FLOAT_EQ(armoured->hp, 3);
    EXPECT_TRUE(plain->isDie);
}

TEST_F(WorldEnemy, ContactsInTheFirstSecondAreIgnored) {
    Enemy* e = SpawnEnemy("Enemy_01");
    // 30 frames here, 5 in Hit and 36 more make 71 frames, about 1.18 s. The first hit is over by
    // frame 35, about 0.58 s, inside the first second; the second one comes after it.
    Seconds(0.5f);
    EXPECT_FALSE(e->init);
    const BlastParams one = Params(1);
    Hit(e, &one);
    EXPECT_FALSE(e->isDie);
    Seconds(0.6f);
    EXPECT_TRUE(e->init);
    Hit(e, &one);
    EXPECT_TRUE(e->isDie);
}

TEST_F(WorldEnemy, WhatKillsOnContactByTagAndSpeed) {
    struct Case { const char* tag; float speed; bool dies; };
    // dieCheckVelocity is set to 0.5 here: exactly representable, so "equal" is exact.
    const Case cases[] = {
        {"Untagged", 0.5f, false}, {"Untagged", 0.75f, true}, {"Ragdoll", 0.75f, true},
        {"Missile", 0.05f, true},  {"Kill", 0.05f, true},     {"Person", 3.0f, false},
    };
    // The limit itself does not kill: an untagged ball needs more than 0.5. Missile and Kill do so
    // at a tenth of the limit, and Person does not even at six times it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " at " << c.speed);
        Scene::Current().Clear();
        MakeManagers();
        Enemy* e = SpawnEnemy("Enemy_01");
        e->dieCheckVelocity = 0.5f;
        Seconds(1.1f);
        // The ball has radius 0.2, so its right edge starts at x = -0.42. It has to start this
        // close: at speed 0.05 it covers only about 0.033 units in the 40 frames allowed.
        Ball(c.tag, {-0.62f, 0.5f, 0}, {c.speed, 0});
        FramesUntil([&] { return e->isDie; }, 40);
        EXPECT_EQ(e->isDie, c.dies);
    }
}

TEST_F(WorldEnemy, MotionsAndShields) {
    struct Case { const char* prefab; bool shielded; const char* state; bool left, right; };
    const Case cases[] = {{"Enemy_01", false, "Dance", false, false},
                          {"Enemy_01_ShieldL", true, "ShieldL", true, false},
                          {"Enemy_01_ShieldR", true, "ShieldR", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        Scene::Current().Clear();
        MakeManagers();
        Enemy* e = SpawnEnemy(c.prefab);
        ASSERT_TRUE(e);
        Animator* anim = e->GetComponent<Animator>();
        Seconds(1.2f);
        // rfind with position 0 tests for a prefix, so a state with a longer name that begins with
        // this text passes too.
        EXPECT_EQ(anim->currentState().rfind(c.state, 0), 0u) << anim->currentState();
        EXPECT_EQ(e->motionType, c.shielded ? MotionType::None : MotionType::Dance);
        EXPECT_EQ(e->shieldL->activeSelf(), c.left);
        EXPECT_EQ(e->shieldL_Collider->activeSelf(), c.left);
        EXPECT_EQ(e->shieldR->activeSelf(), c.right);
        EXPECT_EQ(e->shieldR_Collider->activeSelf(), c.right);
        const std::string before = anim->currentState();
        // A shielded enemy takes no scare: its state does not change, the scare face is off and
        // the texture is the base one.
        e->SetMotion(MotionType::Scare);
        EXPECT_EQ(anim->currentState(), c.shielded ? before : std::string("Scare"));
        EXPECT_EQ(e->scareFacial->activeSelf(), !c.shielded);
        EXPECT_EQ(e->facialM->mainTexture, c.shielded ? e->baseFacial : faces->facial_Scare.front());
    }
}

TEST_F(WorldEnemy, DancingAgainNeitherRestartsNorRedrawsTheDance) {
    Enemy* e = SpawnEnemy("Enemy_01");
    Animator* anim = e->GetComponent<Animator>();
    Seconds(1.2f);
    const std::string dance = anim->currentState();
    ASSERT_EQ(dance.rfind("Dance", 0), 0u);
    // Moves the dance on from its start, so that a restart would show as a drop in normalizedTime.
    Frames(10);
    float t = anim->normalizedTime();
    ASSERT_GT(t, 0.0f);
    // Called many times, because a single redraw could land on the same dance by luck.
    for (int i = 0; i < 20; ++i) e->SetMotion(MotionType::Dance);
    EXPECT_EQ(anim->currentState(), dance);
    EXPECT_GE(anim->normalizedTime(), t);
}

TEST_F(WorldEnemy, AFistFlyingCloseScaresAndTheReturnMakesThemDance) {
    // The near enemy is 2 units above the player's position and the far one 9, so with a limit of
    // 3 a fist flying level to the right scares only the near one.
    stages->scareMinDistance = 3;
    Enemy* near = SpawnEnemy("Enemy_01", {1, 2, 0});
    Enemy* far = SpawnEnemy("Enemy_01", {1, 9, 0});
    Player* p = SpawnPlayer({-4, 0, 0});
    Seconds(1.2f);
    ASSERT_TRUE(p->LaunchJoystick(270)); // to the right, under the near enemy
    MissileMovement* m = p->MissileMove();
    FramesUntil([&] { return near->motionType == MotionType::Scare; }, 40);
    EXPECT_EQ(near->motionType, MotionType::Scare);
    EXPECT_EQ(far->motionType, MotionType::Dance);
    EXPECT_TRUE(near->scareFacial->activeSelf());
    // The eyes turn by minus their angle to the fist.
    GameObject* eye = near->scareFacialEyes.front().get();
    Vector3 fist = m->transform()->position(), at = eye->transform()->position();
    float a = std::atan2(fist.y - at.y, fist.x - at.x) * Mathf::Rad2Deg;
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // 0.999 allows a difference of about 5 degrees.
    EXPECT_GT(glm::dot(eye->transform()->localRotation(), Quat::AngleAxis(-a, Vec::forward)), 0.999f);
    // The fist is still about as near as before, so it is the return and not the distance that
    // ends the scare.
    m->StartReturn(WeaponType::Punch);
    Frames(1);
    EXPECT_EQ(near->motionType, MotionType::Dance);
}

TEST_F(WorldEnemy, APunchBlastThrowsTheRagdollTheWayTheFistWasSteered) {
    struct Case { bool punch; float sign; };
    // Both cases put the blast on the left of the enemy. A plain one pushes away from its centre,
    // to the right (+1); a punch one follows the steering, to the left (-1), so the sign tells the
    // two rules apart.
    for (const Case& c : {Case{true, -1.0f}, Case{false, 1.0f}}) {
        SCOPED_TRACE(c.punch ? "punch explosion" : "plain explosion");
        Scene::Current().Clear();
        MakeManagers();
        Enemy* e = SpawnEnemy("Enemy_01");
        Player* p = SpawnPlayer({-4, 6, 0});
        Seconds(1.2f);
        ASSERT_TRUE(p->LaunchJoystick(0));
        p->MissileMove()->joyVec = Vector3(-1, 0, 0); // steered to the left
        BlastParams params = Params(1, c.punch);
        GameObject* blast = Blast(At(e) + Vector3(-0.6f, 0, 0), 0.5f, &params); // left of the enemy
        FramesUntil([&] { return e->isDie; }, 10);
        ASSERT_TRUE(e->isDie);
        // Removed as soon as the enemy is dead, so that its collider does not go on pressing the
        // ragdoll while the throw is measured.
        Object::DestroyImmediate(blast);
        Frames(3);
        // The factor makes the wanted side positive: a throw to the left with momentum -5 gives -5
        // * -1 = 5, which passes.
        EXPECT_GT(Momentum(e).x * c.sign, 1.0f);
    }
}

TEST_F(WorldEnemy, DrowningKillsWithoutAPushAndReturnsTheBar) {
    Enemy* e = SpawnEnemy("Enemy_02");
    Seconds(1.1f);
    stage->SetHp();
    ASSERT_TRUE(e->item_Hp);
    e->Die(Vector3(0));
    EXPECT_TRUE(e->isDie);
    EXPECT_FALSE(e->item_Hp);
    EXPECT_EQ(e->facialM->mainTexture, faces->facial_Die.front());
    e->Die(Vector3(0)); // once only
    Frames(2);
    // SpawnEnemy turns gravity off on the enemy's root body only, so the ragdoll still falls and
    // its vertical momentum goes below zero.
    Vector2 momentum = Momentum(e);
    EXPECT_NEAR(momentum.x, 0.0f, 1e-3f) << "no push, only gravity";
    EXPECT_LT(momentum.y, 0.0f);
}

// A stage that is retried or left takes its enemies with it; their bars must come back, or
// every retry leaves one more bar alive and drawn.
TEST_F(WorldEnemy, BarsComeBackWhenTheirOwnersGo) {
    // Needed for the last check. With an empty pool two bars are made and both come back, giving
    // 2; with two or more free bars those are lent and returned, giving the old size.
    const size_t free = ui->m_hpList.size();
    Enemy* e = SpawnEnemy("Enemy_02");
    Seconds(1.1f);
    stage->SetHp();
    Item_Hp* enemyBar = e->item_Hp.get();
    ASSERT_TRUE(enemyBar);
    // A bar lent for something that is not an enemy (nobody returns it).
    GameObject* other = GameObject::Create("Crate");
    Item_Hp* otherBar = ui->ShowHP(other, 0.5f);
    ASSERT_TRUE(otherBar);
    ASSERT_NE(otherBar, enemyBar);
    Object::Destroy(e->gameObject());
    Object::Destroy(other);
    Frames(2);
    EXPECT_FALSE(enemyBar->gameObject()->activeSelf());
    EXPECT_FALSE(otherBar->gameObject()->activeSelf());
    EXPECT_TRUE(ui->m_showHpDictionary.empty());
    EXPECT_EQ(ui->m_hpList.size(), std::max<size_t>(free, 2));
}

TEST_F(WorldEnemy, ABarReturnedTwiceIsPooledOnce) {
    Enemy* e = SpawnEnemy("Enemy_02");
    Seconds(1.1f);
    stage->SetHp();
    Item_Hp* bar = e->item_Hp.get();
    ASSERT_TRUE(bar);
    e->Die(Vector3(0)); // returns it
    bar->ReturnHP();    // and its closing animation would too
    // A bar listed twice would be lent to two owners at once, and both would then write to the
    // same slider.
    size_t copies = 0;
    for (auto& r : ui->m_hpList) copies += r.get() == bar ? 1 : 0;
    EXPECT_EQ(copies, 1u);
    // Two enemies hurt next get two bars.
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    EXPECT_NE(ui->ShowHP(a, 1.0f), ui->ShowHP(b, 1.0f));
}

} // namespace
} // namespace world_test
