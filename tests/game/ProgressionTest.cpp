// The progression rules and the reward bar: each one's answer, and that each change is in
// the store at once (a restart sees it).
#include "DataFixture.h"

#include "core/ModeManager.h"
#include "core/StageManager.h"
#include "data/SaveSlot.h"

#include <set>

namespace {
using data_test::DataFixture;

// Drives the user data manager through its public calls and checks the result in up to three
// places: the manager's answer, the raw string or number in the store, and the answer after a
// restart has loaded the store again. Restart hands back the manager to use from then on, so tests
// reassign the shared pointer or fetch the instance again before going on. Deleting a key just
// before a call shows whether that call saves at all. Thresholds and reward steps sit on the scene
// managers instead, and tests set them there directly.
class ProgressionTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        user = Start();
    }
    // Sets up the challenge prizes (three reward steps unless told otherwise).
    void SetRewardSteps(size_t n) {
        auto& info = ModeManager::instance()->challengeModeInfo;
        // The two lists run in parallel and must have equal length; that length is the number of
        // reward steps the challenge rules work with.
        info.rewardType.assign(n, ItemType::Ch);
        info.rewardId.assign(n, 1);
    }
    UserItemData StoredItems() {
        UserItemData r;
        std::string why;
        // Decodes the stored string rather than asking the manager, so a change that was made in
        // memory but never saved is noticed. A string that does not decode marks the test as
        // failed but does not stop it.
        EXPECT_TRUE(SaveSlot::Decode(Store().GetString("GameItemData"), r, why)) << why;
        return r;
    }
    UserRewardStepData StoredReward() {
        UserRewardStepData r;
        std::string why;
        EXPECT_TRUE(SaveSlot::Decode(Store().GetString("GameRewardData"), r, why)) << why;
        return r;
    }
    UserDataManager* user = nullptr;
};

// ---- stars ----------------------------------------------------------------------------------

TEST_F(ProgressionTest, StarsAreLaunchesLeftPlusOneAndTheBestIsKept) {
    user->SaveModeInfo(1, 4, 2);
    EXPECT_EQ(user->GetStageRate(1, 4), 3);
    // With the key gone, the check below can pass only if the worse clear writes the string again.
    Store().DeleteKey("ModeInfo_1");
    user->SaveModeInfo(1, 4, 0);
    EXPECT_EQ(user->GetStageRate(1, 4), 3) << "a worse clear keeps the better stars";
    // Each entry is the stage, a colon, the stars and a closing ampersand.
    EXPECT_EQ(Store().GetString("ModeInfo_1"), "4:3&") << "and still rewrites the string";

    user->SaveModeInfo(1, 5, -1);
    EXPECT_EQ(user->GetStageRate(1, 5), 0) << "a skip records 0 stars";
    // Although it earns no stars, the skipped stage is recorded and counts as the last one
    // cleared.
    EXPECT_EQ(user->GetModeLastClearStageNo(1), 5);

    // The stars are limited to 0 to 3: 7 launches left would make 8 and give 3, and -5 gives 0.
    user->SaveModeInfo(2, 1, 7);
    EXPECT_EQ(user->GetStageRate(2, 1), 3);
    user->SaveModeInfo(2, 2, -5);
    EXPECT_EQ(user->GetStageRate(2, 2), 0);
    // Adding 1 to INT_MAX would overflow a signed int, so the limit has to hold for this value
    // too.
    user->SaveModeInfo(2, 3, INT_MAX);
    EXPECT_EQ(user->GetStageRate(2, 3), 3);
    user->SaveModeInfo(2, 2, 0);
    EXPECT_EQ(user->GetStageRate(2, 2), 1) << "a better clear raises the stars";
    // The better clear changes the entry of stage 2 in its place between 1 and 3; it is not
    // appended a second time.
    EXPECT_EQ(Store().GetString("ModeInfo_2"), "1:3&2:1&3:3&");

    user = Restart();
    EXPECT_EQ(user->GetStageRate(1, 4), 3);
    EXPECT_EQ(user->GetStageRate(2, 2), 1);
    EXPECT_EQ(user->GetStageRate(2, 9), 0);
    EXPECT_EQ(user->GetStageRate(8, 1), 0);
}

TEST_F(ProgressionTest, ModeTotalAndLastStage) {
    user->SaveModeInfo(1, 2, 2);  // 3
    user->SaveModeInfo(1, 6, 0);  // 1... raised below
    user->SaveModeInfo(1, 6, 1);  // 2
    user->SaveModeInfo(1, 3, -1); // 0
    // Stage 6 counts once, with its better result: 3 + 2 + 0 = 5.
    EXPECT_EQ(user->GetModeAllRate(1), 5);
    // The last stage is the highest number recorded, not the latest save, which was stage 3.
    EXPECT_EQ(user->GetModeLastClearStageNo(1), 6);
    EXPECT_EQ(user->GetModeAllRate(2), 0);
    EXPECT_EQ(user->GetModeLastClearStageNo(2), 0);
}

// ---- unlocks, groups ------------------------------------------------------------------------

TEST_F(ProgressionTest, NextModeUnlockThresholds) {
    auto setThresholds = [] {
        StageManager* stages = StageManager::instance();
        // The first entry of each list belongs to mode 1: below 10 the state is 0, at exactly 10
        // it is 1, past 10 it is 2, and from 20 on it is 3.
        stages->modeUnLockClearStageNo = {10, 5};
        stages->modeFreeUnLockClearStageNo = {20, 8};
    };
    struct Case {
        int last;
        int state;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {15, 2}, {19, 2}, {20, 3}, {25, 3}};
    for (const auto& c : cases) {
        // Case 0 stores an empty string, which stands for a mode with nothing recorded.
        Store().SetString("ModeInfo_1", c.last ? fmt::format("{}:3&", c.last) : "");
        user = Restart();
        // The thresholds are not part of the save, so each round sets them again once the restart
        // is done.
        setThresholds();
        EXPECT_EQ(user->CheckNextModeUnLock(1), c.state) << "last " << c.last;
    }
    // Mode numbers count from 1, so 0 and -1 fall before the lists and 3 falls past their two
    // entries; all of them must answer 0 rather than read outside.
    EXPECT_EQ(user->CheckNextModeUnLock(0), 0);
    EXPECT_EQ(user->CheckNextModeUnLock(3), 0) << "beyond the threshold lists";
    EXPECT_EQ(user->CheckNextModeUnLock(-1), 0);
}

TEST_F(ProgressionTest, ModeUnlockKeys) {
    EXPECT_EQ(user->GetUnLockMode(1), 1) << "mode 1 is always open";
    EXPECT_EQ(user->GetUnLockMode(2), 0);
    EXPECT_EQ(user->GetUnLockMode(3), 1) << "every load opens the challenge";
    user->SaveUnLockMode(2);
    EXPECT_EQ(Store().GetInt("UnLockMode_2", 0), 1);
    EXPECT_EQ(Restart()->GetUnLockMode(2), 1);
}

TEST_F(ProgressionTest, GroupClearAndLastPlayMode) {
    EXPECT_EQ(user->GetModeGroupClear(2, 3), 0);
    user->SaveModeGroupClear(2, 3);
    // The key holds the mode first and the group second.
    EXPECT_EQ(Store().GetInt("ModeGroupClear_2_3", 0), 1);
    EXPECT_EQ(user->GetModeGroupClear(2, 3), 1);
    // With nothing saved yet, the last mode played reads as 1.
    EXPECT_EQ(user->GetLastPlayMode(), 1);
    user->SaveLastPlayMode(3);
    EXPECT_EQ(Restart()->GetLastPlayMode(), 3);
}

TEST_F(ProgressionTest, ClearCurrentGroupIsTheRecordedLastStageOfTheGroup) {
    EXPECT_FALSE(user->ClearCurrentGroup(1, 1, 3)) << "nothing recorded";
    user->SaveModeInfo(1, 2, 0);
    EXPECT_FALSE(user->ClearCurrentGroup(1, 1, 3)) << "stage 3 not recorded";
    // Stage 2 is recorded here, but group 1 ends with stage 3, so being recorded is not enough.
    EXPECT_FALSE(user->ClearCurrentGroup(1, 1, 2)) << "not the last of group 1";
    user->SaveModeInfo(1, 3, 0);
    EXPECT_TRUE(user->ClearCurrentGroup(1, 1, 3));
    // Stage 3 is recorded and ends a group, but that is group 1, not group 2.
    EXPECT_FALSE(user->ClearCurrentGroup(1, 2, 3));
    user->SaveModeInfo(1, 6, -1);
    EXPECT_TRUE(user->ClearCurrentGroup(1, 2, 6)) << "a skipped last stage counts as recorded";
}

// ---- gold, items, badges --------------------------------------------------------------------

TEST_F(ProgressionTest, GoldIsSavedAtOnceAndMayGoNegative) {
    user->AddGold(100);
    user->AddGoldDrop(20);
    user->UseGold(150);
    // 100 + 20 - 150 = -30; spending does not check the balance, so a caller has to do that first.
    EXPECT_EQ(user->Gold(), -30);
    EXPECT_EQ(Restart()->Gold(), -30);
    // The balance is -30 at this point, so adding INT_MAX still fits in an int.
    Restart()->AddGold(INT_MAX);
    EXPECT_EQ(UserDataManager::instance()->Gold(), INT_MAX - 30);
}

TEST_F(ProgressionTest, OwnedAndEquippedItems) {
    user->AddCharacter(3);
    user->AddPunch(2);
    EXPECT_TRUE(user->IsHaveCh(3));
    EXPECT_FALSE(user->IsHaveCh(2));
    EXPECT_TRUE(user->IsHavePunch(2));
    Store().DeleteKey("GameItemData");
    user->AddCharacter(3);
    EXPECT_FALSE(Store().HasKey("GameItemData")) << "already owned: no save";

    user->EquipItem(ItemType::Ch, 3);
    user->EquipItem(ItemType::Punch, 2);
    Store().DeleteKey("GameItemData");
    // Gold cannot be equipped, so both equipped ids stay as they are, yet the call writes the
    // slot.
    user->EquipItem(ItemType::Gold, 5);
    EXPECT_EQ(user->EquipChId(), 3);
    EXPECT_EQ(user->EquipPunchId(), 2);
    // An assertion, because the decoding that follows needs the key to be there.
    ASSERT_TRUE(Store().HasKey("GameItemData")) << "another type still saves";
    UserItemData stored = StoredItems();
    EXPECT_EQ(stored.equipChId, 3);
    EXPECT_EQ(stored.chList, std::vector<int>{3});
}

TEST_F(ProgressionTest, NewItemBadges) {
    user->SaveInvenNoti(ItemType::Ch, 2);
    user->SaveInvenNoti(ItemType::Ch, 3);
    // The second badge for id 2 is ignored, so the list stays 2, 3.
    user->SaveInvenNoti(ItemType::Ch, 2);
    user->SaveInvenNoti(ItemType::Punch, 4);
    // Sub objects have no badge list; the call must leave the other two lists alone.
    user->SaveInvenNoti(ItemType::BaseSub, 1);
    EXPECT_EQ(user->ChNotiList(), (std::vector<int>{2, 3}));
    EXPECT_EQ(user->PunchNotiList(), std::vector<int>{4});
    user->RemoveInvenNoti(ItemType::Ch, 3);
    EXPECT_EQ(user->ChNotiList(), std::vector<int>{2});
    user->SaveInvenNoti(ItemType::Ch, 5);
    // Id 0 clears the whole list of the given type and no other, so the punch badge survives.
    user->RemoveInvenNoti(ItemType::Ch, 0);
    EXPECT_TRUE(user->ChNotiList().empty()) << "id 0 empties the list";
    EXPECT_EQ(user->PunchNotiList(), std::vector<int>{4});
    EXPECT_TRUE(StoredItems().chNotiList.empty());

    Store().DeleteKey("GameItemData");
    user->RemoveInvenNoti(ItemType::Gold, 0);
    EXPECT_FALSE(Store().HasKey("GameItemData")) << "other types: no save";
}

TEST_F(ProgressionTest, PurchaseFlags) {
    user->SetBuyRemoveAds(true);
    user->SetBuyAllBundle(true);
    user = Restart();
    EXPECT_EQ(user->BuyRemoveAds(), 1);
    EXPECT_EQ(user->BuyAllBundle(), 1);
    user->SetBuyRemoveAds(false);
    EXPECT_EQ(Restart()->BuyRemoveAds(), 0);
}

TEST_F(ProgressionTest, BundleGrantsEverythingAndMovesTheChallengeOn) {
    SetRewardSteps(3);
    // These two entries give the bundle something to clear; otherwise the checks for empty lists
    // would pass without it doing anything.
    user->AddMaxStep(ItemType::Ch, 2);
    user->AddMaxStep(ItemType::Punch, 2);
    user->SetAllBundleProduct();
    EXPECT_EQ(user->ChList(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(user->PunchList(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(user->GetUserRewardStepData().chMaxStepList.empty());
    EXPECT_TRUE(user->GetUserRewardStepData().punchUnLockRewardList.empty());
    // The challenge starts at step 1 in mode 3 and goes straight to the last of the three steps,
    // which plays in mode 1.
    EXPECT_EQ(user->ChallengeRewardTypeNo(), 3);
    EXPECT_EQ(user->ChallengeModeNo(), 1);
}

// ---- home base and visitors -------------------------------------------------------------------

TEST_F(ProgressionTest, BaseItemsAreAddedOnce) {
    user->AddMainBaseItem(2);
    user->AddMainBaseItem(2);
    user->AddSubBaseItem(1);
    user = Restart();
    EXPECT_EQ(user->MainBaseItemList(), std::vector<int>{2});
    EXPECT_EQ(user->SubBaseItemList(), std::vector<int>{1});
}

TEST_F(ProgressionTest, VisitorChoice) {
    UserBaseItemData base;
    base.visitorList = {2};
    base.lastVisitorId = 3;
    // Written into the store by hand, so the choice starts from a known state once the restart
    // loads it.
    Store().SetString("GameBaseItemData", SaveSlot::Encode(base));
    user = Restart();
    EXPECT_TRUE(user->IsRemainVisitor());
    // Visitor 2 is already taken and 3 was the last one, so the next free id above 3 is 4.
    EXPECT_EQ(user->GetCurrentVisitorId(), 4);
    EXPECT_EQ(user->GetCurrentVisitorId(), 1) << "none above 4: back to the first candidate";
    EXPECT_EQ(Restart()->GetUserBaseItemData().lastVisitorId, 1) << "the choice is saved";

    user = UserDataManager::instance();
    // Together with 2 from the save this uses up all four visitors.
    for (int id : {1, 3, 4}) user->AddVisitor(id);
    EXPECT_FALSE(user->IsRemainVisitor());
    EXPECT_EQ(user->GetCurrentVisitorId(), -1);
    EXPECT_EQ(user->GetUserBaseItemData().lastVisitorId, 1) << "nothing stored when no one is left";
}

// ---- drill --------------------------------------------------------------------------------------

TEST_F(ProgressionTest, DrillStock) {
    EXPECT_EQ(user->GetDrillCount(), 2);
    // The argument is the current count, not the number of drills to use: the stock becomes the
    // argument less one, so 2 leaves 1.
    user->UseDrillCount(user->GetDrillCount());
    EXPECT_EQ(user->GetDrillCount(), 1);
    // Passing 0 would store -1, so the result is limited to 0.
    user->UseDrillCount(0);
    EXPECT_EQ(user->GetDrillCount(), 0) << "never below 0";
    user->SaveDrillCount(3);
    EXPECT_EQ(Restart()->GetDrillCount(), 3);
}

// ---- challenge -----------------------------------------------------------------------------------

TEST_F(ProgressionTest, FirstRunOpensTheFirstChallengeSet) {
    EXPECT_EQ(user->ChallengeRewardTypeNo(), 1);
    EXPECT_EQ(user->ChallengeModeNo(), 3);
    EXPECT_EQ(user->GetChallengeModeInfoList(), (std::vector<int>{1, 2, 3, 4, 5}));
    for (int s : {1, 2, 3, 4, 5}) EXPECT_FALSE(user->IsClearChallengeStage(s));
    // Each pair is a stage and its state: -1 for not cleared yet, 1 for cleared.
    EXPECT_EQ(Store().GetString("ChallengeModeInfo"), "1:-1&2:-1&3:-1&4:-1&5:-1&");
    EXPECT_EQ(Store().GetInt("ChallengeRewardTypeNo", 0), 1);
    EXPECT_EQ(Store().GetInt("ChallengeModeNo", 0), 3);

    user->SaveChallengeModeInfo(2, 1);
    user->SaveChallengeModeInfo(4, 1);
    user = Restart();
    EXPECT_EQ(user->ChallengeModeClearCount(), 2);
    EXPECT_TRUE(user->IsClearChallengeStage(4));
    EXPECT_FALSE(user->IsClearChallengeStage(9));
    EXPECT_EQ(user->GetChallengeModeInfoList(), (std::vector<int>{1, 2, 3, 4, 5})) << "the set is not drawn again";
}

TEST_F(ProgressionTest, ChallengeSetsFollowTheRewardSteps) {
    SetRewardSteps(3);
    // Taking the reward of step 1 moves on to step 2, which still plays in mode 3 but with the
    // next five stages.
    user->SaveChallengGetRewad(1);
    EXPECT_EQ(user->ChallengeRewardTypeNo(), 2);
    EXPECT_EQ(user->ChallengeModeNo(), 3);
    EXPECT_EQ(user->GetChallengeModeInfoList(), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(user->ChallengeModeClearCount(), 0);

    for (int round = 0; round < 3; ++round) {
        // The first round goes from step 2 to 3; the other two ask for a step past the end and
        // stay at 3, each with five stages drawn for it.
        user->SaveChallengGetRewad(user->ChallengeRewardTypeNo());
        EXPECT_EQ(user->ChallengeRewardTypeNo(), 3) << "the last step repeats";
        EXPECT_EQ(user->ChallengeModeNo(), 1);
        EXPECT_EQ(Store().GetInt("ChallengeModeNo", 0), 1);
        std::vector<int> drawn = user->GetChallengeModeInfoList();
        ASSERT_EQ(drawn.size(), 5u);
        std::set<int> distinct(drawn.begin(), drawn.end());
        // A set drops repeats, so a size of 5 proves that no stage was drawn twice.
        EXPECT_EQ(distinct.size(), 5u);
        for (int s : drawn) {
            EXPECT_GE(s, 1);
            EXPECT_LE(s, 6) << "drawn from mode 1";
            EXPECT_FALSE(user->IsClearChallengeStage(s));
        }
    }
    std::vector<int> drawn = user->GetChallengeModeInfoList();
    EXPECT_EQ(Restart()->GetChallengeModeInfoList(), drawn) << "the draw is stored";
}

TEST_F(ProgressionTest, ChallengeRewardStepEdges) {
    SetRewardSteps(3);
    // Step 7 would lead to 8, which is cut to the three steps there are.
    user->SaveChallengGetRewad(7);
    EXPECT_EQ(user->ChallengeRewardTypeNo(), 3) << "limited to the number of steps";
    SetRewardSteps(1);
    // With a single step the next one is cut back to 1.
    user->SaveChallengGetRewad(1);
    EXPECT_EQ(user->ChallengeRewardTypeNo(), 1);
    EXPECT_EQ(user->GetChallengeModeInfoList().size(), 5u) << "the stages are not touched";
}

TEST_F(ProgressionTest, OlderSavesDrawingFromTheChallengePoolMoveToModeOne) {
    Store().SetInt("ChallengeRewardTypeNo", 3);
    Store().SetInt("ChallengeModeNo", 3);
    // Stage 2 appears twice. It keeps its first position but takes the state of its later entry,
    // so the list is 2, 5 and stage 2 is not cleared.
    Store().SetString("ChallengeModeInfo", "2:1&5:-1&2:-1&");
    user = Restart();
    EXPECT_EQ(user->ChallengeModeNo(), 1);
    EXPECT_EQ(Store().GetInt("ChallengeModeNo", 0), 1);
    EXPECT_EQ(user->GetChallengeModeInfoList(), (std::vector<int>{2, 5}));
    EXPECT_FALSE(user->IsClearChallengeStage(2)) << "a repeated stage keeps its last state";
}

TEST_F(ProgressionTest, ChallengeUnlockFollowsTheSceneThreshold) {
    auto& info = ModeManager::instance()->challengeModeInfo;
    info.unlockClearMode = 1;
    info.unlockClearStage = 3;
    user->SaveModeInfo(1, 2, 0);
    // Stage 2 falls one short of the threshold of stage 3 in mode 1.
    EXPECT_FALSE(user->CheckChallengeModeUnLock());
    user->SaveModeInfo(1, 3, 0);
    EXPECT_TRUE(user->CheckChallengeModeUnLock());
}

// ---- reward bar ------------------------------------------------------------------------------------
// Default reward rows: 1 Ch 2, 2 Punch 2, 3 BaseSub 1, 4 Ch 3.

TEST_F(ProgressionTest, RewardIndexSkipsOwnedAndAwardedItems) {
    // The index is that of the first row whose item is neither owned nor awarded, so the steps
    // below close the rows one by one, in turn by owning and by awarding.
    EXPECT_EQ(user->GetRewardIndex(), 1);
    user->AddCharacter(2);
    EXPECT_EQ(user->GetRewardIndex(), 2) << "owned";
    user->AddMaxStep(ItemType::Punch, 2);
    EXPECT_EQ(user->GetRewardIndex(), 3) << "awarded in this cycle";
    user->AddSubBaseItem(1);
    EXPECT_EQ(user->GetRewardIndex(), 4);
    user->AddMaxStep(ItemType::Ch, 3);
    // 0 means that no row is left, which works because the rows count from 1.
    EXPECT_EQ(user->GetRewardIndex(), 0) << "every row done";

    user->ClearUnLockRewardIndex();
    EXPECT_EQ(user->GetRewardIndex(), 2) << "declined items become targets again, owned ones do not";
    // Items completed on the bar are kept in a list apart from the awarded ones, so emptying the
    // awarded lists does not take them off sale.
    EXPECT_TRUE(user->IsMaxStepPunch(2)) << "completed items stay for sale";
    EXPECT_TRUE(user->IsMaxStepCh(3));
    EXPECT_EQ(StoredReward().punchUnLockRewardList, std::vector<int>{});
}

TEST_F(ProgressionTest, MaxStepListsPerKind) {
    // For a character this fills two lists, the completed and the awarded one; a repeated id is
    // stored once.
    user->AddMaxStep(ItemType::Ch, 3);
    user->AddMaxStep(ItemType::Ch, 3);
    user->AddMaxStep(ItemType::BaseSub, 2);
    // Gold has no list, so this must change none of those checked below.
    user->AddMaxStep(ItemType::Gold, 9);
    EXPECT_TRUE(user->IsMaxStepCh(3));
    EXPECT_TRUE(user->IsUnLockRewardCh(3));
    EXPECT_TRUE(user->IsRewardBaseSubItem(2));
    EXPECT_FALSE(user->IsMaxStepPunch(3));
    UserRewardStepData stored = StoredReward();
    EXPECT_EQ(stored.chMaxStepList, std::vector<int>{3});
    EXPECT_EQ(stored.chUnLockRewardList, std::vector<int>{3});
    EXPECT_EQ(stored.baseSubItemRewardList, std::vector<int>{2});

    // Takes the id out of both lists again, so the bar can offer the character once more.
    user->RemoveMaxStep(ItemType::Ch, 3);
    EXPECT_FALSE(user->IsMaxStepCh(3));
    EXPECT_FALSE(user->IsUnLockRewardCh(3));
    user->RemoveMaxStep(ItemType::BaseSub, 2);
    EXPECT_TRUE(user->IsRewardBaseSubItem(2)) << "sub objects are not taken back";
    EXPECT_TRUE(StoredReward().chMaxStepList.empty());
}

TEST_F(ProgressionTest, RewardSteps) {
    user->SetRewardStep(2);
    EXPECT_EQ(Restart()->RewardCurrentStep(), 2);
    UserDataManager::instance()->RemoveRewardStep();
    EXPECT_EQ(Restart()->RewardCurrentStep(), 0);
}

TEST_F(ProgressionTest, AGoldRowIsNeverDone) {
    // Written before the restart, because the tables are read on loading. The second row is the
    // gold one.
    WriteTable("Table_Reward", "Index,ItemType,Id,GetStep\n1,2,2,3\n2,1,500,3\n3,2,3,3\n");
    user = Restart();
    user->AddCharacter(2);
    EXPECT_EQ(user->GetRewardIndex(), 2);
    user->AddMaxStep(ItemType::Gold, 500);
    user->ClearUnLockRewardIndex();
    // Gold is neither owned nor kept in an awarded list, so row 3 is not reached even though its
    // character is still missing.
    EXPECT_EQ(user->GetRewardIndex(), 2) << "the bar stops at the gold row";
}

// ---- resets --------------------------------------------------------------------------------------------

TEST_F(ProgressionTest, ResetsClearWhatTheySayAndKeepTheRest) {
    user->AddGold(50);
    user->AddCharacter(2);
    user->EquipItem(ItemType::Ch, 2);
    user->SaveInvenNoti(ItemType::Ch, 2);
    user->SetRewardStep(2);
    // Fills both the completed and the awarded list, so the checks below can tell which of the two
    // the reset clears.
    user->AddMaxStep(ItemType::Ch, 3);
    user->AddVisitor(1);
    user->ResetData();
    EXPECT_EQ(user->EquipChId(), 1);
    EXPECT_TRUE(user->ChList().empty());
    EXPECT_EQ(user->ChNotiList(), std::vector<int>{2}) << "badges are kept";
    EXPECT_EQ(user->RewardCurrentStep(), 0);
    EXPECT_FALSE(user->IsMaxStepCh(3));
    EXPECT_TRUE(user->IsUnLockRewardCh(3)) << "the awarded lists are kept";
    EXPECT_TRUE(user->VisitorList().empty());
    // Gold has a reset of its own, called next, and must come through this one unchanged.
    EXPECT_EQ(user->Gold(), 50);
    user->ResetGoldData();
    user->ResetStageData();
    user = Restart();
    EXPECT_EQ(user->Gold(), 0);
    EXPECT_TRUE(user->ChList().empty());

    user->ResetAllData();
    // The whole store must be empty, not just the slots that the narrower resets rewrite.
    EXPECT_TRUE(Store().All().empty());
}
} // namespace
