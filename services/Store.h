#pragma once
// The store's purchase service (stand-in), in the service's own shape: the game registers
// its products and a listener, the service answers that it is ready with a controller
// (the product list with prices and receipts, purchases) or that it failed to start, and
// every purchase ends in ProcessPurchase (bought) or OnPurchaseFailed (cancelled, declined,
// not available, another purchase pending).
//
//   Store::Initialize(listener, {{"ads_remove_aos", "", StoreProductType::NonConsumable}});
//   ... listener->OnInitialized(controller, extensions) on a later frame ...
//   controller.InitiatePurchase("ads_remove_aos");
//
// How it behaves is configured (ServiceConfig::store, "store" in services.json, --store on
// the command line): whether this install sells at all (on for the channels listed, or
// everywhere when switched on; off in this edition otherwise), whether start-up succeeds,
// fails or never answers, the price texts, products listed but not for sale, and what the
// player does with the confirmation of a purchase (buys, cancels, or the payment fails).
// The confirmation goes through the AdPresenter (ShowPurchase): drawn on screen, or only
// counted down.
//
// Receipts: a non-consumable once bought is owned by the account; the stand-in keeps the
// receipts of this machine in "store_receipts.json" of the data folder (apart from the
// game's save, so a reinstall finds them) plus those the configuration says the account owns.
// A purchase the listener answered Pending for is kept there too and handed over again each
// time the service starts, until ConfirmPendingPurchase.
// A receipts file that does not read is set aside ("store_receipts.json.damaged") and an
// empty one started.
//
// Every call is written to the service log ("Store"), and so is every answer ("Store",
// "Answer"). Answers come on later frames; a new Services::Configure drops those pending.
#include "services/StoreTypes.h"

#include <string>
#include <vector>

class StoreController {
public:
    const std::vector<StoreProduct>& all() const;
    // The product of that id (the game's or the store's name), or null.
    const StoreProduct* WithID(const std::string& id) const;
    void InitiatePurchase(const std::string& productId);
    void InitiatePurchase(const StoreProduct& product) { InitiatePurchase(product.definition.id); }
    // Ends a purchase the listener answered Pending for.
    void ConfirmPendingPurchase(const StoreProduct& product);
};

// The store-specific extensions; this store has none the game uses.
class StoreExtensionProvider {};

class Store {
public:
    static constexpr const char* kStoreName = "FistlineStore";
    static constexpr const char* kReceiptsFile = "store_receipts.json";

    // Registers the products and starts the service; the answer goes to `listener`, which
    // stays registered until RemoveListener. A second call while starting or started only
    // replaces the listener (and a started service answers it again).
    static void Initialize(StoreListener* listener, const std::vector<StoreProductDefinition>& products);
    static void RemoveListener(StoreListener* listener);
    static StoreController& Controller();

    // ---- stand-in state and controls (tools, tests; not logged) ----
    // This install sells (the configuration's switch, or a channel that sells).
    static bool IsPurchasingEnabled();
    static bool IsInitialized();
    // Product ids whose receipts this machine holds.
    static std::vector<std::string> OwnedProducts();
    // Forgets the receipts of this machine (a new account).
    static void ForgetReceipts();
    // Back to the start of a run with the receipts file of `dataDir` (Services::Configure).
    static void Reset(const std::string& dataDir);
};
