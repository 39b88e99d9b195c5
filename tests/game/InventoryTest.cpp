// The lobby's inventory through the real start scene: what each cell shows for each kind of
// item and save, buying with gold (the price exactly, one short) and for a video, the reward
// bar's items, equipping, and the new-item badges of the lists and the lobby.
#include "ShopFixture.h"

#include "data/TableManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "world/MissileMovement.h"
#include "world/Punch.h"
#include "engine/resources/Resources.h"

#include <ostream>

namespace {

using namespace shop_test;

// Table (shipped): characters 1 starter; 2, 4, 6, 8 reward bar (2 500 gold, 4 and 8 video,
// 6 1500 gold); 3, 5, 7, 9 shop (3 800, 5 video, 7 2000, 9 3000). Punches 1 starter; 2, 5, 7
// reward bar (2 500, 5 video, 7 2000); 3, 4, 6, 8, 9 shop (3 800, 4 video, 6 1500, 8 2500, 9 video).
class InventoryCells : public Shop {
protected:
    StartSave Save() const override {
        StartSave s;
        s.gold = 5000;
        s.chs = {7};        // a shop item bought
        s.chMax = {6};      // a reward-bar item completed on the bar
        s.chNoti = {6};
        s.equipCh = 7;
        return s;
    }
};

TEST_F(InventoryCells, EveryCharacterShowsItsStateAndEveryPictureLoads) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(OpenTab(ItemType::Ch));
    struct Expect {
        int id;
        bool picture;
        std::string price, background;
        bool badge;
    };
    const Expect expect[] = {
        {1, true, "", "available", false},        // the starter, not equipped
        {2, false, "", "unavailable", false},     // reward bar, not completed: the silhouette only
        {3, true, "800", "unavailable", false},   // shop item for gold
        {4, false, "", "unavailable", false},
        {5, true, "video", "unavailable", false}, // shop item for a video (a test channel: always ready)
        {6, true, "1,500", "unavailable", true},  // completed on the bar: on sale, with its badge
        {7, true, "", "selected", false},         // owned and equipped
        {8, false, "", "unavailable", false},
        {9, true, "3,000", "unavailable", false},
    };
    const TableManager* tables = TableManager::instance();
    ASSERT_EQ(Inventory()->item_Characters.size(), tables->ChInfoList().size()) << "one cell per row";
    for (const Expect& e : expect) {
        SCOPED_TRACE("character " + std::to_string(e.id));
        Item_Inventory* c = Cell(ItemType::Ch, e.id);
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->gameObject()->activeSelf());
        EXPECT_EQ(PictureShown(c), e.picture);
        EXPECT_EQ(Price(c), e.price);
        EXPECT_EQ(Background(c), e.background);
        EXPECT_EQ(Shown(c->noti), e.badge);
        // The row's own picture, under the picture and under the grey silhouette.
        auto picture = Resources::Load<Sprite>("Image/Character/" + tables->GetChInfo(e.id)->image);
        ASSERT_TRUE(picture);
        EXPECT_EQ(c->image_Item->sprite, picture);
        EXPECT_EQ(c->image_Silhouette->sprite, picture);
        EXPECT_EQ(c->image_Silhouette->color, Color(60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1));
    }
}

TEST_F(InventoryCells, EveryPunchRowHasACellWithItsPictureOnABlackSilhouette) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(OpenTab(ItemType::Punch));
    const TableManager* tables = TableManager::instance();
    ASSERT_EQ(Inventory()->item_Hammers.size(), tables->PunchInfoList().size());
    for (const TablePunchInfo& row : tables->PunchInfoList()) {
        SCOPED_TRACE(row.name);
        Item_Inventory* c = Cell(ItemType::Punch, row.id);
        ASSERT_TRUE(c);
        auto picture = Resources::Load<Sprite>("Image/Punch/" + row.image);
        ASSERT_TRUE(picture);
        EXPECT_EQ(c->image_Item->sprite, picture);
        EXPECT_EQ(c->image_Silhouette->color, Color(0, 0, 0, 1));
        EXPECT_EQ(Background(c), row.id == 1 ? "selected" : "unavailable") << "the starter is equipped in a fresh save";
    }
}

TEST_F(InventoryCells, LockedAndEquippedCellsIgnoreTheirTaps) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(OpenTab(ItemType::Ch));
    Cell(ItemType::Ch, 2)->Select_OnClick();
    Cell(ItemType::Ch, 2)->BuyGold_OnClick();
    Cell(ItemType::Ch, 4)->BuyAds_OnClick();
    Cell(ItemType::Ch, 3)->Select_OnClick(); // for sale, not owned
    Step(3);
    EXPECT_EQ(User()->Gold(), 5000);
    EXPECT_EQ(User()->ChList(), std::vector<int>{7});
    EXPECT_EQ(User()->EquipChId(), 7);
    // The starter is always usable: tapping it equips it.
    ASSERT_TRUE(Tap(Cell(ItemType::Ch, 1)->gameObject()));
    EXPECT_EQ(User()->EquipChId(), 1);
    EXPECT_EQ(Background(Cell(ItemType::Ch, 1)), "selected");
    EXPECT_EQ(Background(Cell(ItemType::Ch, 7)), "available");
}

// Gold exactly equal to the price buys and leaves 0; one short opens the gold notice and
// takes nothing. Characters and punches alike.
struct GoldCase {
    ItemType kind;
    int id, price, gold;
    bool buys;
};
void PrintTo(const GoldCase& c, std::ostream* os) { *os << "item " << c.id << " for " << c.price << " with " << c.gold << " gold"; }
class GoldPrice : public Shop, public ::testing::WithParamInterface<GoldCase> {
protected:
    StartSave Save() const override {
        StartSave s;
        s.gold = GetParam().gold;
        return s;
    }
};

TEST_P(GoldPrice, BuysWithTheWholePriceAndNotWithOneLess) {
    const GoldCase& c = GetParam();
    const bool ch = c.kind == ItemType::Ch;
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(OpenTab(c.kind));
    ServiceLog::ClearRecent();
    ASSERT_TRUE(Tap(Cell(c.kind, c.id)->btn_Gold.get()));
    Step(3);
    EXPECT_EQ(StoredGold(), c.buys ? 0 : c.gold);
    EXPECT_EQ(ch ? User()->IsHaveCh(c.id) : User()->IsHavePunch(c.id), c.buys);
    EXPECT_EQ(ch ? User()->EquipChId() : User()->EquipPunchId(), c.buys ? c.id : 1) << "a new item is equipped at once";
    EXPECT_EQ(IsActive(kGoldNotice), !c.buys);
    EXPECT_EQ(BuyItemEvents(), c.buys ? 1 : 0);
    if (c.buys) {
        EXPECT_TRUE(BuyItemLogged(ch ? "Character" : "Punch", std::to_string(c.id)));
        EXPECT_EQ(Background(Cell(c.kind, c.id)), "selected");
        EXPECT_EQ(Price(Cell(c.kind, c.id)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Prices, GoldPrice,
                         ::testing::Values(GoldCase{ItemType::Ch, 3, 800, 800, true}, GoldCase{ItemType::Ch, 3, 800, 799, false},
                                           GoldCase{ItemType::Punch, 6, 1500, 1500, true},
                                           GoldCase{ItemType::Punch, 6, 1500, 1499, false}),
                         [](const auto& info) {
                             return std::string(info.param.kind == ItemType::Ch ? "Character" : "Punch") +
                                    (info.param.buys ? "WithThePrice" : "OneShort");
                         });

// A video-priced item: granted after the video, nothing spent, no purchase event; on a
// channel with no "shop_mfzs" video the cell is not in the list at all.
class VideoPrice : public Shop {
protected:
    StartSave Save() const override { return StartSave{300}; }
};

TEST_F(VideoPrice, TheVideoGrantsAndEquipsWithoutGoldOrPurchaseEvent) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(OpenTab(ItemType::Punch));
    ServiceLog::ClearRecent();
    ASSERT_TRUE(Tap(Cell(ItemType::Punch, 4)->btn_Ads.get()));
    Step(3);
    EXPECT_TRUE(User()->IsHavePunch(4));
    EXPECT_EQ(User()->EquipPunchId(), 4);
    EXPECT_EQ(StoredGold(), 300);
    EXPECT_EQ(BuyItemEvents(), 0);
    EXPECT_EQ(Background(Cell(ItemType::Punch, 4)), "selected");
    EXPECT_EQ(Background(Cell(ItemType::Punch, 1)), "available") << "the list shows the change";
}

class NoShopVideo : public Shop {
protected:
    void BeforeSceneLoads() override {
        ConfigureServices([](ServiceOptions& o) {
            o.channel = "huawei";
            o.adsUnready = {"shop_mfzs"};
        });
        Shop::BeforeSceneLoads();
    }
};

TEST_F(NoShopVideo, VideoPricedCellsAreHidden) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(OpenTab(ItemType::Punch));
    for (int id : {4, 9}) EXPECT_FALSE(Cell(ItemType::Punch, id)->gameObject()->activeSelf()) << id;
    for (int id : {1, 2, 3, 6}) EXPECT_TRUE(Cell(ItemType::Punch, id)->gameObject()->activeSelf()) << id;
}

// The reward bar's items: a silhouette until completed; then the picture, the price and the
// badge on the first opening of the tab (not on a later one), and the lobby's badge until
// that opening; buying one takes it off the completed list.
class RewardBarItems : public Shop {
protected:
    StartSave Save() const override {
        StartSave s;
        s.gold = 600;
        s.chMax = {2};
        s.chNoti = {2};
        s.punchMax = {5};
        s.punchNoti = {5};
        return s;
    }
};

TEST_F(RewardBarItems, BadgesShowOnceAndTheCompletedItemIsForSale) {
    ASSERT_TRUE(LobbyUp());
    const std::string chBadge = std::string(kTabs) + "/Characters/Noti", punchBadge = std::string(kTabs) + "/Punches/Noti";
    EXPECT_TRUE(IsActive(chBadge));
    EXPECT_TRUE(IsActive(punchBadge));

    ASSERT_TRUE(OpenTab(ItemType::Ch));
    Item_Inventory* two = Cell(ItemType::Ch, 2);
    EXPECT_TRUE(PictureShown(two));
    EXPECT_EQ(Price(two), "500");
    EXPECT_TRUE(Shown(two->noti));
    EXPECT_FALSE(IsActive(chBadge)) << "cleared by the opening";
    EXPECT_TRUE(IsActive(punchBadge));
    EXPECT_TRUE(IsActive(std::string(kInventory) + "/Header/TabPunch/New"));
    EXPECT_FALSE(IsActive(std::string(kInventory) + "/Header/TabCh/New"));
    EXPECT_TRUE(User()->ChNotiList().empty());

    ASSERT_TRUE(Tap(std::string(kInventory) + "/Header/TabPunch"));
    Step(2);
    EXPECT_TRUE(Shown(Cell(ItemType::Punch, 5)->noti));
    EXPECT_FALSE(IsActive(punchBadge));
    ASSERT_TRUE(Tap(std::string(kInventory) + "/Header/TabCh"));
    Step(2);
    EXPECT_FALSE(Shown(Cell(ItemType::Ch, 2)->noti)) << "no badge on the second opening";

    ASSERT_TRUE(Tap(Cell(ItemType::Ch, 2)->btn_Gold.get()));
    Step(2);
    EXPECT_TRUE(User()->IsHaveCh(2));
    EXPECT_FALSE(User()->IsMaxStepCh(2));
    EXPECT_EQ(User()->EquipChId(), 2);
    EXPECT_EQ(StoredGold(), 100);

    // Back to the lobby: no badge is left.
    ASSERT_TRUE(Tap(std::string(kInventory) + "/Header/Back"));
    Step(2);
    EXPECT_FALSE(IsActive(kInventory));
    EXPECT_TRUE(IsActive(std::string(kLobby) + "/Modes"));
    EXPECT_FALSE(IsActive(chBadge));
    EXPECT_FALSE(IsActive(punchBadge));
}

// A reward-bar item completed during a stage: back in the lobby its badge is on the tab.
TEST_F(Shop, AnItemCompletedInAStageBadgesTheLobbyTab) {
    ASSERT_TRUE(LobbyUp());
    EXPECT_FALSE(IsActive(std::string(kTabs) + "/Characters/Noti"));
    ASSERT_TRUE(PlayFromLobby(1));
    User()->SaveInvenNoti(ItemType::Ch, 4);
    User()->AddMaxStep(ItemType::Ch, 4);
    UIManager::instance()->SetLobby();
    Step(2);
    EXPECT_TRUE(IsActive(std::string(kTabs) + "/Characters/Noti"));
}

// Every row of the two tables has its files, and they load as what the game makes of them: a
// character, a launched fist and a fist in the hand, and the pictures of the cells.
TEST_F(Shop, EveryCharacterAndPunchOfTheTablesLoadsItsPrefabsAndPictures) {
    ASSERT_TRUE(LobbyUp()); // the tables are read
    const TableManager* tables = TableManager::instance();
    ASSERT_GE(tables->ChInfoList().size(), 9u);
    ASSERT_GE(tables->PunchInfoList().size(), 9u);
    auto spawn = [](const std::string& path) -> GameObject* {
        auto prefab = Resources::Load<PrefabAsset>(path);
        return prefab ? Prefab::Instantiate(prefab, Vector3(0, 100, 0), Quat::Identity()) : nullptr;
    };
    for (const TableChInfo& row : tables->ChInfoList()) {
        SCOPED_TRACE(row.name);
        GameObject* go = spawn("Prefab/Character/" + row.name);
        ASSERT_TRUE(go);
        EXPECT_TRUE(go->GetComponent<Player>());
        Object::DestroyImmediate(go);
        EXPECT_TRUE(Resources::Load<Sprite>("Image/Character/" + row.image));
    }
    for (const TablePunchInfo& row : tables->PunchInfoList()) {
        SCOPED_TRACE(row.name);
        GameObject* flying = spawn("Prefab/Weapon/" + row.name);
        ASSERT_TRUE(flying);
        EXPECT_TRUE(flying->GetComponent<MissileMovement>() && flying->GetComponent<Punch>());
        Object::DestroyImmediate(flying);
        GameObject* hand = spawn("Prefab/Punch/" + row.punchName);
        ASSERT_TRUE(hand);
        EXPECT_TRUE(hand->GetComponentInChildren<SpriteRenderer>(true));
        Object::DestroyImmediate(hand);
        EXPECT_TRUE(Resources::Load<Sprite>("Image/Punch/" + row.image));
    }
}

// Debug mode: every tap grants at once, whatever the item and the gold.
class DebugInventory : public Shop {};

TEST_F(DebugInventory, EveryTapGrantsAtOnce) {
    ASSERT_TRUE(LobbyUp());
    GameManager::instance()->SetDebugMode(true);
    ASSERT_TRUE(OpenTab(ItemType::Ch));
    ServiceLog::ClearRecent();
    ASSERT_TRUE(Tap(Cell(ItemType::Ch, 8)->gameObject())); // a locked reward-bar item
    EXPECT_TRUE(User()->IsHaveCh(8));
    EXPECT_EQ(User()->EquipChId(), 8);
    Cell(ItemType::Ch, 9)->BuyGold_OnClick(); // 3000 gold, none held
    EXPECT_TRUE(User()->IsHaveCh(9));
    EXPECT_EQ(User()->Gold(), 0);
    EXPECT_EQ(BuyItemEvents(), 0);
    GameManager::instance()->SetDebugMode(false);
}

} // namespace
