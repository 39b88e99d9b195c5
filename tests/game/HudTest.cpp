// The in-stage screen's own parts through the real start scene: the drill slot of the item
// bar (a tap arms the next launch and spends one drill, once per launch; the empty stock
// offers the refill popup, whose ad sets the stock to 3) and the speech labels over the
// characters.
#include "ResultFlowFixture.h"

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "world/CommonFunc.h"

#include <cmath>
#include "meta/TesselLocalizeText.h"

namespace {

using namespace result_flow;

const char* kItem = "Canvas/Safe/Play/Item";
const char* kPopup = "Canvas/Safe/Play/ItemPopup";

class DrillSlot : public ResultFlow {
protected:
    static Player* ThePlayer() { return GameManager::instance()->GetPlayer(); }
};

TEST_F(DrillSlot, ATapArmsTheNextLaunchAndSpendsOneDrillOnce) {
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(IsActive(kItem));
    EXPECT_EQ(Text("Canvas/Safe/Play/Item/Count/Text"), "2");
    ASSERT_TRUE(Tap(kItem));
    EXPECT_TRUE(ThePlayer()->IsDrillPunch());
    EXPECT_EQ(StoredInt("DrillCount"), 1);
    EXPECT_EQ(Text("Canvas/Safe/Play/Item/Count/Text"), "1");
    ASSERT_TRUE(Tap(kItem));
    EXPECT_EQ(StoredInt("DrillCount"), 1) << "the launch is armed already";
}

class EmptyDrillSlot : public DrillSlot {
    void BeforeSceneLoads() override { SettingsStore::Main().SetInt("DrillCount", 0); }
};

TEST_F(EmptyDrillSlot, OffersTheRefillWhoseAdSetsTheStockToThree) {
    ASSERT_TRUE(WaitForPlay());
    EXPECT_TRUE(IsActive("Canvas/Safe/Play/Item/Add"));
    ASSERT_TRUE(Tap(kItem));
    EXPECT_FALSE(ThePlayer()->IsDrillPunch());
    ASSERT_TRUE(IsActive(kPopup));
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ItemPopup/Panel/Refill")); // a test channel grants at once
    EXPECT_FALSE(IsActive(kPopup));
    EXPECT_EQ(StoredInt("DrillCount"), 3);
    EXPECT_EQ(Text("Canvas/Safe/Play/Item/Count/Text"), "3");
    EXPECT_FALSE(IsActive("Canvas/Safe/Play/Item/Add"));
}

class SpeechLabels : public ResultFlow {};

TEST_F(SpeechLabels, ABubbleFollowsItsMarkerAndTheResultTakesEveryLabelAway) {
    ASSERT_TRUE(WaitForPlay());
    Transform* root = Find("Canvas/Safe/Play/InGameTexts")->transform();
    GameObject* marker = GameObject::Create("Marker", SM()->CurrentStage()->transform());
    GameObject* other = GameObject::Create("Other", SM()->CurrentStage()->transform());
    UIManager::instance()->SetLocalizeUITextOn(LocalizeUITextType::Text_Bubble, marker->transform(), "Help", Vector3(1, 2, 0));
    UIManager::instance()->SetLocalizeUITextOn(LocalizeUITextType::Text, other->transform(), "Help", Vector3(-1, 2, 0));
    Step(1);
    ASSERT_EQ(root->childCount(), 2);
    GameObject* bubble = root->GetChild(0)->gameObject();
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(bubble->transform()->localPosition().z, 0.0f);
    EXPECT_EQ(bubble->GetComponentInChildren<::Text>()->text, "救救我！");
    UIManager::instance()->SetLocalizeUITextOff(marker->transform());
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_TRUE(root->GetChild(1)->gameObject()->activeSelf()) << "another marker's label stays";
    ASSERT_TRUE(ClearByPlay());
    Step(2);
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_TRUE(Play()->inGameTextList.empty());
}

// A bubble asked for beside the screen's edge (a person at the stage's side, or high up)
// moves inwards until all of it is on screen; one in the open stays centred on its point.
TEST_F(SpeechLabels, ABubbleByTheScreensEdgeStaysWhollyOnIt) {
    ASSERT_TRUE(WaitForPlay());
    Transform* root = Find("Canvas/Safe/Play/InGameTexts")->transform();
    Canvas* canvas = root->gameObject()->GetComponentInParent<Canvas>();
    const struct {
        const char* where;
        Vector3 at;
        bool moved;
    } cases[] = {{"right edge", {5.3f, 2, 0}, true}, {"left edge", {-5.3f, 2, 0}, true},
                 {"top edge", {0, 9.5f, 0}, true}, {"open", {1, 2, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        GameObject* marker = GameObject::Create("Marker", SM()->CurrentStage()->transform());
        UIManager::instance()->SetLocalizeUITextOn(LocalizeUITextType::Text_Bubble, marker->transform(), "Help", c.at);
        Step(1);
        auto* bubble = dynamic_cast<RectTransform*>(root->GetChild(root->childCount() - 1));
        ASSERT_NE(bubble, nullptr);
        Canvas::ForceUpdateCanvases();
        Vector3 corners[4];
        bubble->GetWorldCorners(corners);
        for (const Vector3& w : corners) {
            const Vector2 s = canvas->WorldToScreenPoint(w);
            EXPECT_GE(s.x, -0.5f);
            EXPECT_LE(s.x, Screen::width() + 0.5f);
            EXPECT_GE(s.y, -0.5f);
            EXPECT_LE(s.y, Screen::height() + 0.5f);
        }
        const Vector2 asked = CommonFunc::WorldToUIWorldSpace(canvas, c.at, 0);
        const Vector3 placed = bubble->position();
        EXPECT_EQ(std::abs(placed.x - asked.x) + std::abs(placed.y - asked.y) > 0.01f, c.moved);
    }
}

} // namespace
