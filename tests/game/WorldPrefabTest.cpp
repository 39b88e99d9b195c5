// The stage world's content files: every prefab loads, builds and runs without a warning,
// and carries what the code expects (characters and their launches, weapons, enemies,
// effects, props).
#include "WorldFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "world/Bomb.h"
#include "world/Effect.h"
#include "world/Enemy.h"
#include "world/Missile.h"
#include "world/Punch.h"
#include "world/SoundPlay.h"
#include "world/StageWall.h"
#include "world/Weapon.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace world_test {
namespace {

// Spawns the shipped prefabs into a running stage world and checks the components, tags, value
// ranges and references they carry. The fixture listens to the log, and messages of a type other
// than Info pile up in problems; a test that cares clears that list, acts, runs some frames and
// expects it to be still empty. Some tests take their prefabs from the folders on disk, so a new
// file there is covered without a change here, while the Case tables and name lists have to be
// edited by hand. The last test builds its prefab in memory from a JSON file in the source tree
// instead.
class WorldPrefab : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Subscribed after the base set-up, so whatever that logs is not collected. The callback
        // captures this, so the subscription must not outlive the fixture.
        listener = Log::Subscribe([this](const std::string& m, const std::string&, LogType t) {
            if (t != LogType::Info) problems.push_back(m);
        });
    }
    // Unsubscribing first keeps messages logged during the base tear-down out of problems, and
    // leaves no callback holding a dead fixture.
    void TearDown() override {
        Log::Unsubscribe(listener);
        WorldFixture::TearDown();
    }
    // Resource paths of the files under a folder of assets/Prefab.
    static std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> out;
        // Looks at the folder itself, not at its subfolders. The extension is dropped: Bomb.json
        // in Prop becomes "Prefab/Prop/Bomb". A folder that does not exist makes the iterator
        // throw, which fails the test.
        for (auto& e : fs::directory_iterator(fs::path(Resources::Root()) / "Prefab" / folder))
            if (e.path().extension() == ".json") out.push_back("Prefab/" + folder + "/" + e.path().stem().string());
        // Directory iteration has no specified order; sorting gives the same run order on each
        // machine.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Accepts a null animator and answers false, so a prefab without one fails an expectation
    // instead of crashing the test.
    static bool HasState(Animator* a, const char* s) { return a && a->HasState(s); }

    int listener = 0;
    std::vector<std::string> problems;
};

TEST_F(WorldPrefab, EveryFileLoadsBuildsAndRunsWithoutAWarning) {
    // This prefab lies directly under Prefab, where the folder scan below does not reach it.
    std::vector<std::string> all = {"Prefab/AudioSource"};
    for (const char* folder : {"Character", "Punch", "Weapon", "Enemy", "Effect", "Prop", "Switch", "Liquid"})
        for (auto& f : Files(folder)) all.push_back(f);
    // Guards against a scan that finds too little: with an empty list the loop below would pass
    // without having checked a thing.
    EXPECT_GE(all.size(), 60u);
    float x = -40;
    for (const std::string& path : all) {
        SCOPED_TRACE(path);
        problems.clear();
        auto prefab = Resources::Load<PrefabAsset>(path);
        ASSERT_TRUE(prefab);
        // x grows before it is used, so the first prefab stands at -36, the second at -32 and so
        // on, 4 units apart. They are not destroyed in the loop, and each one goes on running
        // beside those that follow.
        GameObject* go = Prefab::Instantiate(prefab, Vector3(x += 4, 30, 0), Quat::Identity(), stage->transform());
        ASSERT_TRUE(go);
        Frames(3);
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    problems.clear();
    // The prefabs now run on together, to bring out warnings that come later than three frames. A
    // failure here names no path, because the trace of the loop has ended; the message has to lead
    // to the prefab.
    Seconds(2.0f);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// For each of nine characters this launches nine fists and then the head, one after another on the
// same player. Each launch is sent back by hand and waited for, so that the next one starts with
// no missile out. A warning anywhere in that sequence fails the character it happened on.
TEST_F(WorldPrefab, EveryCharacterLaunchesEveryFistOfThePunchTableAndItsHead) {
    const TableManager* tables = TableManager::instance();
    for (int ch = 1; ch <= 9; ++ch) {
        const TableChInfo* info = tables->GetChInfo(ch);
        ASSERT_TRUE(info);
        SCOPED_TRACE(info->name);
        problems.clear();
        GameObject* go = Spawn("Prefab/Character/" + info->name, {0, 0, 0}, Quat::Identity(), stage->transform());
        ASSERT_TRUE(go);
        // Without gravity the character does not fall while its launches are played through.
        go->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        Player* p = go->GetComponent<Player>();
        game->SetPlayer(p);
        EXPECT_EQ(go->tag, "Player");
        // The list holds addresses, so the player's own references are tested and not copies. A
        // braced list in a range loop also needs elements of one type, so a member of another type
        // cannot simply be added here.
        for (auto* ref : {&p->rotateArm, &p->rotateHead, &p->launchPos, &p->body, &p->leftWrist, &p->charObj, &p->headObj})
            EXPECT_TRUE(*ref);
        EXPECT_TRUE(p->launchHead);
        EXPECT_TRUE(p->rotateZ && p->ch3D);
        Animator* anim = go->GetComponent<Animator>();
        EXPECT_TRUE(HasState(anim, "Idle") && HasState(anim, "Clear") && HasState(anim, "Fail"));
        EXPECT_FALSE(anim->enabled()) << "off until a result";
        ASSERT_TRUE(p->headMesh);
        EXPECT_EQ(p->headMesh->materials().size(), 2u);
        EXPECT_TRUE(p->baseFacial);
        EXPECT_GE(p->rigs.size(), 6u);
        for (auto& rb : p->rigs) EXPECT_FALSE(rb->simulated());
        Seconds(0.4f);

        for (int id = 1; id <= 9; ++id) {
            const TablePunchInfo* punch = tables->GetPunchInfo(id);
            ASSERT_TRUE(punch);
            // Equipping changes the user's data; SetPunch() then has to be called before p->punch
            // is looked at.
            user->EquipItem(ItemType::Punch, id);
            p->SetPunch();
            ASSERT_TRUE(p->punch) << punch->punchName;
            // The table has two names per fist: punchName is the prefab worn on the arm, and name,
            // checked further down, is the one that flies.
            EXPECT_EQ(p->punch->name, punch->punchName + "(Clone)");
            EXPECT_TRUE(p->punch->transform()->IsChildOf(p->trPunch->transform()));
            // The aims are spread round the circle in steps of 40 degrees, from 40 for the first
            // fist to 360, a full turn, for the ninth.
            ASSERT_TRUE(p->LaunchJoystick(static_cast<float>(id * 40)));
            MissileMovement* m = p->MissileMove();
            ASSERT_TRUE(m);
            EXPECT_EQ(m->gameObject()->name, punch->name + "(Clone)");
            EXPECT_TRUE(m->gameObject()->CompareTag("Punch") || m->gameObject()->CompareTag("Missile"));
            // No frame has run since the launch, so the arm line still has just its starting
            // point. Comparing as Vector2 leaves depth out, because the line may lie at another z
            // than the wrist.
            EXPECT_EQ(m->lineRenderer->positionCount(), 1);
            EXPECT_EQ(Vector2(m->lineRenderer->GetPosition(0)), Vector2(p->leftWrist->transform()->position()));
            // The fist leaves from the aimed hand: the wrist lies along the aim from the shoulder.
            Vector3 reach = p->leftWrist->transform()->position() - p->rotateArm->transform()->position();
            // For two unit vectors this close, the length of the difference is about the angle
            // between them in radians, so 1e-3 allows roughly 0.06 degrees.
            EXPECT_LT(glm::length(Vec::Normalized(reach) - m->transform()->up()), 1e-3f);
            Frames(2);
            m->StartReturn(WeaponType::Punch);
            FramesUntil([&] { return p->MissileMove() == nullptr; });
        }
        // The flag makes the next launch send the head instead of a fist. It belongs to the game
        // and not to the player, so it is put back below before the next character's fists are
        // launched.
        game->launchHead = true;
        ASSERT_TRUE(p->LaunchJoystick(0));
        MissileMovement* head = p->MissileMove();
        EXPECT_FALSE(p->headObj->activeSelf());
        ASSERT_TRUE(head->meshRenderer);
        // Slot 1 of the head's two materials is the face, and it must show the first launch face
        // while the head is flying.
        EXPECT_EQ(head->meshRenderer->materials()[1]->mainTexture, faces->facial_Launch.front());
        head->StartReturn(WeaponType::Punch);
        FramesUntil([&] { return p->MissileMove() == nullptr; });
        EXPECT_TRUE(p->headObj->activeSelf());
        game->launchHead = false;
        EXPECT_TRUE(problems.empty()) << problems.front();
        // Removed at once, so that the next character, spawned at the same place, does not stand
        // inside this one.
        Object::DestroyImmediate(go);
    }
}

TEST_F(WorldPrefab, LaunchedWeaponsAreDynamicWeightlessAndSteered) {
    for (const std::string& path : Files("Weapon")) {
        SCOPED_TRACE(path);
        GameObject* go = Spawn(path, {0, 0, 0});
        ASSERT_TRUE(go);
        MissileMovement* m = go->GetComponent<MissileMovement>();
        // The folder also holds prefabs that do not fly. Those must either be a pickup with a
        // Weapon component or contain no rigid body at all, children included.
        if (!m) {
            EXPECT_TRUE(go->GetComponent<Weapon>() || go->GetComponentsInChildren<Rigidbody2D>().empty())
                << "a pickup or a loaded visual";
            continue;
        }
        Rigidbody2D* rb = go->GetComponent<Rigidbody2D>();
        ASSERT_TRUE(rb);
        EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
        EXPECT_FLOAT_EQ(rb->gravityScale(), 0);
        EXPECT_EQ(go->layer, Layers::Punch);
        // The tolerances allow a range and not one value: 9.5 to 14.5 units a second going out,
        // and 25 to 35 coming back.
        EXPECT_NEAR(m->speed, 12, 2.5f);
        EXPECT_NEAR(m->backSpeed, 30, 5);
        EXPECT_TRUE(m->lineRenderer);
        EXPECT_TRUE(m->particleSystem);
        if (go->CompareTag("Punch")) {
            EXPECT_TRUE(go->GetComponent<Punch>());
            EXPECT_TRUE(go->GetComponent<CircleCollider2D>());
            EXPECT_NEAR(m->lineRenderer->startWidth, 0.2f, 0.07f);
        } else {
            EXPECT_EQ(go->tag, "Missile");
            EXPECT_TRUE(go->GetComponent<Missile>());
        }
        Object::DestroyImmediate(go);
    }
}

TEST_F(WorldPrefab, EnemiesCarryFacesStatesShieldsAndTheirHitPoints) {
    struct Case { const char* name; float maxHP; bool alien, shield; ShieldDirection side; };
    // Only Enemy_02 has hit points of its own; the others are expected to carry 0 in maxHP. The
    // two shield variants differ just in the side.
    const Case cases[] = {{"Enemy_01", 0, false, false, ShieldDirection::None},
                          {"Enemy_02", 3, false, false, ShieldDirection::None},
                          {"Enemy_03", 0, true, false, ShieldDirection::None},
                          {"Enemy_01_ShieldL", 0, false, true, ShieldDirection::Left},
                          {"Enemy_01_ShieldR", 0, false, true, ShieldDirection::Right}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Spawn(std::string("Prefab/Enemy/") + c.name, {0, 0, 0});
        ASSERT_TRUE(go);
        Enemy* e = go->GetComponent<Enemy>();
        ASSERT_TRUE(e);
        EXPECT_EQ(go->tag, "Enemy");
        EXPECT_FLOAT_EQ(e->maxHP, c.maxHP);
        EXPECT_EQ(e->isAlien, c.alien);
        EXPECT_EQ(e->isShield, c.shield);
        EXPECT_EQ(e->shieldDirection, c.side);
        ASSERT_TRUE(e->skinnedMesh);
        ASSERT_TRUE(e->facialM);
        EXPECT_EQ(e->skinnedMesh->materials().size(), 2u);
        // The face is the second material slot, recognised by its name, so renaming that material
        // breaks this check.
        EXPECT_NE(e->skinnedMesh->materials()[1]->name.find("facial"), std::string::npos);
        Animator* anim = go->GetComponent<Animator>();
        for (const char* s : {"Idle", "Dance1", "Dance2", "Dance3", "Dance4", "Scare", "ShieldL", "ShieldR", "Angry"})
            EXPECT_TRUE(HasState(anim, s)) << s;
        EXPECT_EQ(e->scareFacialEyes.size(), 2u);
        for (auto& rb : e->rigs) EXPECT_EQ(rb->gameObject()->tag, "Ragdoll");
        Object::DestroyImmediate(go);
    }
}

TEST_F(WorldPrefab, ExplosionEffectsCarryABlastColliderAndTheOthersDoNot) {
    // The glove's blast knocks out armour (3 hit points) at once.
    struct Case { const char* name; bool blast; bool punch; float damage; };
    const Case cases[] = {{"PunchExplosion", true, true, 1},   {"HeadExplosion", true, true, 1},
                          {"GloveExplosion", true, true, 3},   {"MissileExplosion", true, false, 1},
                          {"BombExplosion", true, false, 1},   {"ShieldExplosion", false, false, 0},
                          {"DieWater", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Spawn(std::string("Prefab/Effect/") + c.name, {0, 0, 0});
        ASSERT_TRUE(go);
        EXPECT_TRUE(go->GetComponent<Effect>());
        Explosion* e = go->GetComponent<Explosion>();
        // Presence has to match in both directions: an effect listed without a blast fails if it
        // has an Explosion component or the Explosion tag. ShieldExplosion is such a case in spite
        // of its name.
        EXPECT_EQ(e != nullptr, c.blast);
        EXPECT_EQ(go->CompareTag("Explosion"), c.blast);
        if (!e) continue;
        EXPECT_EQ(e->PunchExplosion(), c.punch);
        EXPECT_FLOAT_EQ(e->Damage(), c.damage);
        EXPECT_GE(e->AddForce(), 300);
        EXPECT_LE(e->AddForce(), 600);
        EXPECT_GE(e->ExplosionRadius(), 2);
        EXPECT_LE(e->ExplosionRadius(), 4);
        EXPECT_TRUE(go->GetComponent<Collider2D>());
        EXPECT_NEAR(go->GetComponent<Effect>()->m_colliderOffTime, 0.1f, 1e-6f);
        Object::DestroyImmediate(go);
    }
}

TEST_F(WorldPrefab, PropsAndThePlayerPool) {
    GameObject* bomb = Spawn("Prefab/Prop/Bomb", {0, 0, 0});
    EXPECT_EQ(bomb->tag, "Bomb");
    EXPECT_TRUE(bomb->GetComponent<Bomb>()->explosion);
    for (const char* wall : {"Prefab/Prop/StageWall_L", "Prefab/Prop/StageWall_R"}) {
        GameObject* go = Spawn(wall, {0, 0, 0});
        EXPECT_EQ(go->tag, "StageWall");
        EXPECT_TRUE(go->GetComponent<StageWall>());
    }
    for (const char* loose : {"Crate", "Plank", "Stone", "Barrel", "Ball"}) {
        GameObject* go = Spawn(std::string("Prefab/Prop/") + loose, {0, 10, 0});
        Rigidbody2D* rb = go->GetComponent<Rigidbody2D>();
        ASSERT_TRUE(rb) << loose;
        // Both limits are exclusive: a loose prop must weigh more than 0.2 and less than 5.
        EXPECT_GT(rb->mass(), 0.2f) << loose;
        EXPECT_LT(rb->mass(), 5.0f) << loose;
    }
    GameObject* player = Spawn("Prefab/AudioSource", {0, 0, 0});
    SoundPlay* play = player->GetComponent<SoundPlay>();
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->audioSource);
    EXPECT_FALSE(play->audioSource->playOnAwake);
}

TEST_F(WorldPrefab, WallsMoveOutOnScreensWiderThanTheDesign) {
    struct Case { float inset, aspect, x; };
    // The second case expects the wall at 5.7 * 1.25 = 7.125, so x grows by the factor 1 + Inset
    // while y stays. The inset fits the aspect: 1 - 0.5625 / 0.75 = 0.25.
    for (const Case& c : {Case{0, 0.5625f, 5.7f}, Case{0.25f, 0.75f, 5.7f * 1.25f}}) {
        SCOPED_TRACE(c.inset);
        AspectUtility::Inset = c.inset;
        AspectUtility::currentAspectRatio = c.aspect;
        GameObject* go = Spawn("Prefab/Prop/StageWall_R", {5.7f, 2, 0});
        Frames(1);
        EXPECT_NEAR(go->transform()->position().x, c.x, 1e-4f);
        EXPECT_FLOAT_EQ(go->transform()->position().y, 2);
    }
    // Inset is static and outlives the test, so a value left here would shift walls in later ones.
    AspectUtility::Inset = 0;
}

} // namespace
} // namespace world_test

namespace world_test {
namespace {

// The lists handed over for the start scene's managers load into the components without an
// error, and name every effect type the world creates and every playable character's arm.
TEST_F(WorldPrefab, TheManagersListsForTheStartSceneLoad) {
    // Read from the source tree and not through Resources, so the test needs that tree at run
    // time.
    std::ifstream in(fs::path(FISTLINE_SOURCE_DIR) / "tools" / "make-prefabs" / "main_scene_fragments.json");
    ASSERT_TRUE(in);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PValue fragments;
    std::string error;
    ASSERT_TRUE(PValue::ParseJson(text, fragments, error)) << error;
    auto asset = std::make_shared<PrefabAsset>();
    asset->path = "tools/make-prefabs/main_scene_fragments";
    asset->root.kind = PValue::Kind::Object;
    asset->root.Set("name", PValue::MakeString("Fragments"));
    PValue children;
    children.kind = PValue::Kind::Array;
    // Each manager's fragment is one component. It is wrapped in a child object named after the
    // type plus "Lists", the name by which Find() picks it up again below.
    for (const char* type : {"EffectManager", "SoundManager", "ResourceManager", "StageManager"}) {
        const PValue* comp = fragments.Get(type);
        ASSERT_TRUE(comp) << type;
        PValue child, comps;
        child.kind = PValue::Kind::Object;
        child.Set("name", PValue::MakeString(std::string(type) + "Lists"));
        comps.kind = PValue::Kind::Array;
        comps.items.push_back(*comp);
        child.Set("components", comps);
        children.items.push_back(child);
    }
    asset->root.Set("children", children);
    std::vector<std::string> errors;
    EXPECT_TRUE(Prefab::Check(*asset, errors));
    // Each error becomes a failure of its own, so one run shows the whole list.
    for (auto& e : errors) ADD_FAILURE() << e;

    // Built inactive so that they do not take over as the scene's managers.
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    GameObject* go = Prefab::Instantiate(asset, holder->transform());
    ASSERT_TRUE(go);
    auto* fx = go->transform()->Find("EffectManagerLists")->gameObject()->GetComponent<EffectManager>();
    for (EffectType t : {EffectType::PunchExplosion, EffectType::MissileExplosion, EffectType::ShieldExplosion,
                         EffectType::HeadExplosion, EffectType::GloveExplosion, EffectType::DieWater}) {
        bool listed = false;
        // One entry has to meet the three conditions together: an entry of the right type with no
        // template, or with a duration of 0, does not count as listed.
        for (const EffectData& d : fx->m_effectList) listed = listed || (d.effectType == t && d.effectTemplate && d.duration > 0);
        EXPECT_TRUE(listed) << EnumName(t);
    }
    auto* snd = go->transform()->Find("SoundManagerLists")->gameObject()->GetComponent<SoundManager>();
    EXPECT_EQ(snd->soundDatas.size(), 6u);
    auto* res = go->transform()->Find("ResourceManagerLists")->gameObject()->GetComponent<ResourceManager>();
    EXPECT_EQ(res->punchLineRendererM.size(), 9u);
    // Vector equality checks the order too, so {9, 7} would fail. The clear faces must number the
    // same as these ids.
    EXPECT_EQ(res->B_Type_Ids, (std::vector<int>{7, 9}));
    EXPECT_EQ(res->facial_B_Clear.size(), res->B_Type_Ids.size());
    for (auto* list : {&res->facial_Smile, &res->facial_Angry, &res->facial_Die, &res->facial_Launch, &res->facial_Scare,
                       &res->facial_SmileAlien, &res->facial_ScareAlien, &res->facial_DieAlien})
        EXPECT_FALSE(list->empty());
}

} // namespace
} // namespace world_test
