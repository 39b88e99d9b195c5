// Items in a stage through the real start scene: the skin offer at the fourth stage start (the
// first one free, the later ones for a video with a "no" after two seconds, never the same
// twice in a row), an item obtained in play changing the character or the fist at once (the
// fist in flight too), and the drill item's stock.
#include "ShopFixture.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "meta/ItemGrant.h"
#include "meta/SkinPanel.h"
#include "world/MissileMovement.h"
#include "world/Punch.h"

#include <set>

namespace {

using namespace shop_test;

Player* ThePlayer() { return GameManager::instance()->GetPlayer(); }

class SkinOffer : public Shop {
protected:
    // The panel as the screen manager opens it.
    static void OpenOffer() {
        Find(kSkin)->SetActive(false);
        UIManager::instance()->UiPlay()->ShowSkinOffer();
        Step(1);
    }
    static std::string Offered() {
        SkinPanel* p = Find(kSkin)->GetComponent<SkinPanel>();
        if (p->CurTablePunchInfo) return "punch " + std::to_string(p->CurTablePunchInfo->id);
        if (p->CurTableChInfo) return "character " + std::to_string(p->CurTableChInfo->id);
        return "";
    }
    static std::string HandPunch() { return ThePlayer()->punch ? ThePlayer()->punch->name : ""; }
};

TEST_F(SkinOffer, TheFourthStageStartOffersTheFourthPunchForFree) {
    ASSERT_TRUE(LobbyUp());
    UIManager::instance()->StartNum = 2;
    ASSERT_TRUE(PlayFromLobby(1));
    StepSeconds(2.5f);
    EXPECT_FALSE(IsActive(kSkin)) << "not at the third start";
    Play()->RePlayStage_OnClick();
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(StepUntil([] { return IsActive(kSkin); }, 150)) << "the fourth start";
    EXPECT_EQ(Offered(), "punch 4");
    StepSeconds(2.5f);
    EXPECT_FALSE(IsActive(std::string(kSkin) + "/Panel/No")) << "the first offer cannot be declined";
    EXPECT_FALSE(IsActive(std::string(kSkin) + "/Panel/Get/Video")) << "and costs no video";

    ServiceLog::ClearRecent();
    ASSERT_TRUE(Tap(std::string(kSkin) + "/Panel/Get"));
    Step(3);
    EXPECT_FALSE(IsActive(kSkin));
    EXPECT_TRUE(User()->IsHavePunch(4));
    EXPECT_EQ(User()->EquipPunchId(), 4);
    EXPECT_EQ(HandPunch(), "Punch_04(Clone)") << "the fist in the hand changes at once";
    EXPECT_EQ(StoredInt(SkinPanel::kFirstShowKey), 1);
    EXPECT_FALSE(ServiceLog::Contains("Qv", "Open")) << "no video was shown";
}

// Any offer after the first, free one.
class LaterSkinOffer : public SkinOffer {
protected:
    void BeforeSceneLoads() override {
        SkinOffer::BeforeSceneLoads();
        SettingsStore::Main().SetInt(SkinPanel::kFirstShowKey, 1);
    }
    // Everything owned but characters 3 and 5: those two are the candidates.
    StartSave Save() const override {
        StartSave s;
        s.chs = {1, 2, 4, 6, 7, 8, 9};
        s.punches = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        return s;
    }
};

TEST_F(LaterSkinOffer, NeedsAVideoAndCanBeDeclinedAfterTwoSeconds) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(PlayFromLobby(1));
    OpenOffer();
    const std::string no = std::string(kSkin) + "/Panel/No";
    EXPECT_TRUE(IsActive(std::string(kSkin) + "/Panel/Get/Video"));
    StepSeconds(1.8f);
    EXPECT_FALSE(IsActive(no));
    StepSeconds(0.4f);
    EXPECT_TRUE(IsActive(no));
    const std::string declined = Offered();
    ASSERT_TRUE(Tap(no));
    EXPECT_FALSE(IsActive(kSkin));
    EXPECT_EQ(User()->ChList().size(), 7u) << "declining grants nothing";

    OpenOffer();
    EXPECT_NE(Offered(), declined) << "not the same twice in a row";
    const int offered = Find(kSkin)->GetComponent<SkinPanel>()->CurTableChInfo->id;
    ASSERT_TRUE(Tap(std::string(kSkin) + "/Panel/Get")); // a test channel's video is watched at once
    Step(3);
    EXPECT_TRUE(User()->IsHaveCh(offered));
    EXPECT_EQ(User()->EquipChId(), offered);
    EXPECT_FALSE(IsActive(kSkin));
}

TEST_F(LaterSkinOffer, TwoCandidatesTakeTurnsAndOneIsOfferedEveryTime) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(PlayFromLobby(1));
    std::string last;
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        OpenOffer();
        const std::string now = Offered();
        EXPECT_NE(now, last);
        seen.insert(now);
        last = now;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"character 3", "character 5"}));

    User()->AddCharacter(5);
    for (int i = 0; i < 3; ++i) {
        OpenOffer();
        EXPECT_EQ(Offered(), "character 3");
    }
    User()->AddCharacter(3);
    OpenOffer();
    EXPECT_FALSE(IsActive(kSkin)) << "nothing left to offer: no panel";
}

// An item obtained while the fist flies: a new character takes the flight over (the launch is
// not lost), a new punch changes the look of the fist in flight.
class ItemInFlight : public LaterSkinOffer {
protected:
    StartSave Save() const override {
        StartSave s;
        s.chs = {1, 2, 4, 5, 6, 7, 8, 9}; // character 3 is the one candidate
        s.punches = {1, 2, 3, 4, 5, 7, 8, 9}; // punch 6 is the one candidate
        return s;
    }
    static MissileMovement* Launch() {
        GameManager::instance()->Launcher(-75);
        Step(4);
        return ThePlayer()->MissileMove();
    }
    static std::string FistPicture(MissileMovement* m) {
        GameObject* look = m->GetComponent<Punch>()->punch.get();
        SpriteRenderer* r = look ? look->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
        return r && r->sprite ? r->sprite->name : "";
    }
};

TEST_F(ItemInFlight, ANewCharacterTakesTheFlightOverAndANewPunchRedressesTheFist) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(PlayFromLobby(1));
    const int launches = SM()->MissileCount();
    Ref<MissileMovement> flight(Launch());
    ASSERT_TRUE(flight);
    Ref<Player> before(ThePlayer());
    ItemGrant::Grant(ItemType::Ch, 3);
    Step(3);
    ASSERT_TRUE(ThePlayer());
    EXPECT_FALSE(before) << "the old character is gone";
    EXPECT_EQ(ThePlayer()->gameObject()->name, "Player_03(Clone)");
    ASSERT_TRUE(flight) << "the fist in flight is not lost with it";
    EXPECT_EQ(ThePlayer()->MissileMove(), flight.get());
    EXPECT_FALSE(ThePlayer()->launchPos->activeSelf()) << "the new character's fist is out";
    EXPECT_EQ(SM()->MissileCount(), launches - 1);

    // The punch changes while the same fist is still out.
    const std::string old = FistPicture(flight.get());
    ItemGrant::Grant(ItemType::Punch, 6);
    Step(1);
    EXPECT_NE(FistPicture(flight.get()), old);
    EXPECT_EQ(FistPicture(flight.get()), "Punch_06");
    EXPECT_EQ(ThePlayer()->punch->name, "Punch_06(Clone)");

    flight->StartReturn(WeaponType::Punch);
    ASSERT_TRUE(StepUntil([] { return ThePlayer()->MissileMove() == nullptr; }, 300));
    EXPECT_TRUE(ThePlayer()->launchPos->activeSelf()) << "the fist came back to the new character";
    MissileMovement* next = Launch();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->gameObject()->name, "Punch_06(Clone)") << "the next launch throws the new punch";
}

TEST_F(ItemInFlight, TheOfferTakenInAStageRebuildsTheCharacter) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(PlayFromLobby(1));
    User()->AddPunch(6); // only character 3 is left to offer
    OpenOffer();
    ASSERT_EQ(Offered(), "character 3");
    ASSERT_TRUE(Tap(std::string(kSkin) + "/Panel/Get"));
    Step(3);
    EXPECT_EQ(ThePlayer()->gameObject()->name, "Player_03(Clone)");
    EXPECT_EQ(ThePlayer()->punch->name, "Punch_01(Clone)");
}

// The drill item: one launch per drill, the launch after it a fist again, the refill sets the
// stock to 3 (even from more), and the bundle's drills are unlimited.
class DrillItem : public Shop {
protected:
    static constexpr const char* kItem = "Canvas/Safe/Play/Item";
};

TEST_F(DrillItem, OneDrillIsOneLaunchAndTheNextIsAFistAgain) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(Tap(kItem));
    ASSERT_TRUE(ThePlayer()->IsDrillPunch());
    EXPECT_EQ(ThePlayer()->punch->name, "Drill_01(Clone)");
    GameManager::instance()->Launcher(0);
    Step(3);
    MissileMovement* m = ThePlayer()->MissileMove();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->GetComponent<Punch>()->IsDrillPunch());
    EXPECT_FALSE(ThePlayer()->IsDrillPunch());
    m->StartReturn(WeaponType::Drill);
    ASSERT_TRUE(StepUntil([] { return ThePlayer()->MissileMove() == nullptr; }, 300));
    EXPECT_EQ(ThePlayer()->punch->name, "Punch_01(Clone)");
    GameManager::instance()->Launcher(0);
    Step(3);
    ASSERT_TRUE(ThePlayer()->MissileMove());
    EXPECT_FALSE(ThePlayer()->MissileMove()->GetComponent<Punch>()->IsDrillPunch());
    EXPECT_EQ(StoredInt("DrillCount"), 1) << "one drill for one launch";
}

// Stage 1 has no wall under its ground: a drill launched straight down digs through it and
// used to fly on for good, its arm one point longer every frame (and every frame slower).
TEST_F(DrillItem, ADrillThatLeavesTheStageBelowItsGroundComesBack) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(PlayFromLobby(1));
    const int launches = SM()->MissileCount();
    ASSERT_TRUE(Tap(kItem));
    GameManager::instance()->Launcher(180);
    Step(3);
    ASSERT_TRUE(ThePlayer()->MissileMove());
    ASSERT_TRUE(StepUntil([] { return ThePlayer()->MissileMove() == nullptr; }, 600)) << "the drill never came back";
    EXPECT_EQ(SM()->MissileCount(), launches - 1) << "the launch is spent, as at a wall";
    GameManager::instance()->Launcher(90);
    Step(3);
    EXPECT_TRUE(ThePlayer()->MissileMove()) << "the next launch goes";
}

TEST_F(DrillItem, TheRefillSetsTheStockToThreeEvenFromMore) {
    ASSERT_TRUE(LobbyUp());
    User()->SaveDrillCount(5);
    ASSERT_TRUE(PlayFromLobby(1));
    EXPECT_EQ(Text("Canvas/Safe/Play/Item/Count/Text"), "5") << "the stock as stored, from the stage's start";
    Find("Canvas/Safe/Play/ItemPopup")->SetActive(true);
    Step(1);
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ItemPopup/Panel/Refill"));
    EXPECT_EQ(StoredInt("DrillCount"), 3);
    EXPECT_EQ(Text("Canvas/Safe/Play/Item/Count/Text"), "3");
}

class BundleDrills : public DrillItem {
protected:
    StartSave Save() const override {
        StartSave s;
        s.bundle = 1;
        return s;
    }
    void BeforeSceneLoads() override {
        DrillItem::BeforeSceneLoads();
        SettingsStore::Main().SetInt("DrillCount", 0);
    }
};

TEST_F(BundleDrills, AreUnlimited) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(PlayFromLobby(1));
    EXPECT_TRUE(IsActive(std::string(kItem) + "/Unlimited"));
    ASSERT_TRUE(Tap(kItem));
    EXPECT_TRUE(ThePlayer()->IsDrillPunch());
    EXPECT_FALSE(IsActive("Canvas/Safe/Play/ItemPopup")) << "no refill offer with an empty stock";
    EXPECT_EQ(StoredInt("DrillCount", 0), 0);
}

} // namespace
