#pragma once
// Shared moves of the shop and inventory game tests: a returning player's save with gold and
// items, the lobby's inventory tabs and their cells, the store's service configured to sell.
#include "ResultFlowFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/InAppManager.h"
#include "meta/Item_Character.h"
#include "meta/Item_Punch.h"
#include "meta/UIInventoryPopup.h"
#include "meta/UIShopPopup.h"
#include "services/ServiceLog.h"
#include "services/Services.h"
#include "services/Store.h"

#include <vector>

namespace shop_test {

using namespace result_flow;

inline const char* kLobby = "Canvas/Safe/Lobby";
inline const char* kInventory = "Canvas/Safe/Lobby/Inventory";
inline const char* kTabs = "Canvas/Safe/Lobby/BottomBar/Tabs";
inline const char* kShop = "Canvas/Safe/Shop";
inline const char* kSkin = "Canvas/Safe/Play/SkinOffer";
inline const char* kGoldNotice = "Canvas/Notices/Gold";

class Shop : public ResultFlow {
protected:
    // The save of the test (a returning player who cleared stage 1, so the lobby opens).
    virtual StartSave Save() const { return {}; }
    void BeforeSceneLoads() override { WriteSave(Save()); }

    static bool LobbyUp() { return StepUntil([] { return IsActive(kLobby) && !SM()->isLoading; }, 300); }
    static UIInventoryPopup* Inventory() { return Find(kInventory)->GetComponent<UIInventoryPopup>(); }
    // The lobby's bottom tab of that kind, tapped.
    static bool OpenTab(ItemType kind) {
        if (!Tap(std::string(kTabs) + (kind == ItemType::Ch ? "/Characters" : "/Punches"))) return false;
        Step(2);
        return IsActive(kInventory) && Inventory()->OpenType() == kind;
    }
    // The live cell of that item (null when its list is not open).
    static Item_Inventory* Cell(ItemType kind, int id) {
        UIInventoryPopup* inv = Inventory();
        if (kind == ItemType::Ch) {
            for (auto& c : inv->item_Characters)
                if (c && c->Id() == id) return c.get();
        } else {
            for (auto& c : inv->item_Hammers)
                if (c && c->Id() == id) return c.get();
        }
        return nullptr;
    }
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    static bool PictureShown(Item_Inventory* c) { return c->image_Item && c->image_Item->gameObject()->activeSelf(); }
    static std::string Background(Item_Inventory* c) {
        std::string bg;
        if (Shown(c->bg_Selected)) bg += "selected";
        if (Shown(c->bg_Available)) bg += "available";
        if (Shown(c->bg_Unavailable)) bg += "unavailable";
        return bg;
    }
    static std::string Price(Item_Inventory* c) {
        if (Shown(c->btn_Gold)) return c->text_Price->text;
        if (Shown(c->btn_Ads)) return "video";
        return "";
    }
    static int Events(const char* service, const char* call) { return ServiceLog::Count(service, call); }
    static bool BuyItemLogged(const std::string& key, const std::string& id) {
        for (const ServiceEvent& e : ServiceLog::Recent())
            if (e.service == "MarloKit" && e.call == "LogEvent" && e.Arg("name") == "BuyItem" && e.Arg(key) == id) return true;
        return false;
    }
    static int BuyItemEvents() {
        int n = 0;
        for (const ServiceEvent& e : ServiceLog::Recent())
            if (e.service == "MarloKit" && e.call == "LogEvent" && e.Arg("name") == "BuyItem") ++n;
        return n;
    }
};

// The same on an install whose store sells (the store's switch on), with the options given.
class StoreShop : public Shop {
protected:
    virtual std::vector<std::string> StoreOptions() const { return {"on", "seconds=0.2", "initSeconds=0.1"}; }
    virtual std::string Channel() const { return ""; }
    void BeforeSceneLoads() override {
        // A new machine: no receipts of an earlier test's purchases.
        std::error_code ec;
        std::filesystem::remove(dataDir() / Store::kReceiptsFile, ec);
        ConfigureServices([this](ServiceOptions& o) {
            o.store = StoreOptions();
            if (!Channel().empty()) o.channel = Channel();
        });
        Shop::BeforeSceneLoads();
    }
    static bool StoreReady() { return StepUntil([] { return InAppManager::instance()->IsInitialized(); }, 120); }
    static UIShopPopup* ShopPopup() { return Find(kShop)->GetComponent<UIShopPopup>(); }
};

} // namespace shop_test
