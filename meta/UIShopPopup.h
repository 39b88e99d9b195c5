#pragma once
// The shop: the two store products, remove ads and the all-items bundle (every character
// and punch, 10000 gold, no banner or interstitials, unlimited drills), with their store
// prices and a mark on what is bought; in debug mode a test product (1 gold).
//
// A buy button starts the store's purchase (InAppManager) and its result grants the product:
// only a result of 1 changes anything; any other is logged (the player is told by the tip
// line). While the store is not ready a button only asks it to start; the player taps again.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

class Text;

class UIShopPopup : public Behaviour {
public:
    void OnEnable() override;
    void SetBuyComplete();
    void SetPrice(const std::string& bundle, const std::string& ads, const std::string& test);
    void SetRemoveAds();
    void RemoveAdsBuy_OnClick();
    void AllBundleBuy_OnClick();
    void TestItemBuy_OnClick();
    void Close_OnClick();

    // What a purchase's result grants (also for a purchase that ends with nobody waiting);
    // they do not need the popup (its marks are refreshed when it is there).
    static void OnRemoveAdsResult(int result, const std::string& productId);
    static void OnAllBundleResult(int result, const std::string& productId);
    static void OnTestItemResult(int result, const std::string& productId);
    // The one the screen manager holds, or null.
    static UIShopPopup* Current();

    // Scene references.
    Ref<Text> text_BundlePrice, text_RemoveAdsPrice, text_TestPrice;
    Ref<GameObject> m_BuyCompleteBundle, m_BuyCompleteNoAds, m_testItem;
    // The buy buttons, hidden once their product is bought.
    Ref<GameObject> btn_Bundle, btn_RemoveAds;

    static constexpr int kBundleGold = 10000;

    static void Reflect(TypeBuilder<UIShopPopup>& t);
};
