#pragma once
// The game's side of the store's purchase service (services/Store.h) for the two products the
// shop sells, remove ads and the all-items bundle, plus a test product bought only in debug
// mode. It registers the products and listens: when the service is ready it restores the
// owned products from the store's receipts (a flag set before follows the store: a missing
// receipt clears it) and hands the price texts to the shop; a purchase's end goes to the
// handler of the pending purchase: 1 and the product id when bought, 0 when it failed or was
// cancelled. One handler is held at a time: a new purchase replaces it.
//
// Purchases are off in this edition (GameManager::IsInApp false): then Init does nothing.
//
// A receipt counts only when it names this store, the product and a transaction; any other
// is logged and the product is treated as not owned.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"
#include "services/StoreTypes.h"

#include <functional>
#include <string>

class UIShopPopup;

class InAppManager : public SceneSingleton<InAppManager>, public StoreListener {
public:
    static constexpr const char* kProductID_RemoveAds = "ads_remove_aos";
    static constexpr const char* kProductID_AllBundle = "all_bundle_aos";
    static constexpr const char* kProductID_Test = "test_item_aos";

    using Result = std::function<void(int result, const std::string& productId)>;

    void Init() override;
    void InitializePurchasing();
    bool IsInitialized() const;
    void BuyProductID(const std::string& productId, Result onResult);

    // Listener of the store.
    void OnInitialized(StoreController& controller, StoreExtensionProvider& extensions) override;
    void OnInitializeFailed(StoreInitializationFailure reason) override;
    StoreProcessingResult ProcessPurchase(const StorePurchaseEvent& e) override;
    void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) override;

    void OnDestroy() override;

    // Whether a receipt shows that the product was bought.
    static bool ValidReceipt(const StoreProduct& product);

    StoreController* m_StoreController = nullptr;
    StoreExtensionProvider* m_StoreExtensionProvider = nullptr;
    Result resultCallback;
    std::string buyProductID;

    static void Reflect(TypeBuilder<InAppManager>&) {}

private:
    UIShopPopup* ShopPopup() const;
    void RestoreReceipts();
    bool starting_ = false; // asked the store to start; its answer has not come yet
};
