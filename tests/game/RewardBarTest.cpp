// The reward bar through the real result screen: steps saved and not shown, a skip adding
// none, the full bar's panel revealing its item, badging it and granting it for the ad (or
// leaving it for the shop), and a bar that cannot move while its item is a locked base's.
#include "ResultFlowFixture.h"

#include "data/UIClearRewardInfo.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace {

using namespace result_flow;

bool Has(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// A fresh install: the game goes straight into stage 1; the bar is 3 steps long.
class RewardBar : public ResultFlow {
protected:
    void BeforeSceneLoads() override {
        SettingsStore::Main().SetInt("RvTest_Case", 1);
        SettingsStore::Main().SetInt("RvStepTest_Case", 1);
    }
    static UserRewardStepData StoredReward() {
        UserRewardStepData r;
        EXPECT_TRUE(StoredSlot("GameRewardData", r));
        return r;
    }
    static UIClearRewardInfo* Panel() { return Find(kReward)->GetComponent<UIClearRewardInfo>(); }
    // Watches the panel over the rest of the chain.
    bool ChainDoneWatchingThePanel(bool& panelSeen) {
        return StepUntil(
            [&] {
                panelSeen = panelSeen || IsActive(kReward);
                return ResultChainEnded();
            },
            400);
    }
};

TEST_F(RewardBar, TwoClearsByPlaySaveTheirStepsSilentlyAndASkipAddsNone) {
    ASSERT_TRUE(WaitForPlay());
    ASSERT_EQ(SM()->ShowStepClearRewardPopup(), 3);
    ASSERT_TRUE(ClearByPlay());
    bool seen = false;
    ASSERT_TRUE(ChainDoneWatchingThePanel(seen));
    EXPECT_FALSE(seen);
    EXPECT_EQ(StoredReward().currentStep, 1);

    ASSERT_TRUE(Tap("Canvas/Safe/Play/ResultClear/Panel/NextOld/Next"));
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(Tap("Canvas/Safe/Play/Skip"));
    ASSERT_TRUE(WaitForPlay());
    ASSERT_EQ(SM()->CurrentStageNo(), 3);
    EXPECT_EQ(StoredReward().currentStep, 1);

    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainDoneWatchingThePanel(seen));
    EXPECT_FALSE(seen);
    EXPECT_EQ(StoredReward().currentStep, 2);
}

// The bar one step short of full, as two clears left it.
class FullRewardBar : public RewardBar {
protected:
    void BeforeSceneLoads() override {
        RewardBar::BeforeSceneLoads();
        UserRewardStepData r;
        r.currentStep = 2;
        SettingsStore::Main().SetString("GameRewardData", SaveSlot::Encode(r));
    }
    // Clears stage 1; true once the panel has revealed its item (the first reward row:
    // character 2).
    bool ClearUntilRevealed() {
        if (!WaitForPlay() || !ClearByPlay()) return false;
        if (!StepUntil([] { return IsActive(kReward); }, 200)) return false;
        // Whatever the panel shows, the store already holds.
        UserRewardStepData stored = StoredReward();
        EXPECT_EQ(stored.currentStep, 0);
        EXPECT_TRUE(Has(stored.chMaxStepList, 2));
        EXPECT_TRUE(Has(stored.chUnLockRewardList, 2));
        UserItemData items;
        EXPECT_TRUE(StoredSlot("GameItemData", items));
        EXPECT_TRUE(Has(items.chNotiList, 2)) << "the new-item badge";
        return StepUntil([] { return !Panel()->image_ChBg->gameObject()->activeSelf(); }, 120);
    }
};

TEST_F(FullRewardBar, TheThirdClearRevealsTheItemAndItsAdGrantsAndEquipsIt) {
    ASSERT_TRUE(ClearUntilRevealed());
    UIClearRewardInfo* panel = Panel();
    // Three markers, the third one animated; the character's own picture replaced the cover.
    EXPECT_TRUE(IsActive("Canvas/Safe/Play/RewardInfo/Panel/Steps/Step1"));
    EXPECT_TRUE(IsActive("Canvas/Safe/Play/RewardInfo/Panel/Steps/Step3"));
    EXPECT_FALSE(IsActive("Canvas/Safe/Play/RewardInfo/Panel/Steps/Step4"));
    EXPECT_TRUE(IsActive("Canvas/Safe/Play/RewardInfo/Panel/Item/Ch"));
    ASSERT_TRUE(panel->image_Ch->sprite);
    EXPECT_NE(panel->image_Ch->sprite->name.find("Player_02"), std::string::npos) << panel->image_Ch->sprite->name;
    EXPECT_FALSE(User()->IsHaveCh(2));

    ASSERT_TRUE(Tap("Canvas/Safe/Play/RewardInfo/Panel/Get")); // a test channel grants at once
    EXPECT_FALSE(IsActive(kReward));
    UserItemData items;
    ASSERT_TRUE(StoredSlot("GameItemData", items));
    EXPECT_TRUE(Has(items.chList, 2));
    EXPECT_EQ(items.equipChId, 2);
    EXPECT_FALSE(Has(items.chNotiList, 2));
    EXPECT_FALSE(Has(StoredReward().chMaxStepList, 2)) << "owned now, no longer for sale as a bar item";
    EXPECT_TRUE(ChainDone()) << "the result goes on to its buttons";
}

TEST_F(FullRewardBar, DecliningLeavesTheItemCompletedForTheShopAndMovesTheBarOn) {
    ASSERT_TRUE(ClearUntilRevealed());
    ASSERT_TRUE(Tap("Canvas/Safe/Play/RewardInfo/Panel/NoThanks"));
    EXPECT_FALSE(IsActive(kReward));
    EXPECT_FALSE(User()->IsHaveCh(2));
    EXPECT_TRUE(User()->IsMaxStepCh(2));
    EXPECT_EQ(User()->GetRewardIndex(), 2) << "the next row, the punch";
    EXPECT_TRUE(ChainDone());
}

// The current row is a home-base sub object (characters and punches before it are owned)
// and the base is still locked: clears add no step.
class LockedBaseItemRewardBar : public FullRewardBar {
    void BeforeSceneLoads() override {
        FullRewardBar::BeforeSceneLoads();
        UserItemData items;
        items.chList = {2};
        items.punchList = {2};
        SettingsStore::Main().SetString("GameItemData", SaveSlot::Encode(items));
    }
};

TEST_F(LockedBaseItemRewardBar, ClearsAddNoStepWhileTheBaseIsLocked) {
    ASSERT_TRUE(WaitForPlay());
    ASSERT_EQ(User()->GetRewardIndex(), 3);
    ASSERT_TRUE(ClearByPlay());
    bool seen = false;
    ASSERT_TRUE(ChainDoneWatchingThePanel(seen));
    EXPECT_FALSE(seen);
    EXPECT_EQ(StoredReward().currentStep, 2);
}

} // namespace
