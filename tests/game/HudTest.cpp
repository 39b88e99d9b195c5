// The in-stage screen's own parts through the real start scene: the drill slot of the item
// bar (a tap arms the next launch and spends one drill, once per launch; the empty stock
// offers the refill popup, whose ad sets the stock to 3) and the speech labels over the
// characters.
#include "ResultFlowFixture.h"

#include "engine/ui/Text.h"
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

} // namespace
