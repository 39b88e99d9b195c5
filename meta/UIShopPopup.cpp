/*
 * Sells the store products and keeps the shop's marks in step with what is owned. A buy button
 * passes the store a product id and a static result handler; the handler saves the ownership or
 * gold, and SetBuyComplete then redraws from the saved flags. The popup itself stores no
 * ownership, so any change to the flags needs a SetBuyComplete call to become visible. Banners and
 * the lobby's shop entries are refreshed through small helpers that skip managers which are
 * absent.
 */
#include "meta/UIShopPopup.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "data/UILobby.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/ui/Text.h"
#include "meta/AppLovinManager.h"
#include "meta/InAppManager.h"
#include "meta/KavoManager.h"

void UIShopPopup::Reflect(TypeBuilder<UIShopPopup>& t) {
    t.Field("text_BundlePrice", &UIShopPopup::text_BundlePrice);
    t.Field("text_RemoveAdsPrice", &UIShopPopup::text_RemoveAdsPrice);
    t.Field("text_TestPrice", &UIShopPopup::text_TestPrice);
    t.Field("m_BuyCompleteBundle", &UIShopPopup::m_BuyCompleteBundle);
    t.Field("m_BuyCompleteNoAds", &UIShopPopup::m_BuyCompleteNoAds);
    t.Field("m_testItem", &UIShopPopup::m_testItem);
    t.Field("btn_Bundle", &UIShopPopup::btn_Bundle);
    t.Field("btn_RemoveAds", &UIShopPopup::btn_RemoveAds);
    t.Method("SetBuyComplete", &UIShopPopup::SetBuyComplete);
    t.Method("SetRemoveAds", &UIShopPopup::SetRemoveAds);
    t.Method("RemoveAdsBuy_OnClick", &UIShopPopup::RemoveAdsBuy_OnClick);
    t.Method("AllBundleBuy_OnClick", &UIShopPopup::AllBundleBuy_OnClick);
    t.Method("TestItemBuy_OnClick", &UIShopPopup::TestItemBuy_OnClick);
    t.Method("Close_OnClick", &UIShopPopup::Close_OnClick);
}

namespace {
void SetShown(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
bool DebugMode() { return GameManager::IsInstance() && GameManager::instance()->IsDebugMode(); }
// Does nothing while there is no screen manager or lobby, so a purchase result can call it from
// any screen.
void LobbyInAppOnOff() {
    if (!UIManager::IsInstance()) return;
    if (UILobby* lobby = UIManager::instance()->UiLobby()) lobby->InAppOnOff();
}
// The banner of the mediation and of the publisher: both stay off once ads are removed.
void HideBanners() {
    if (AppLovinManager* ads = AppLovinManager::instance()) ads->HIdeBannerAd();
    if (KavoManager* k = KavoManager::instance.get()) k->HideAdBanner();
}
} // namespace

// Null in three cases: no screen manager, no popup object, or an object without this component.
// The result handlers ask for it when the answer arrives, so no pointer from the time of the tap
// is kept.
UIShopPopup* UIShopPopup::Current() {
    if (!UIManager::IsInstance()) return nullptr;
    GameObject* go = UIManager::instance()->UiShopPopup();
    return go ? go->GetComponent<UIShopPopup>() : nullptr;
}

void UIShopPopup::OnEnable() { SetBuyComplete(); }

void UIShopPopup::SetBuyComplete() {
    UserDataManager* user = UserDataManager::instance();
    // The bundle includes ad removal: owning it alone marks both products as bought, while owning
    // only remove ads leaves the bundle on sale.
    const bool noAds = user->BuyRemoveAds() == 1 || user->BuyAllBundle() == 1;
    const bool bundle = user->BuyAllBundle() == 1;
    SetShown(m_BuyCompleteNoAds, noAds);
    SetShown(m_BuyCompleteBundle, bundle);
    SetShown(btn_RemoveAds, !noAds);
    SetShown(btn_Bundle, !bundle);
    // Follows debug mode only when the marks are redrawn, so a switch of the mode shows at the
    // next call.
    SetShown(m_testItem, DebugMode());
}

void UIShopPopup::SetPrice(const std::string& bundle, const std::string& ads, const std::string& test) {
    if (Text* t = text_BundlePrice.get()) t->text = bundle;
    if (Text* t = text_RemoveAdsPrice.get()) t->text = ads;
    if (Text* t = text_TestPrice.get()) t->text = test;
}

// Applies an ownership that is already saved; it buys nothing. While IsInApp is false it returns
// before touching the banners, the marks or the lobby.
void UIShopPopup::SetRemoveAds() {
    if (!GameManager::instance()->IsInApp()) return;
    if (UserDataManager::instance()->BuyRemoveAds() == 1) HideBanners();
    SetBuyComplete();
    LobbyInAppOnOff();
}

void UIShopPopup::RemoveAdsBuy_OnClick() {
    UserDataManager* user = UserDataManager::instance();
    // An owner of either product does not reach the store again; the tap only refreshes the
    // screen.
    if (user->BuyRemoveAds() == 1 || user->BuyAllBundle() == 1) {
        SetRemoveAds();
        return;
    }
    InAppManager* store = InAppManager::instance();
    if (!store->IsInitialized()) {
        store->InitializePurchasing();
        return;
    }
    store->BuyProductID(InAppManager::kProductID_RemoveAds, &UIShopPopup::OnRemoveAdsResult);
    Log::Info("RemoveAdsBuy");
    LobbyInAppOnOff();
}

void UIShopPopup::OnRemoveAdsResult(int result, const std::string&) {
    Log::Info("Buy RemoveAdsBuy Result " + std::to_string(result));
    if (result != 1) return;
    // Saved before the refresh, because SetBuyComplete reads the flag back to choose between the
    // mark and the button.
    UserDataManager::instance()->SetBuyRemoveAds(true);
    HideBanners();
    if (UIShopPopup* shop = Current()) shop->SetBuyComplete();
}

void UIShopPopup::AllBundleBuy_OnClick() {
    // With the bundle already owned, the purchase is skipped and the tap falls through to the
    // refresh at the end.
    if (UserDataManager::instance()->BuyAllBundle() != 1) {
        InAppManager* store = InAppManager::instance();
        if (!store->IsInitialized()) {
            store->InitializePurchasing();
            return;
        }
        store->BuyProductID(InAppManager::kProductID_AllBundle, &UIShopPopup::OnAllBundleResult);
        Log::Info("AllBundleBuy");
    }
    SetBuyComplete();
    LobbyInAppOnOff();
}

void UIShopPopup::OnAllBundleResult(int result, const std::string&) {
    Log::Info("Buy AllBundleBuy Result " + std::to_string(result));
    if (result != 1) return;
    UserDataManager* user = UserDataManager::instance();
    // The ownership flag goes first here too: both the popup's marks and the lobby refresh come
    // after all the grants, so they are drawn from the finished state.
    user->SetBuyAllBundle(true);
    HideBanners();
    user->AddGold(kBundleGold);
    user->SetAllBundleProduct();
    if (UIShopPopup* shop = Current()) shop->SetBuyComplete();
    LobbyInAppOnOff();
}

void UIShopPopup::TestItemBuy_OnClick() {
    // Tested again at the tap, since the button's visibility dates from the last SetBuyComplete
    // and the mode may have changed since.
    if (!DebugMode()) return;
    InAppManager* store = InAppManager::instance();
    if (!store->IsInitialized()) {
        store->InitializePurchasing();
        return;
    }
    store->BuyProductID(InAppManager::kProductID_Test, &UIShopPopup::OnTestItemResult);
    LobbyInAppOnOff();
}

void UIShopPopup::OnTestItemResult(int result, const std::string&) {
    if (result != 1) return;
    // No ownership is saved for this product, so it can be bought repeatedly: three results of 1
    // add 3 gold.
    UserDataManager::instance()->AddGold(1);
    if (UIShopPopup* shop = Current()) shop->SetBuyComplete();
}

void UIShopPopup::Close_OnClick() {
    // Only an active play screen is told that the shop closed. With the play screen absent or
    // inactive, closing just hides the popup.
    if (UIManager::IsInstance())
        if (UIPlay* play = UIManager::instance()->UiPlay(); play && play->gameObject()->activeSelf())
            play->SetClickClearUI(false, true);
    gameObject()->SetActive(false);
}
