// The screen manager's pools and debug controls in the real start scene.
#include "GameHarness.h"

#include "core/GameManager.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "meta/Item_Drop.h"
#include "meta/Item_Hp.h"

namespace {

UIManager* UI() { return UIManager::instance(); }

class ScreenManager : public GameHarness {};

TEST_F(ScreenManager, HealthBarForTheSameObjectIsReused) {
    Step(2);
    GameObject* target = GameObject::Create("Target");
    // The pool size is noted before a bar is taken, so the later checks compare with it.
    size_t free = UI()->m_hpList.size();
    EXPECT_EQ(free, 5u); // made at the load step
    // Bars are tracked by the object they belong to. The second call finds the bar of the first
    // and just updates it, so the pool goes from 5 to 4 and not to 3.
    Item_Hp* a = UI()->ShowHP(target, 0.5f);
    Item_Hp* b = UI()->ShowHP(target, 0.25f);
    EXPECT_EQ(a, b);
    EXPECT_EQ(UI()->m_hpList.size(), free - 1);
    // The bar is returned under the object's instance ID, the link by which it was found again.
    // That puts it back in the pool and hides it.
    UI()->ReturnHP(target->GetInstanceID(), a);
    EXPECT_EQ(UI()->m_hpList.size(), free);
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(ScreenManager, TwentySixthDropMakesANewItem) {
    Step(2);
    ASSERT_EQ(UI()->m_dropItemList.size(), 25u);
    // The pool holds 25 items. The first 25 calls empty it, and the 26th has to create a new item
    // instead of dropping the request.
    for (int i = 0; i < 26; ++i) UI()->DropItem(ItemType::Gold, Vector3(0), Vector3(1, 1, 0), 1, i, true);
    EXPECT_TRUE(UI()->m_dropItemList.empty());
    int flying = 0;
    // Counts active objects only, because pooled items exist in the scene as well while they are
    // switched off.
    for (Item_Drop* d : GameObject::FindObjectsOfType<Item_Drop>()) flying += d->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(flying, 26);
}

TEST_F(ScreenManager, AnInGameLabelGoesWithItsMarker) {
    ASSERT_TRUE(StepUntil([] { return StageManager::instance()->StagePlay(); }, 600));
    GameObject* kept = GameObject::Create("KeptMarker");
    GameObject* gone = GameObject::Create("GoneMarker");
    UI()->SetLocalizeUITextOn(LocalizeUITextType::Text_Bubble, kept->transform(), "help", Vector3(0));
    UI()->SetLocalizeUITextOn(LocalizeUITextType::Text, gone->transform(), "help", Vector3(1, 0, 0));
    Step(1);
    Transform* labels = Find("Canvas/Safe/Play/InGameTexts")->transform();
    ASSERT_EQ(labels->children().size(), 2u);
    for (Transform* t : labels->children()) EXPECT_TRUE(t->gameObject()->activeSelf());
    Object::Destroy(gone);
    // Destruction takes effect during later steps, and the label notices the loss of its marker in
    // its own update, so the check has to wait.
    Step(2);
    int shown = 0;
    for (Transform* t : labels->children()) shown += t->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "the label of the destroyed marker is hidden, the other stays";
}

TEST_F(ScreenManager, SevenTapsOnTheSettingsTitleTurnDebugOnAndEightDoNot) {
    Step(2);
    GameManager* gm = GameManager::instance();
    // The count is set directly, without taps. 8 must fail, since the check asks for exactly 7 and
    // not for 7 or more.
    gm->SetDebugClickCount(8);
    UI()->SetDebug();
    EXPECT_FALSE(gm->IsDebugMode());
    EXPECT_FALSE(IsActive("Canvas/Debug"));
    gm->SetDebugClickCount(7);
    UI()->SetDebug();
    EXPECT_TRUE(gm->IsDebugMode());
    EXPECT_TRUE(IsActive("Canvas/Debug"));
    // The counter is cleared once it has been used, so the next opening starts from zero.
    EXPECT_EQ(gm->DebugClickCount(), 0);
}

TEST_F(ScreenManager, DebugStepPressedTwiceWithinHalfASecondStepsOnce) {
    ASSERT_TRUE(StepUntil([] { return StageManager::instance()->StagePlay(); }, 600));
    GameManager::instance()->SetDebugMode(true);
    UI()->SetDebugBtns();
    int before = StageManager::instance()->CurrentStageNo();
    ASSERT_TRUE(Tap("Canvas/Debug/Next"));
    ASSERT_TRUE(Tap("Canvas/Debug/Next"));
    // Waiting 0.6 seconds goes past the half-second lock, so a second step that was merely delayed
    // would also show up in the stage number.
    StepSeconds(0.6f);
    EXPECT_EQ(StageManager::instance()->CurrentStageNo(), before + 1);
}

} // namespace
