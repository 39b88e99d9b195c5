// Purchases through the real start scene and the store's service stand-in: off in this
// edition unless the install's store sells; the shop with the store's prices; remove ads and
// the bundle granting what they say; cancelled and failed purchases changing nothing and
// saying so; the store's receipts restoring (or taking back) what was bought.
#include "ShopFixture.h"

#include "meta/KavoManager.h"
#include "services/MarloAds.h"
#include "services/Qv.h"
#include "services/Localization.h"
#include "services/Store.h"

#include <ostream>

namespace {

using namespace shop_test;

const std::string kShopTab = std::string(kTabs) + "/Shop";
const char* kRemoveAdsButton = "Canvas/Safe/Lobby/TopBar/RemoveAds";

bool Opened(const std::string& placement) {
    for (const ServiceEvent& e : ServiceLog::Recent())
        if (e.service == "Qv" && e.call == "Open" && e.Arg("placement") == placement) return true;
    return false;
}

TEST_F(Shop, TheChinaEditionSellsNothingAndStartsNoStore) {
    ASSERT_TRUE(LobbyUp());
    StepSeconds(3.0f); // past the start-up's purchase check
    EXPECT_FALSE(GameManager::instance()->IsInApp());
    EXPECT_FALSE(IsActive(kShopTab));
    EXPECT_FALSE(IsActive(kRemoveAdsButton));
    UIManager::instance()->UiLobby()->Shop_OnClick();
    Step(5);
    EXPECT_FALSE(IsActive(kShop));
    EXPECT_FALSE(ServiceLog::Contains("Store", "Initialize"));
}

class Selling : public StoreShop {
protected:
    StartSave Save() const override { return StartSave{250}; }
    std::string Channel() const override { return "global"; } // a channel whose store sells, with real ads
    void BeforeSceneLoads() override {
        StoreShop::BeforeSceneLoads();
        SettingsStore::Main().SetInt("isNewUser", 0); // interstitials may open
    }
    bool OpenShop() {
        if (!StoreReady() || !Tap(kShopTab)) return false;
        Step(2);
        return IsActive(kShop);
    }
    bool Buy(const char* row) {
        if (!Tap(std::string(kShop) + "/Panel/" + row + "/Buy")) return false;
        StepSeconds(0.5f); // the store's confirmation, then its answer
        return true;
    }
};

TEST_F(Selling, TheShopShowsTheStoresPricesAndRemoveAdsStopsBannerAndInterstitials) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(OpenShop());
    EXPECT_TRUE(IsActive(kRemoveAdsButton));
    EXPECT_EQ(Text(std::string(kShop) + "/Panel/Bundle/Buy/Price"), "¥30.00");
    EXPECT_EQ(Text(std::string(kShop) + "/Panel/NoAds/Buy/Price"), "¥12.00");
    EXPECT_FALSE(IsActive(std::string(kShop) + "/Panel/Test")) << "the test item only in debug mode";
    EXPECT_TRUE(Qv::ADManager().IsSlotOpen("banner"));
    ServiceLog::ClearRecent();
    KavoManager::instance->OnShowAdPlaque("game_in", 5);
    EXPECT_TRUE(Opened("game_in")) << "before the purchase";

    ServiceLog::ClearRecent();
    ASSERT_TRUE(Buy("NoAds"));
    EXPECT_TRUE(Log::CapturedContains("Buy RemoveAdsBuy Result 1"));
    EXPECT_EQ(User()->BuyRemoveAds(), 1);
    UserData stored;
    ASSERT_TRUE(StoredSlot("GameData", stored));
    EXPECT_EQ(stored.buyRemoveAds, 1);
    EXPECT_TRUE(IsActive(std::string(kShop) + "/Panel/NoAds/Bought"));
    EXPECT_FALSE(IsActive(std::string(kShop) + "/Panel/NoAds/Buy"));
    EXPECT_FALSE(IsActive(std::string(kShop) + "/Panel/Bundle/Bought"));
    EXPECT_EQ(StoredGold(), 250);
    EXPECT_FALSE(Qv::ADManager().IsSlotOpen("banner"));
    EXPECT_FALSE(MarloAds::IsBannerShown());

    ServiceLog::ClearRecent();
    KavoManager::instance->OnShowAdPlaque("game_in", 5);
    KavoManager::instance->ShowAdBanner();
    EXPECT_FALSE(Opened("game_in"));
    EXPECT_FALSE(Opened("banner"));
    EXPECT_TRUE(IsActive(kShopTab)) << "the bundle is still for sale";
}

TEST_F(Selling, TheBundleGrantsEverythingAndTheShopButtonsGo) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(OpenShop());
    ASSERT_TRUE(Buy("Bundle"));
    EXPECT_TRUE(Log::CapturedContains("Buy AllBundleBuy Result 1"));
    EXPECT_EQ(StoredGold(), 250 + 10000);
    EXPECT_EQ(User()->BuyAllBundle(), 1);
    const TableManager* tables = TableManager::instance();
    for (const TableChInfo& r : tables->ChInfoList()) EXPECT_TRUE(User()->IsHaveCh(r.id)) << r.name;
    for (const TablePunchInfo& r : tables->PunchInfoList()) EXPECT_TRUE(User()->IsHavePunch(r.id)) << r.name;
    EXPECT_TRUE(IsActive(std::string(kShop) + "/Panel/Bundle/Bought"));
    EXPECT_TRUE(IsActive(std::string(kShop) + "/Panel/NoAds/Bought")) << "the bundle removes ads too";
    EXPECT_FALSE(Qv::ADManager().IsSlotOpen("banner"));

    ASSERT_TRUE(Tap(std::string(kShop) + "/Panel/Close"));
    EXPECT_FALSE(IsActive(kShopTab)) << "nothing is left to sell";
    EXPECT_FALSE(IsActive(kRemoveAdsButton));
    UIManager::instance()->UiLobby()->Shop_OnClick();
    Step(2);
    EXPECT_FALSE(IsActive(kShop));

    // In debug mode the shop stays reachable (for its test item).
    GameManager::instance()->SetDebugMode(true);
    UIManager::instance()->SetDebugBtns();
    EXPECT_TRUE(IsActive(kShopTab));
    GameManager::instance()->SetDebugMode(false);
}

// The player cancels, or the payment is declined: nothing changes, the tip line says so.
struct Refusal {
    const char* option;
    const char* tip;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.option; }
class Refused : public Selling, public ::testing::WithParamInterface<Refusal> {
protected:
    std::vector<std::string> StoreOptions() const override { return {"on", "seconds=0.2", "initSeconds=0.1", GetParam().option}; }
};

TEST_P(Refused, ChangesNothingAndSaysSo) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(OpenShop());
    for (const char* row : {"NoAds", "Bundle"}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(Buy(row));
        EXPECT_EQ(KavoManager::instance->lastTip, Localization::Get(GetParam().tip));
        EXPECT_EQ(User()->BuyRemoveAds(), 0);
        EXPECT_EQ(User()->BuyAllBundle(), 0);
        EXPECT_EQ(StoredGold(), 250);
        EXPECT_EQ(User()->ChList().size(), 0u);
        EXPECT_TRUE(IsActive(std::string(kShop) + "/Panel/" + row + "/Buy")) << "still for sale";
        EXPECT_TRUE(Qv::ADManager().IsSlotOpen("banner"));
    }
    EXPECT_TRUE(Log::CapturedContains("Buy RemoveAdsBuy Result 0"));
    EXPECT_TRUE(Log::CapturedContains("Buy AllBundleBuy Result 0"));
    EXPECT_TRUE(Store::OwnedProducts().empty());
}

INSTANTIATE_TEST_SUITE_P(Purchases, Refused,
                         ::testing::Values(Refusal{"cancel", "Tip_PurchaseCancelled"}, Refusal{"fail", "Tip_PurchaseFailed"}),
                         [](const auto& info) { return std::string(info.param.option); });

// The store's receipts decide when it starts: an account that owns the bundle gets every item
// again (not the gold), and a remove-ads flag with no receipt behind it goes.
class Restored : public Selling {
protected:
    std::vector<std::string> StoreOptions() const override {
        return {"on", "seconds=0.2", "initSeconds=0.1", "owned=all_bundle_aos"};
    }
    StartSave Save() const override {
        StartSave s;
        s.gold = 50;
        s.removeAds = 1;
        return s;
    }
};

TEST_F(Restored, TheReceiptsSetTheFlagsAndTheItems) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(StoreReady());
    Step(2);
    EXPECT_EQ(User()->BuyAllBundle(), 1);
    EXPECT_EQ(User()->BuyRemoveAds(), 0) << "no receipt: the flag follows the store";
    EXPECT_TRUE(User()->IsHaveCh(9));
    EXPECT_TRUE(User()->IsHavePunch(9));
    EXPECT_EQ(StoredGold(), 50) << "a restore pays no gold";
    EXPECT_FALSE(IsActive(kShopTab));
}

// While the store is not ready a button only asks it to start; nothing opens.
class StoreNotReady : public Selling {
protected:
    std::vector<std::string> StoreOptions() const override { return {"on", "init=never"}; }
};

TEST_F(StoreNotReady, TheShopButtonOnlyStartsTheStore) {
    ASSERT_TRUE(LobbyUp());
    StepSeconds(1.0f);
    ServiceLog::ClearRecent();
    ASSERT_TRUE(Tap(kShopTab));
    Step(3);
    EXPECT_FALSE(IsActive(kShop));
    EXPECT_FALSE(InAppManager::instance()->IsInitialized());
    InAppManager::instance()->BuyProductID(InAppManager::kProductID_RemoveAds, [](int, const std::string&) {
        ADD_FAILURE() << "no answer while the store is not ready";
    });
    Step(5);
    EXPECT_TRUE(Log::CapturedContains("BuyProductID FAIL. Not initialized."));
}

// Two purchases one after the other: the second is refused and its handler hears it; the
// first, paid all the same, is granted with nobody waiting for it.
TEST_F(Selling, ASecondPurchaseReplacesTheHandlerAndTheFirstIsStillGranted) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(StoreReady());
    std::vector<std::string> heard;
    InAppManager* store = InAppManager::instance();
    store->BuyProductID(InAppManager::kProductID_RemoveAds,
                        [&heard](int r, const std::string& id) { heard.push_back("first " + std::to_string(r) + " " + id); });
    store->BuyProductID(InAppManager::kProductID_AllBundle,
                        [&heard](int r, const std::string& id) { heard.push_back("second " + std::to_string(r) + " " + id); });
    StepSeconds(0.6f);
    EXPECT_EQ(heard, std::vector<std::string>{"second 0 all_bundle_aos"});
    EXPECT_EQ(User()->BuyRemoveAds(), 1) << "the first purchase went through";
    EXPECT_EQ(User()->BuyAllBundle(), 0);
}

} // namespace
