// The game test harness on the real start scene: taps by path, drags in design pixels,
// stepping until something holds, texts, screenshots, and a clean scene for every test.
#include "GameHarness.h"

#include "core/GameManager.h"
#include "engine/render/Screen.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <filesystem>

namespace {

class HarnessTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        // Whichever test runs second proves the reset: nothing of the first one is left.
        ASSERT_EQ(Find("TestCanvas"), nullptr);
        ASSERT_EQ(EventSystem::current()->GetPointer(0), nullptr);
    }
    static RectTransform* Rect(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
        auto* rt = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // TestCanvas/Panel/OK (a button) and TestCanvas/Panel/Title (a text), on the start scene.
    void MakeScreen() {
        GameObject* canvasGo = GameObject::CreateWith<RectTransform>("TestCanvas");
        canvasGo->AddComponent<CanvasScaler>();
        canvasGo->AddComponent<Canvas>();
        RectTransform* panel = Rect("Panel", canvasGo->transform(), {0, 300}, {800, 600});
        panel->gameObject()->AddComponent<Image>()->color = Color(0.2f, 0.3f, 0.5f);
        RectTransform* ok = Rect("OK", panel, {200, -200}, {240, 120});
        ok->gameObject()->AddComponent<Image>();
        button = ok->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        title = Rect("Title", panel, {0, 200}, {600, 100})->gameObject()->AddComponent<::Text>();
        title->text = "标题 Title";
    }
    Button* button = nullptr;
    ::Text* title = nullptr;
    int clicks = 0;
};

TEST_F(HarnessTest, TheStartSceneIsBootedHeadless) {
    EXPECT_NE(Find("Managers/GameManager"), nullptr);
    EXPECT_TRUE(GameManager::IsInstance());
    EXPECT_TRUE(Time::fixedFrameMode());
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_TRUE(std::filesystem::exists(dataDir()));
}

TEST_F(HarnessTest, TapsPressButtonsByTheirPath) {
    MakeScreen();
    Step();
    EXPECT_TRUE(Tap("TestCanvas/Panel/OK"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Text("TestCanvas/Panel/Title"), "标题 Title");
    EXPECT_TRUE(IsActive("TestCanvas/Panel/OK"));

    // Hidden: still found, the tap reports it and lands on the panel instead.
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(IsActive("TestCanvas/Panel/OK"));
    EXPECT_FALSE(Tap("TestCanvas/Panel/OK"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Tap("TestCanvas/Panel/Missing"));
    EXPECT_FALSE(Tap("Managers/GameManager")) << "not a UI object";
}

TEST_F(HarnessTest, StepsUntilSomethingHolds) {
    const long long start = Time::frameCount();
    EXPECT_TRUE(StepUntil([&] { return Time::frameCount() >= start + 10; }, 20));
    EXPECT_EQ(Time::frameCount(), start + 10);
    EXPECT_FALSE(StepUntil([] { return false; }, 5));
    EXPECT_EQ(Time::frameCount(), start + 15);
    StepSeconds(0.5f);
    EXPECT_EQ(Time::frameCount(), start + 45);
}

TEST_F(HarnessTest, DragsInDesignPixelsAndTakesScreenshots) {
    MakeScreen();
    // A drag over the panel from its top to its bottom, as read on a screenshot.
    RectTransform* panel = static_cast<RectTransform*>(Find("TestCanvas/Panel")->transform());
    auto* list = panel->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Rect("Content", panel, {0, 0}, {800, 2000});
    list->content = content;
    list->horizontal = false;
    list->inertia = false;
    list->movementType = MovementType::Unrestricted;
    Step();
    // The panel's centre is 300 units above the screen's: design y 960 - 300 = 660.
    Drag({540, 560}, {540, 760}, 10);
    // 20 pixels a frame: the drag begins at the first step, past the threshold, and the list
    // follows the finger from there.
    EXPECT_NEAR(content->anchoredPosition().y, -180.0f, 0.01f);
    EXPECT_EQ(clicks, 0);

    const std::filesystem::path shot = dataDir() / "harness.png";
    EXPECT_TRUE(Screenshot(shot.string()));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

} // namespace
