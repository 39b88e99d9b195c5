/*
 * Starts the store, follows its answers and turns them into owned flags, prices and purchase
 * results. Init or a later InitializePurchasing asks the store to start, and OnInitialized stores
 * the controller, restores what the receipts prove and passes on the prices. BuyProductID only
 * opens a purchase; its outcome comes back through ProcessPurchase or OnPurchaseFailed, which
 * match it with resultCallback and buyProductID. A purchase can be opened only after OnInitialized
 * has run.
 */
#include "meta/InAppManager.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "data/UILobby.h"
#include "data/UserDataManager.h"
#include "engine/resources/PValue.h"
#include "engine/scene/Log.h"
#include "meta/AppLovinManager.h"
#include "meta/KavoManager.h"
#include "meta/UIShopPopup.h"
#include "services/Localization.h"
#include "services/Store.h"

namespace {
// A missing GameManager counts as purchases being off.
bool PurchasesOn() { return GameManager::IsInstance() && GameManager::instance()->IsInApp(); }

// The banner may come from either manager, so both are asked; one that does not exist is passed
// over.
void HideBanner() {
    if (AppLovinManager* ads = AppLovinManager::instance()) ads->HIdeBannerAd();
    if (KavoManager* k = KavoManager::instance.get()) k->HideAdBanner();
}

void LobbyInAppOnOff() {
    if (!UIManager::IsInstance()) return;
    if (UILobby* lobby = UIManager::instance()->UiLobby()) lobby->InAppOnOff();
}

// What the player is told when a purchase did not go through (a string table key).
const char* FailureTip(StorePurchaseFailure reason) {
    switch (reason) {
    case StorePurchaseFailure::UserCancelled: return "Tip_PurchaseCancelled";
    case StorePurchaseFailure::ExistingPurchasePending: return "Tip_PurchasePending";
    case StorePurchaseFailure::DuplicateTransaction: return "Tip_PurchaseOwned";
    default: return "Tip_PurchaseFailed";
    }
}
} // namespace

void InAppManager::Init() {
    SceneSingleton::Init();
    // Only the primary instance goes on, so a second one does not register itself with the store
    // as another listener.
    if (!IsPrimary()) return;
    if (!PurchasesOn()) return;
    if (!m_StoreController) InitializePurchasing();
}

void InAppManager::InitializePurchasing() {
    // IsInitialized covers the time after the store's answer and starting_ the time before it;
    // together they keep repeated calls from registering twice.
    if (IsInitialized() || starting_) return;
    if (!PurchasesOn()) {
        Log::Info("InAppManager: purchases are off in this edition; the store is not started");
        return;
    }
    // Set before the call: should the store answer from within Initialize, the listener clears the
    // flag, and setting it afterwards would leave it stuck at true.
    starting_ = true;
    Store::Initialize(this, {{kProductID_RemoveAds, "", StoreProductType::NonConsumable},
                             {kProductID_AllBundle, "", StoreProductType::NonConsumable},
                             {kProductID_Test, "", StoreProductType::Consumable}});
}

// Both pointers are filled together in OnInitialized, so until the store has answered this is
// false.
bool InAppManager::IsInitialized() const { return m_StoreController != nullptr && m_StoreExtensionProvider != nullptr; }

// The result is not known when this returns, so the handler and the product id wait in members for
// the store's callback.
void InAppManager::BuyProductID(const std::string& productId, Result onResult) {
    resultCallback = std::move(onResult);
    buyProductID = productId;
    if (!IsInitialized()) {
        Log::Info("BuyProductID FAIL. Not initialized.");
        return;
    }
    const StoreProduct* product = m_StoreController->WithID(productId);
    if (!product || !product->availableToPurchase) {
        Log::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    Log::Info("Purchasing product asychronously: '" + product->definition.id + "'");
    m_StoreController->InitiatePurchase(*product);
}

void InAppManager::OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) {
    Log::Info(fmt::format("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}", product.definition.storeSpecificId,
                          StoreFailureName(reason)));
    if (KavoManager* k = KavoManager::instance.get()) k->ShowTip(Localization::Get(FailureTip(reason)));
    // The handler is moved out and the member cleared before the call, so a handler that starts
    // another purchase does not have its new callback wiped on return. The explicit nullptr is
    // needed because a moved-from std::function is not guaranteed to be empty.
    if (Result handler = std::move(resultCallback)) {
        resultCallback = nullptr;
        handler(0, buyProductID);
    }
}

StoreProcessingResult InAppManager::ProcessPurchase(const StorePurchaseEvent& e) {
    Log::Info("PurchaseProcessingResult Start !!!!!");
    const std::string& id = e.purchasedProduct.definition.id;
    // The handler waits for this product: the purchase is its answer. A purchase nobody waits
    // for any more (another was started meanwhile, or the game restarted) was paid all the
    // same: the shop's grant of that product runs.
    if (resultCallback && buyProductID == id) {
        Result handler = std::move(resultCallback);
        resultCallback = nullptr;
        handler(1, id);
    } else {
        Log::Info("PurchaseProcessingResult: '" + id + "' bought with no purchase waiting for it; granted");
        if (id == kProductID_RemoveAds) UIShopPopup::OnRemoveAdsResult(1, id);
        else if (id == kProductID_AllBundle) UIShopPopup::OnAllBundleResult(1, id);
        else if (id == kProductID_Test) UIShopPopup::OnTestItemResult(1, id);
    }
    Log::Info("PurchaseProcessingResult End !!!!!");
    // Reported only after the handler or the grant has run, so the store is not told the purchase
    // is finished ahead of it.
    return StoreProcessingResult::Complete;
}

void InAppManager::OnInitializeFailed(StoreInitializationFailure reason) {
    starting_ = false; // a later tap of a shop button asks again
    Log::Info(std::string("OnInitializeFailed InitializationFailureReason:") + StoreFailureName(reason));
}

// Checks the form and the names of the receipt, not a signature. A product without a receipt is
// the ordinary unowned case and returns without an error line; a receipt that is present but does
// not fit is logged.
bool InAppManager::ValidReceipt(const StoreProduct& product) {
    if (!product.hasReceipt) return false;
    PValue r;
    std::string error;
    if (!PValue::ParseJson(product.receipt, r, error) || !r.IsObject()) {
        Log::Error("InAppManager: the receipt of '" + product.definition.id + "' does not read (" + error + "); not owned");
        return false;
    }
    // A missing key and a value that is not a string both become empty text, so one empty() test
    // below covers a TransactionID that is absent, of the wrong type or blank.
    auto text = [&r](const char* key) {
        const PValue* v = r.Get(key);
        return v && v->IsString() ? v->text : std::string();
    };
    if (text("Store") != Store::kStoreName || text("ProductId") != product.definition.id || text("TransactionID").empty()) {
        Log::Error("InAppManager: the receipt of '" + product.definition.id + "' names another store, product or no "
                   "transaction; not owned");
        return false;
    }
    return true;
}

UIShopPopup* InAppManager::ShopPopup() const {
    if (!UIManager::IsInstance()) return nullptr;
    GameObject* go = UIManager::instance()->UiShopPopup();
    return go ? go->GetComponent<UIShopPopup>() : nullptr;
}

void InAppManager::OnInitialized(StoreController& controller, StoreExtensionProvider& extensions) {
    starting_ = false;
    // These point at objects the store passes in; they are not owned here. They must be set before
    // RestoreReceipts, which returns at once without a controller.
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
    Log::Info("IAP OnInitialized");
    RestoreReceipts();
    // A product the controller does not list leaves its text empty in the call to SetPrice.
    std::string bundle, ads, test;
    for (const StoreProduct& p : controller.all()) {
        if (p.definition.id == kProductID_AllBundle) bundle = p.metadata.localizedPriceString;
        else if (p.definition.id == kProductID_RemoveAds) ads = p.metadata.localizedPriceString;
        if (p.definition.id == kProductID_Test) test = p.metadata.localizedPriceString;
    }
    if (UIShopPopup* shop = ShopPopup()) shop->SetPrice(bundle, ads, test);
}

// The two products are judged separately. A player with only the bundle's receipt gets the
// remove-ads flag cleared, then the bundle flag set and the banner hidden by the second part. In
// each branch the flag is written before the shop or lobby is told, so a refresh that reads it
// sees the new state.
void InAppManager::RestoreReceipts() {
    if (!m_StoreController) return;
    UserDataManager* user = UserDataManager::instance();
    UIShopPopup* shop = ShopPopup();
    const StoreProduct* removeAds = m_StoreController->WithID(kProductID_RemoveAds);
    if (removeAds && ValidReceipt(*removeAds)) {
        Log::Info("RemoveAds InApp Purchase already Complete");
        user->SetBuyRemoveAds(true);
        if (shop) shop->SetRemoveAds();
        HideBanner();
    } else {
        Log::Info("RemoveAds no hasReceipt");
        user->SetBuyRemoveAds(false);
        if (shop) shop->SetRemoveAds();
    }
    const StoreProduct* bundle = m_StoreController->WithID(kProductID_AllBundle);
    if (bundle && ValidReceipt(*bundle)) {
        Log::Info("AllBundle InApp Purchase already Complete");
        user->SetBuyAllBundle(true);
        LobbyInAppOnOff();
        HideBanner();
        user->SetAllBundleProduct();
    } else {
        Log::Info("AllBundle no hasReceipt");
        user->SetBuyAllBundle(false);
        LobbyInAppOnOff();
    }
}

void InAppManager::OnDestroy() {
    // Leaves the store first, so it has no listener pointer to an object that is being torn down.
    Store::RemoveListener(this);
    SceneSingleton::OnDestroy();
}
