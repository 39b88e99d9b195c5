/*
 * Builds a fresh world for each test and lets the test run it frame by frame. SetUp resets the
 * global state, points the data path at a temp folder and calls MakeManagers, which fills the raw
 * pointers the tests work with. Tests then place objects with the spawn helpers and advance the
 * scene with Frames, FramesUntil or Seconds. The objects belong to the scene, so a test that
 * clears it midway must call MakeManagers before it uses those pointers again. TearDown undoes the
 * changes that would otherwise reach the next test.
 */
#pragma once
// A small stage for the stage-world tests: an empty scene in fixed-frame mode with physics,
// a settings store and the shipped design tables in a new temp folder, a loaded save with
// sound on, and the managers the world code talks to (game, stage, UI with a health-bar
// and a gold-drop template, effects with the shipped effect files, sounds with the shipped
// clips, faces). A Stage component stands for the loaded stage (its Init is not run: the
// tests place what they need themselves), and a test joystick can be steered directly.
#include "core/AspectUtility.h"
#include "core/CameraShake.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/ResourceManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "engine/EngineOptions.h"
#include "engine/EngineTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "meta/Item_Drop.h"
#include "meta/Item_Hp.h"
#include "meta/UiHooks.h"
#include "world/EffectManager.h"
#include "world/Explosion.h"
#include "world/MissileMovement.h"
#include "world/PhysicsExt.h"
#include "world/Player.h"
#include "world/SoundManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace world_test {

namespace fs = std::filesystem;

// A joystick whose input the test sets.
class TestStick : public Joystick {
public:
    // Writes the base class's input directly, with no pointer events and no clamping to unit
    // length here.
    void Set(Vector2 v) { input_ = v; }
};

// Records the first contact point an object is told about (explosion probes).
class ContactProbe : public Behaviour {
public:
    int enters = 0;
    Vector2 point{0, 0};
    void OnCollisionEnter2D(const Collision2D& c) override {
        // The counter goes up on every contact, but only the first one can set the point. If that
        // first contact carries no contact points, point stays at (0, 0) and later contacts do not
        // fill it in.
        if (enters++ == 0 && !c.contacts.empty()) point = c.contacts.front().point;
    }
};

class WorldFixture : public ::testing::Test {
protected:
    // The step of every frame the helpers run. Seconds counts with a 60 of its own, so the two
    // must be changed together.
    static constexpr double kFrame = 1.0 / 60.0;

    // Runs once per suite, before its first test, so the types are known before a prefab is
    // loaded. Suites that derive from this class inherit it, so with several of them in one
    // program the registration is repeated.
    static void SetUpTestSuite() {
        RegisterEngineTypes();
        RegisterGameTypes();
        PhysicsModule::Init(EngineOptions{});
    }

    // The order matters: the tables must be in the temp folder and the settings store open before
    // MakeManagers loads the tables and the save. A failed ASSERT here makes the test body be
    // skipped, but TearDown still runs.
    void SetUp() override {
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        Time::timeScale = 1;
        Physics2D::ResetSettings();
        // A fixed seed makes random choices repeat from run to run.
        Random::InitState(20261223);
        std::string tmpl = (fs::temp_directory_path() / "world-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of tmpl,
        // and the real folder name can be read from tmpl only after the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        savedDataPath = Application::dataPath;
        Application::dataPath = (dir / "assets").string();
        fs::create_directories(dir / "assets" / "Table");
        // This form of copy_file throws when the source cannot be read, so a missing table stops
        // the test here and not later in the loading.
        for (const char* t : {"Table_Stage", "Table_Reward", "Table_Ch", "Table_Punch", "Table_BaseItem", "Table_Visitor"})
            fs::copy_file(fs::path(Resources::Root()) / "Table" / (std::string(t) + ".csv"),
                          dir / "assets" / "Table" / (std::string(t) + ".csv"));
        ASSERT_TRUE(SettingsStore::Main().Open((dir / "settings.db").string()));
        Log::SetCapture(true);
        // Drops lines left from before, so that CapturedCount sees only those of this test.
        Log::ClearCaptured();
        MakeManagers();
    }

    void TearDown() override {
        // The scene goes first, while the settings store is still open and the data path still
        // points at the test's folder, in case objects use them as they are destroyed.
        Scene::Current().Clear();
        // The hooks are global and may hold functions that refer to objects of the scene just
        // cleared, so they must not live on into the next test.
        PhysicsExt::punchDirection = nullptr;
        UiHooks::setText = nullptr;
        UiHooks::setOnClick = nullptr;
        SettingsStore::Main().Close();
        Application::dataPath = savedDataPath;
        Time::timeScale = 1;
        Log::SetCapture(false);
        Log::ClearCaptured();
        std::error_code ec;
        // With an error code given, a folder that cannot be removed does not throw; the result is
        // not looked at, so clean-up does not fail a test.
        fs::remove_all(dir, ec);
    }

    // The object is active from the start, so fields set on the returned component come after it
    // was added to a live object. MakeUi builds UIManager by hand to avoid just that.
    template <typename T> static T* Manager(const char* name) {
        return GameObject::Create(name)->AddComponent<T>();
    }

    // Expects an empty scene, or there would be two of each object made here. A failed ASSERT
    // leaves only this function: called from a test body, it does not end the test, and the
    // pointers not yet reached keep their old values.
    void MakeManagers() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition(Vector3(0, 0, -10));
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 9.6f;
        shake = cam->AddComponent<CameraShake>();

        game = Manager<GameManager>("GameManager");
        // Counts the finished loads. Both callbacks must have run by the check below: they hold a
        // reference to this local variable, so a later call would write to a dead one.
        int loaded = 0;
        TableManager::instance()->LoadGameTable([&] { ++loaded; });
        user = UserDataManager::instance();
        user->Load([&] { ++loaded; });
        ASSERT_EQ(loaded, 2);
        // Set after the load, which would otherwise decide the value.
        user->sound = 1;

        stages = Manager<StageManager>("StageManager");
        stages->currentModeNo = 0; // the debug list: kills do not start the clear
        stages->_missileCount = stages->_launchMissileCount = 3;

        MakeUi();

        effects = Manager<EffectManager>("EffectManager");
        // Only the first entry spells out std::pair; it fixes the element type, and the entries in
        // plain braces are converted to it.
        for (auto [type, file] : {std::pair{EffectType::PunchExplosion, "PunchExplosion"},
                                  {EffectType::MissileExplosion, "MissileExplosion"},
                                  {EffectType::ShieldExplosion, "ShieldExplosion"},
                                  {EffectType::HeadExplosion, "HeadExplosion"},
                                  {EffectType::GloveExplosion, "GloveExplosion"},
                                  {EffectType::DieWater, "DieWater"}}) {
            EffectData d;
            d.effectType = type;
            d.effectTemplate = Resources::Load<PrefabAsset>(std::string("Prefab/Effect/") + file);
            ASSERT_TRUE(d.effectTemplate) << file;
            d.duration = 1.0f;
            effects->m_effectList.push_back(d);
        }

        sounds = Manager<SoundManager>("SoundManager");
        // The third value goes into autoStop: Rolling is the one sound here that does not stop by
        // itself.
        for (auto [type, clip, oneShot] : {std::tuple{SoundType::DieEnemy, "DieEnemy", true},
                                           {SoundType::Rolling, "Rolling", false},
                                           {SoundType::Win, "Win", true}}) {
            SoundData s;
            s.soundType = type;
            s.audioClip = Resources::Load<AudioClip>(std::string("Sound/") + clip);
            ASSERT_TRUE(s.audioClip) << clip;
            s.autoStop = oneShot;
            sounds->soundDatas.push_back(s);
        }

        faces = Manager<ResourceManager>("ResourceManager");
        // One small named texture per list, so a pick from a list has a single possible result and
        // tests can compare a face with the list's front().
        auto tex = [](const char* name) { return Texture::Create(2, 2, nullptr, name); };
        faces->facial_Smile = {tex("Smile")};
        faces->facial_Angry = {tex("Angry")};
        faces->facial_Die = {tex("Die")};
        faces->facial_Launch = {tex("Launch")};
        faces->facial_Scare = {tex("Scare")};
        faces->facial_SmileAlien = {tex("SmileAlien")};
        faces->facial_ScareAlien = {tex("ScareAlien")};
        faces->facial_DieAlien = {tex("DieAlien")};

        GameObject* stageGo = GameObject::Create("Stage");
        stage = stageGo->AddComponent<Stage>();
        stages->currentStage = Ref<Stage>(stage);

        GameObject* canvasGo = GameObject::CreateWith<RectTransform>("StickCanvas");
        canvasGo->AddComponent<Canvas>();
        stick = GameObject::CreateWith<RectTransform>("Stick", canvasGo->transform())->AddComponent<TestStick>();
    }

    // Builds the bar and gold-drop templates first and UIManager last, since it needs references
    // to all of them.
    void MakeUi() {
        GameObject* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
        canvasGo->AddComponent<Canvas>();
        GameObject* items = GameObject::CreateWith<RectTransform>("Items", canvasGo->transform());

        GameObject* bar = GameObject::CreateWith<RectTransform>("HpTemplate", items->transform());
        GameObject* fill = GameObject::CreateWith<RectTransform>("Fill", bar->transform());
        Image* fillImage = fill->AddComponent<Image>();
        // A filled horizontal image shows the share given by fillAmount, the value the tests read
        // to check a bar.
        fillImage->type = ImageType::Filled;
        fillImage->fillMethod = FillMethod::Horizontal;
        bar->AddComponent<Item_Hp>()->m_slider = Ref<Image>(fillImage);
        // The template is only a pattern and must not count as a visible bar itself; the same goes
        // for the drop template below.
        bar->SetActive(false);

        GameObject* drop = GameObject::CreateWith<RectTransform>("DropTemplate", items->transform());
        GameObject* coin = GameObject::CreateWith<RectTransform>("Coin", drop->transform());
        drop->AddComponent<Item_Drop>()->m_gold = Ref<GameObject>(coin);
        drop->SetActive(false);

        GameObject* gold = GameObject::CreateWith<RectTransform>("GoldCounter", canvasGo->transform());
        gold->transform()->SetPosition(Vector3(400, 900, 0));

        GameObject* uiGo = GameObject::Create("UIManager");
        uiGo->SetActive(false); // its fields are set before it wakes
        ui = uiGo->AddComponent<UIManager>();
        ui->m_uiCanvas = Ref<GameObject>(canvasGo);
        ui->m_itemTransform = Ref<Transform>(items->transform());
        ui->m_hpItem = Ref<GameObject>(bar);
        ui->m_dropItem = Ref<GameObject>(drop);
        ui->m_trGold = Ref<Transform>(gold->transform());
        // From here on UIManager is awake. A field assigned below this line would still be null
        // when it wakes.
        uiGo->SetActive(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(kFrame);
    }
    // Runs frames until `done` holds (at most `limit`); the number run.
    template <typename F> int FramesUntil(F done, int limit = 600) {
        // The condition is tested before the first frame, so 0 means it held already. A result
        // equal to limit does not tell whether it held in the end, so callers check the condition
        // again.
        int n = 0;
        while (!done() && n < limit) {
            Scene::Current().RunFrame(kFrame);
            ++n;
        }
        return n;
    }
    // Rounds to the nearest whole frame: 1.1 s gives 66.5, cut to 66. Without the added half, a
    // product that falls just short of a whole number would lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    static GameObject* Spawn(const std::string& path, Vector3 at, Quaternion rot = Quat::Identity(), Transform* parent = nullptr) {
        auto prefab = Resources::Load<PrefabAsset>(path);
        // EXPECT records the failure and goes on, so the caller gets null and has to check for it
        // before using the object.
        EXPECT_TRUE(prefab) << path;
        return prefab ? Prefab::Instantiate(prefab, at, rot, parent) : nullptr;
    }

    // The equipped character in the stage, registered as the game's player.
    Player* SpawnPlayer(Vector3 at = {-3, 0, 0}, bool floating = true) {
        GameObject* go = Spawn("Prefab/Character/Player_01", at, Quat::Identity(), stage->transform());
        Player* p = go ? go->GetComponent<Player>() : nullptr;
        // Without the prefab or its Player component nothing is registered, and game and stage
        // keep what they had.
        if (!p) return nullptr;
        // Gravity off keeps the player where it was put, as there is no ground; pass false for a
        // test that needs it to fall.
        if (floating) go->GetComponent<Rigidbody2D>()->SetGravityScale(0);
        game->SetPlayer(p);
        stage->player = Ref<Player>(p);
        // Comes last, when both the game and the stage already know this player.
        p->SetPunch();
        return p;
    }

    // A launched fist on its own (no character), heading `degrees` from straight up, with
    // its first line point where it starts.
    MissileMovement* SpawnFist(Vector3 at, float degrees = 0, const char* prefab = "Prefab/Weapon/Punch_01") {
        // The z of `at` is replaced by the fist's own depth. Angles run counter-clockwise: 0 is
        // up, 90 is left and 270 is right.
        GameObject* go = Spawn(prefab, Vector3(at.x, at.y, MissileMovement::Depth), Quat::AngleAxis(degrees, Vec::forward));
        MissileMovement* m = go ? go->GetComponent<MissileMovement>() : nullptr;
        if (!m) return nullptr;
        // Ties the fist to the test's stick, so that stick->Set steers it.
        m->joystick = Ref<Joystick>(stick);
        m->SetPosZ(-0.25f);
        m->AddLinePoint(at);
        return m;
    }

    // A static solid collider with a tag (a wall, an enemy stand-in, a blast).
    static GameObject* Block(const char* name, const char* tag, Vector3 at, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }

    // The parameters of a test blast (an Explosion component's values).
    struct BlastParams {
        // This radius is how far the explosion's force reaches, not the size of the collider,
        // which Blast takes as its own argument; the enemy tests use 3 for the one and 0.5 for the
        // other.
        float damage = 1, addForce = 300, radius = 3, uplift = 0;
        bool punch = false;
    };
    // A blast collider tagged "Explosion" (a kinematic circle, as in the effect files), with
    // an Explosion component unless `blast` is null.
    static GameObject* Blast(Vector3 at, float radius, const BlastParams* blast) {
        GameObject* go = GameObject::Create("Blast");
        go->tag = "Explosion";
        go->transform()->SetPosition(at);
        // A kinematic body is not moved by what it hits, so the blast stays where the test put it.
        go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
        // The values are copied one by one, so the caller's struct need not outlive the call. With
        // null the object still has the tag and the collider, but carries no damage or force.
        if (blast) {
            Explosion* e = go->AddComponent<Explosion>();
            e->damage = blast->damage;
            e->addForce = blast->addForce;
            e->explosionRadius = blast->radius;
            e->upliftModifier = blast->uplift;
            e->punchExplosion = blast->punch;
        }
        return go;
    }

    // A weightless ball moving at `velocity` (exactly: no gravity, no damping).
    static Rigidbody2D* Ball(const char* tag, Vector3 at, Vector2 velocity, float radius = 0.2f) {
        GameObject* go = GameObject::Create("Ball");
        go->tag = tag;
        go->transform()->SetPosition(at);
        Rigidbody2D* rb = go->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
        rb->SetVelocity(velocity);
        return rb;
    }

    static int CapturedCount(std::string_view text) {
        int n = 0;
        // Counts lines, not occurrences: a line with the text in it twice adds 1. An empty text
        // matches every line.
        for (auto& line : Log::Captured()) n += line.find(text) != std::string::npos;
        return n;
    }

    fs::path dir;
    // The data path from before the test, put back by TearDown.
    std::string savedDataPath;
    // From here down the pointers own nothing. After Scene::Clear they point at destroyed objects
    // until MakeManagers sets them again.
    Camera* camera = nullptr;
    CameraShake* shake = nullptr;
    GameManager* game = nullptr;
    UserDataManager* user = nullptr;
    StageManager* stages = nullptr;
    UIManager* ui = nullptr;
    EffectManager* effects = nullptr;
    SoundManager* sounds = nullptr;
    ResourceManager* faces = nullptr;
    Stage* stage = nullptr;
    // SpawnFist connects it to the fist it makes; SpawnPlayer does not.
    TestStick* stick = nullptr;
};

} // namespace world_test
