#pragma once
// The records of the store's purchase service (see Store.h): product definitions, products
// with their price text and receipt, the reasons of failures, and the listener the game
// gives the service.
#include <string>
#include <vector>

enum class StoreProductType { Consumable = 0, NonConsumable = 1 };

enum class StoreInitializationFailure { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

enum class StorePurchaseFailure {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

// What the listener answers for a completed purchase: done with it, or not yet (the store
// then hands it over again when it next starts, until it is confirmed).
enum class StoreProcessingResult { Complete = 0, Pending = 1 };

const char* StoreFailureName(StoreInitializationFailure reason);
const char* StoreFailureName(StorePurchaseFailure reason);

struct StoreProductDefinition {
    std::string id;              // the game's name of the product
    std::string storeSpecificId; // the store's name (the game's when not given)
    StoreProductType type = StoreProductType::Consumable;
};

struct StoreProductMetadata {
    std::string localizedPriceString; // "¥12.00"
    std::string localizedTitle;
    std::string isoCurrencyCode;
};

struct StoreProduct {
    StoreProductDefinition definition;
    StoreProductMetadata metadata;
    bool availableToPurchase = true;
    // A bought non-consumable keeps its receipt: the account owns it.
    bool hasReceipt = false;
    std::string receipt;       // JSON: {"Store", "TransactionID", "ProductId", "Payload"}
    std::string transactionID;
};

struct StorePurchaseEvent {
    StoreProduct purchasedProduct;
};

class StoreController;
class StoreExtensionProvider;

// The game's side of the service. The answers come on later frames, on the main thread.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller, StoreExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(StoreInitializationFailure reason) = 0;
    virtual StoreProcessingResult ProcessPurchase(const StorePurchaseEvent& e) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, StorePurchaseFailure reason) = 0;
};
