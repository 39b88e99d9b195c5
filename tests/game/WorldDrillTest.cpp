// Digging: the drill armed from the item bar or picked up in flight, its tunnel and particles,
// the holes blasts stamp into breakable ground, the rocket's hole and the lump it leaves,
// and the stage's ground picture.
#include "WorldFixture.h"

#include "engine/destructible/DestructibleSprite.h"
#include "engine/destructible/RepeatStamp.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "world/Drill.h"
#include "world/Effect.h"
#include "world/GroundOutline.h"
#include "world/Missile.h"
#include "world/Punch.h"

namespace world_test {
namespace {

// Notes when the fist enters its object's trigger.
class EntryProbe : public Behaviour {
public:
    // One time stamp for each entry, oldest first, so the last element is the latest entry.
    std::vector<double> entries;
    void OnTriggerEnter2D(Collider2D* other) override {
        if (other && other->gameObject()->CompareTag("Punch")) entries.push_back(Time::time());
    }
};

class WorldDrill : public WorldFixture {
protected:
    // Breakable ground of the shipped picture, `size` units, centred at `at`, in the stage.
    DestructibleSprite* Ground(Vector2 at, Vector2 size, const char* name = "Ground") {
        GameObject* go = GameObject::Create(name, stage->transform());
        // The object stays inactive until its sprite, draw mode and size are set, so that
        // DestructibleSprite wakes up with the finished picture and not with an empty renderer.
        go->SetActive(false);
        go->tag = "Ground";
        go->layer = Layers::Ground;
        go->transform()->SetPosition(Vector3(at, 0));
        SpriteRenderer* r = go->AddComponent<SpriteRenderer>();
        r->sprite = Resources::Load<Sprite>("Image/Ground/Ground_01");
        r->drawMode = SpriteDrawMode::Tiled;
        r->size = size;
        DestructibleSprite* d = go->AddComponent<DestructibleSprite>();
        go->SetActive(true);
        return d;
    }
    // A fist that becomes a drill as the item bar's drill makes it.
    Ref<MissileMovement> DrillFist(Vector3 at, float degrees) {
        // The drill is set straight after the spawn, before any frame has moved the fist. A failed
        // spawn gives an empty Ref, which the caller has to check.
        MissileMovement* m = SpawnFist(at, degrees);
        if (m) m->GetComponent<Punch>()->SetDrillPunch();
        return Ref<MissileMovement>(m);
    }
    Vector3 LastEffectAt() const {
        // Takes the first live entry of the list, which is the only effect in these tests, or a
        // point far outside the scene when there is none.
        for (auto& e : effects->m_PlayEffectList)
            if (e) return e->transform()->position();
        return Vector3(1e9f);
    }
};

TEST_F(WorldDrill, ADrillArmedSeveralTimesMakesOneDrillLaunch) {
    Player* player = SpawnPlayer({-3, 0, 0});
    ASSERT_TRUE(player);
    Block("Wall", "StageWall", {3, 0, 0}, {0.6f, 20});
    // Arming is a state and not a stock: three calls are used up by a single launch, which clears
    // IsDrillPunch.
    for (int i = 0; i < 3; ++i) player->SetDrill();
    EXPECT_TRUE(player->IsDrillPunch());
    ASSERT_TRUE(player->punch);
    EXPECT_EQ(player->punch->name.rfind("Drill_01", 0), 0u) << "the drill in the hand";
    ASSERT_TRUE(player->LaunchJoystick(270));
    EXPECT_FALSE(player->IsDrillPunch());
    Ref<MissileMovement> first(player->MissileMove());
    ASSERT_TRUE(first);
    Punch* punch = first->GetComponent<Punch>();
    EXPECT_EQ(punch->WeaponType(), WeaponType::Drill);
    EXPECT_TRUE(punch->IsDrillPunch());
    ASSERT_TRUE(punch->repeatStamp);
    EXPECT_TRUE(punch->repeatStamp->enabled());
    // The second launch has to wait until the first missile is destroyed, since only then is the
    // hand filled again.
    FramesUntil([&] { return !first; }, 300);
    ASSERT_FALSE(first);
    EXPECT_EQ(player->punch->name.rfind("Punch_01", 0), 0u) << "the fist is back in the hand";
    ASSERT_TRUE(player->LaunchJoystick(270));
    Punch* second = player->MissileMove()->GetComponent<Punch>();
    EXPECT_EQ(second->WeaponType(), WeaponType::Punch);
    EXPECT_FALSE(second->repeatStamp->enabled()) << "a plain fist does not dig";
}

TEST_F(WorldDrill, ADrillEndingAtAWallLeavesATunnelFromTheWristToTheWallAndTheWallHole) {
    Player* player = SpawnPlayer({-4, 0, 0});
    ASSERT_TRUE(player);
    // The ground reaches from x = -3.4 to 4.4, where the wall's face begins (4.7 less half of
    // 0.6), so the drill is in earth from the wrist to the wall.
    DestructibleSprite* ground = Ground({0.5f, 0.7f}, {7.8f, 3});
    Block("Wall", "StageWall", {4.7f, 0, 0}, {0.6f, 20});
    Frames(2);
    player->SetDrill();
    ASSERT_TRUE(player->LaunchJoystick(270));
    Ref<MissileMovement> m(player->MissileMove());
    // Read before the flight, because the tunnel runs at the height the wrist had at the launch.
    const Vector3 wrist = player->leftWrist->transform()->position();
    ASSERT_GT(wrist.x, -3.4f) << "the wrist is in the ground";
    FramesUntil([&] { return m->IsBack(); }, 120);
    ASSERT_TRUE(m->IsBack());
    const Vector3 hit = LastEffectAt();
    EXPECT_NEAR(hit.x, 4.4f - 0.28f, 0.3f) << "it went through the ground and stopped at the wall";
    // The item bar's drill stays on the fist for the way back.
    Punch* punch = m->GetComponent<Punch>();
    ASSERT_TRUE(punch->drill);
    EXPECT_TRUE(punch->drill->gameObject()->activeInHierarchy());
    EXPECT_FALSE(punch->punch->activeSelf());
    // Sampled every 0.05 units at the wrist's height and 0.3 above it, so a gap between two stamps
    // of the repeating cut would show.
    for (float x = wrist.x; x < hit.x; x += 0.05f) {
        ASSERT_EQ(ground->AlphaAt({x, wrist.y}), 0) << "tunnel at x = " << x;
        ASSERT_EQ(ground->AlphaAt({x, wrist.y + 0.3f}), 0) << "tunnel at x = " << x;
    }
    // The blast at the wall cut a hole wider than the tunnel; beside the tunnel the ground is whole.
    EXPECT_EQ(ground->AlphaAt({hit.x, hit.y + 0.55f}), 0);
    // At 0.55 above the hit the blast has cut the ground, but two units back the same height is
    // whole. The tunnel is therefore less than 0.55 high above its middle.
    EXPECT_EQ(ground->AlphaAt({hit.x - 2, hit.y + 0.55f}), 255);
    // The cut must open the ground for collisions as well as in the picture.
    EXPECT_FALSE(ground->IsSolidAt({0, wrist.y}));
}

TEST_F(WorldDrill, DiggingParticlesNeverOutlastTheLastGroundEntryByMoreThanATenth) {
    // Three strips of ground crossed one after the other, then the rim; the strips lie far
    // enough apart for each to get a burst of its own (an entry during a burst only keeps it on).
    std::vector<EntryProbe*> probes;
    for (float y : {1.5f, 3.3f, 5.1f}) {
        GameObject* strip = Block("Strip", "Ground", {0, y, 0}, {3, 0.5f});
        probes.push_back(strip->AddComponent<EntryProbe>());
    }
    GameObject* rim = Block("Rim", "GroundOutline", {0, 6.3f, 0}, {3, 0.1f});
    // The rim has to be a trigger, or the fist would be stopped by it before reaching the wall.
    rim->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    rim->AddComponent<GroundOutline>();
    EntryProbe* rimProbe = rim->AddComponent<EntryProbe>();
    Block("Wall", "StageWall", {0, 8, 0}, {3, 0.4f});
    Ref<MissileMovement> m = DrillFist({0, 0, 0}, 0);
    ASSERT_TRUE(m);
    Drill* drill = m->GetComponent<Punch>()->drill.get();
    ASSERT_TRUE(drill);
    ASSERT_FALSE(drill->particles.empty());
    EXPECT_FALSE(drill->IsEmitting());
    int emittingFrames = 0;
    // Emission is checked after each single frame, because a burst that ran on too long could be
    // missed between larger steps. The loop ends when the fist turns back, or after 90 frames.
    for (int f = 0; f < 90 && m && !m->IsBack(); ++f) {
        Frames(1);
        double last = -1;
        // The latest entry into any of the three strips; it stays at -1 until the first is
        // reached.
        for (EntryProbe* p : probes)
            if (!p->entries.empty()) last = std::max(last, p->entries.back());
        if (!drill->IsEmitting()) continue;
        ++emittingFrames;
        ASSERT_GE(last, 0.0) << "on before any ground";
        // One frame of 1/60 s is allowed on top of the burst time, since the emission can only be
        // switched off at a frame.
        EXPECT_LE(Time::time() - last, Drill::BurstTime + 1.0 / 60.0 + 1e-6) << "frame " << f;
        // Entering the rim must switch the particles off, so emission after it is accepted only if
        // another strip was entered later.
        EXPECT_TRUE(rimProbe->entries.empty() || rimProbe->entries.back() < last) << "on after the rim";
    }
    for (EntryProbe* p : probes) EXPECT_EQ(p->entries.size(), 1u) << "each strip entered once";
    EXPECT_EQ(rimProbe->entries.size(), 1u);
    // A tenth of a second is 6 frames at 60 a second, so three separate bursts give at least 18.
    EXPECT_GE(emittingFrames, 3 * 6) << "a burst of at least 0.1 s at each strip";
    EXPECT_EQ(effects->ShownCount(), 1u) << "ground and rim are no contact; the wall is";
}

TEST_F(WorldDrill, ADrillPickupTurnsTheFistIntoADrillThatDigsToTheEnemy) {
    Spawn("Prefab/Weapon/Pickup_Drill", {0, 1.2f, 0});
    // The ground covers heights 2.5 to 4.5 and the enemy begins at 5.0, so a hit above 4.5 means
    // that the drill came out on the far side.
    DestructibleSprite* ground = Ground({0, 3.5f}, {3, 2});
    Block("Enemy", "Enemy", {0, 5.2f, 0}, {0.8f, 0.4f});
    MissileMovement* raw = SpawnFist({0, 0, 0});
    ASSERT_TRUE(raw);
    Ref<MissileMovement> m(raw);
    Punch* punch = m->GetComponent<Punch>();
    FramesUntil([&] { return punch->WeaponType() == WeaponType::Drill; }, 30);
    ASSERT_EQ(punch->WeaponType(), WeaponType::Drill);
    // A picked-up drill changes WeaponType but does not set IsDrillPunch; that flag marks the
    // drill from the item bar, which stays on for the way back.
    EXPECT_FALSE(punch->IsDrillPunch());
    EXPECT_TRUE(punch->repeatStamp->enabled());
    FramesUntil([&] { return m->IsBack(); }, 120);
    ASSERT_TRUE(m->IsBack());
    EXPECT_GT(LastEffectAt().y, 4.5f) << "through the ground to the enemy";
    EXPECT_EQ(ground->AlphaAt({0, 3.5f}), 0);
    EXPECT_EQ(ground->AlphaAt({0, 2.6f}), 0);
    // The pickup's drill is put away after the contact and not within it, so one frame has to
    // pass.
    Frames(1);
    EXPECT_FALSE(punch->drill && punch->drill->gameObject()->activeInHierarchy()) << "a picked-up drill goes at the contact";
    EXPECT_TRUE(punch->punch->activeSelf());
}

TEST_F(WorldDrill, APunchAtBreakableGroundStopsThereAndStampsItsHole) {
    // The ground's lower edge is at 2.0. The hole must show at 2.1, while 2.6 above the hit and
    // 1.2 to its side must be untouched, which bounds its size in both directions.
    DestructibleSprite* ground = Ground({0, 2.5f}, {4, 1});
    Ref<MissileMovement> m(SpawnFist({0, 0, 0}));
    FramesUntil([&] { return m->IsBack(); }, 60);
    ASSERT_TRUE(m->IsBack());
    const Vector3 hit = LastEffectAt();
    EXPECT_LT(hit.y, 2.1f) << "a fist stops at the ground";
    EXPECT_EQ(ground->AlphaAt({hit.x, 2.1f}), 0) << "and leaves a hole";
    EXPECT_EQ(ground->AlphaAt({hit.x, 2.6f}), 255); // (the top quarter of the picture is its grass and the sky above)
    EXPECT_EQ(ground->AlphaAt({hit.x + 1.2f, 2.1f}), 255);
}

TEST_F(WorldDrill, TheRocketStampsItsHoleAndLeavesALumpWhenItsPathEndsWithoutAHit) {
    DestructibleSprite* ground = Ground({0, 3}, {4, 1});
    GameObject* rocket = Spawn("Prefab/Weapon/Rocket_01", {0, 0, MissileMovement::Depth});
    ASSERT_TRUE(rocket);
    MissileMovement* m = rocket->GetComponent<MissileMovement>();
    m->SetPosZ(-0.25f);
    // The rocket is given its line by hand here instead of by a launcher; the ground's lower edge
    // at 2.5 lies on its way.
    m->AddLinePoint({0, 0, 0});
    FramesUntil([&] { return m->IsBack(); }, 90);
    ASSERT_TRUE(m->IsBack());
    const Vector3 hit = LastEffectAt();
    EXPECT_EQ(ground->AlphaAt({hit.x, 2.6f}), 0);
    EXPECT_GT(ground->AlphaAt({hit.x + 1.4f, 2.6f}), 0);

    GameObject* holder = GameObject::Create("Path", stage->transform());
    // The second rocket gets a parent of its own, so that the lump can be looked for among that
    // parent's children and not in the whole scene.
    GameObject* other = Spawn("Prefab/Weapon/Rocket_01", {2, 6, MissileMovement::Depth}, Quat::Identity(), holder->transform());
    ASSERT_TRUE(other);
    // Called directly to stand for a path that ran out, so no flight is needed. The lump must
    // appear at the rocket's place, 2 and 6.
    other->GetComponent<Missile>()->MoveComplete();
    EXPECT_TRUE(Log::CapturedContains("Missile MoveComplete !!! "));
    GameObject* lump = nullptr;
    for (Transform* t : holder->transform()->children())
        if (t->gameObject()->name.rfind("GroundChunk", 0) == 0) lump = t->gameObject();
    ASSERT_TRUE(lump) << "the spawner's piece, beside the rocket";
    EXPECT_NEAR(lump->transform()->position().x, 2, 1e-4f);
    EXPECT_NEAR(lump->transform()->position().y, 6, 1e-4f);
    EXPECT_TRUE(lump->GetComponent<DestructibleSprite>());
    // No frame has run since MoveComplete, so the rocket still exists and is only marked for
    // removal.
    EXPECT_TRUE(other->IsPendingDestroy());
}

TEST_F(WorldDrill, TheStagesGroundPictureGoesOnItsBreakableGroundNamedGround) {
    DestructibleSprite* main = Ground({0, -4}, {10.8f, 2}, "Ground_Main");
    DestructibleSprite* other = Ground({0, 2}, {2, 1}, "Rock");
    // The hole is cut before the picture changes, to show that the new picture takes over the
    // existing cuts.
    main->Cut(DestructibleCut::Circle({0, -3.5f}, 0.4f));
    stage->groundBgName = "Ground_03";
    stage->Init();
    EXPECT_TRUE(Log::CapturedContains("_loadBg name : Ground_03"));
    EXPECT_EQ(main->picture()->name, "Ground_03");
    EXPECT_EQ(other->picture()->name, "Ground_01") << "only ground named Ground";
    EXPECT_EQ(main->AlphaAt({0, -3.5f}), 0) << "the hole stays";
    // A picture that does not exist leaves the ground as it is.
    stage->groundBgName = "Ground_99";
    // Init can run again on the same stage: an unknown name must keep the picture of the last good
    // one, Ground_03, and not fall back to the first.
    stage->Init();
    EXPECT_EQ(main->picture()->name, "Ground_03");
}

} // namespace
} // namespace world_test
