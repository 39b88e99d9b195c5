// Face textures and arm materials, and the small behaviours: scrolling layers and their
// slider, timed removal.
#include "core/ResourceManager.h"
#include "data/UserDataManager.h"
#include "engine/EngineTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/ui/Slider.h"
#include "world/BackgroundScroll.h"
#include "world/DestroyTime.h"
#include "world/slider.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class SmallBehaviours : public ::testing::Test {
protected:
    // Clears the scene, the clock and the captured log, all of them static, so objects, time and
    // messages of an earlier test cannot affect the next.
    void SetUp() override {
        RegisterEngineTypes();
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        Log::SetCapture(true);
        Log::ClearCaptured();
    }
    void TearDown() override {
        Scene::Current().Clear();
        Log::SetCapture(false);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    }
    // Textures without pixel data; the tests tell them apart by name alone.
    static std::shared_ptr<Texture> Tex(const std::string& name) { return Texture::Create(2, 2, nullptr, name); }
};

TEST_F(SmallBehaviours, PlayerWithOwnFacesAlwaysGetsThemWhileOthersDrawAtRandom) {
    UserDataManager* user = GameObject::Create("User")->AddComponent<UserDataManager>();
    ResourceManager* rm = GameObject::Create("Res")->AddComponent<ResourceManager>();
    for (int i = 0; i < 4; ++i) rm->facial_Smile.push_back(Tex("Smile_" + std::to_string(i)));
    // The two lists go together by index: id 9 is second in B_Type_Ids, so its face is the second
    // texture, B_Clear_9.
    rm->B_Type_Ids = {7, 9};
    rm->facial_B_Clear = {Tex("B_Clear_7"), Tex("B_Clear_9")};
    user->EquipItem(ItemType::Ch, 9);
    std::set<std::string> player, others;
    // Forty draws make the check on others dependable: if the four faces are equally likely,
    // drawing the same one each time has a chance of about 1 in 4 to the power 39.
    for (int i = 0; i < 40; ++i) {
        player.insert(rm->GetSmile(true)->name);
        others.insert(rm->GetSmile(false)->name);
    }
    EXPECT_EQ(player, (std::set<std::string>{"B_Clear_9"}));
    EXPECT_GT(others.size(), 1u);
    EXPECT_EQ(others.count("B_Clear_9"), 0u);
    user->EquipItem(ItemType::Ch, 2); // no own faces: the player draws from the ordinary list
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_NE(rm->GetSmile(true)->name.rfind("Smile_", 0), std::string::npos);
}

TEST_F(SmallBehaviours, ArmMaterialFollowsTheEquippedCharacterAndFallsBackToTheFirst) {
    UserDataManager* user = GameObject::Create("User")->AddComponent<UserDataManager>();
    ResourceManager* rm = GameObject::Create("Res")->AddComponent<ResourceManager>();
    for (int i = 1; i <= 3; ++i) {
        auto m = std::make_shared<Material>();
        m->name = "Arm_" + std::to_string(i);
        rm->punchLineRendererM.push_back(m);
    }
    // Ids count from 1 and the list from 0: id 3 takes the third material. Id 4 is past the end of
    // the three, so it gets Arm_1 and a log line.
    struct Case {
        int id;
        const char* material;
        bool logs;
    } cases[] = {{1, "Arm_1", false}, {3, "Arm_3", false}, {4, "Arm_1", true}};
    for (const Case& c : cases) {
        // Cleared for each case, so a message can only come from the lookup being checked.
        Log::ClearCaptured();
        user->EquipItem(ItemType::Ch, c.id);
        EXPECT_EQ(rm->GetMaterial()->name, c.material) << c.id;
        EXPECT_EQ(Log::CapturedContains("no arm material"), c.logs) << c.id;
    }
}

TEST_F(SmallBehaviours, BackgroundLayerMovesPerFrameAndWrapsAfterATile) {
    auto* layer = GameObject::Create("Layer")->AddComponent<BackgroundScroll>();
    layer->speed = -0.3f;
    layer->tileSize = 1.0f;
    Frames(3);
    // The speed is a distance per frame and is not scaled by frame time: three frames at -0.3 give
    // -0.9, still within the tile of 1.
    EXPECT_NEAR(layer->transform()->position().x, -0.9f, 1e-5);
    Frames(1); // -1.2 is past one tile: wraps to -0.2
    EXPECT_NEAR(layer->transform()->position().x, -0.2f, 1e-5);
}

TEST_F(SmallBehaviours, SliderSetsFartherLayersSlower) {
    GameObject* go = GameObject::Create("Slider");
    auto* ui = go->AddComponent<Slider>();
    // Two types differ only in case here: Slider is the engine's UI control, slider the behaviour
    // that listens to it and sets the layers' speeds.
    auto* s = go->AddComponent<slider>();
    s->mySlider = Ref<Slider>(ui);
    BackgroundScroll* layers[5];
    for (int i = 0; i < 5; ++i) layers[i] = GameObject::Create("L" + std::to_string(i))->AddComponent<BackgroundScroll>();
    s->myBackgroundScroll1 = Ref<BackgroundScroll>(layers[0]);
    s->myBackgroundScroll2 = Ref<BackgroundScroll>(layers[1]);
    s->myBackgroundScroll3 = Ref<BackgroundScroll>(layers[2]);
    s->myBackgroundScroll4 = Ref<BackgroundScroll>(layers[3]);
    s->myBackgroundScroll5 = Ref<BackgroundScroll>(layers[4]);
    Frames(1); // Start listens
    // The maximum is raised before the value is set, so that 50 lies within the range.
    ui->maxValue = 100;
    ui->SetValue(50);
    // At 50 the first layer gets -0.05, the second -0.10 and the fifth -0.25, so the first is the
    // slowest.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(layers[i]->speed, -50 * 0.001f * (i + 1), 1e-6);
    EXPECT_TRUE(Log::CapturedContains("slider 50"));
}

TEST_F(SmallBehaviours, DestroyTimeRemovesItsObjectAfterItsWait) {
    GameObject* go = GameObject::Create("Puff");
    go->AddComponent<DestroyTime>()->waitTime = 0.5f;
    // The raw pointer must not be used once the object is gone; the Ref turns false and can still
    // be asked.
    Ref<GameObject> ref(go);
    // Thirty frames add up to the 0.5 s wait, and the object must still be there; two more frames
    // must be enough to remove it. The margin keeps the test from depending on rounding at the
    // exact limit.
    Frames(30);
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}

} // namespace
