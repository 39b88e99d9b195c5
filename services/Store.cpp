/*
 * Simulates a shop: registers products, has purchases confirmed through the ad presenter and
 * reports results to a single listener on later frames. Initialize fills the product list and
 * AnswerStart schedules the ready or failed answer; InitiatePurchase leads through the presenter
 * to Confirmed, which schedules Deliver or Fail. They share one state, of which the receipts, the
 * unconfirmed purchases and the transaction counter are saved to a JSON file. Reset begins a new
 * run and raises the generation number, which makes callbacks left from the earlier run do
 * nothing.
 */
#include "services/Store.h"

#include "engine/resources/JsonNesting.h"
#include "engine/scene/Log.h"
#include "services/ServiceClock.h"
#include "services/ServiceConfig.h"
#include "services/ServiceLog.h"
#include "services/Services.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using json = nlohmann::json;

const char* StoreFailureName(StoreInitializationFailure reason) {
    switch (reason) {
    case StoreInitializationFailure::PurchasingUnavailable: return "PurchasingUnavailable";
    case StoreInitializationFailure::NoProductsAvailable: return "NoProductsAvailable";
    case StoreInitializationFailure::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

const char* StoreFailureName(StorePurchaseFailure reason) {
    switch (reason) {
    case StorePurchaseFailure::PurchasingUnavailable: return "PurchasingUnavailable";
    case StorePurchaseFailure::ExistingPurchasePending: return "ExistingPurchasePending";
    case StorePurchaseFailure::ProductUnavailable: return "ProductUnavailable";
    case StorePurchaseFailure::SignatureInvalid: return "SignatureInvalid";
    case StorePurchaseFailure::UserCancelled: return "UserCancelled";
    case StorePurchaseFailure::PaymentDeclined: return "PaymentDeclined";
    case StorePurchaseFailure::DuplicateTransaction: return "DuplicateTransaction";
    case StorePurchaseFailure::Unknown: return "Unknown";
    }
    return "Unknown";
}

namespace {

struct StoreState {
    // Not owned: the listener must be taken out with RemoveListener before it is destroyed, or a
    // queued answer would use a dead pointer.
    StoreListener* listener = nullptr;
    std::vector<StoreProduct> products;
    // True from Initialize until its answer runs. With init set to "never" it stays true, and
    // further Initialize calls only swap the listener.
    bool starting = false;
    bool initialized = false;
    // Empty when no confirmation is awaited; while it is set, another InitiatePurchase is refused.
    std::string purchasing;                       // product id of the purchase under way
    std::map<std::string, std::string> unconfirmed; // bought, answered Pending: id -> transaction
    std::map<std::string, std::string> receipts;  // product id -> transaction id (this machine)
    std::string receiptsPath;
    // Saved with the receipts so that numbering continues after a restart.
    int transactions = 0;
    int generation = 0;                           // answers of an earlier run are dropped
};

StoreState& S() {
    static StoreState s;
    return s;
}

StoreController g_controller;
StoreExtensionProvider g_extensions;

// The text follows from the two ids alone, so the file stores just the transaction id and the
// receipt is rebuilt from it.
std::string ReceiptOf(const std::string& productId, const std::string& transaction) {
    json r = {{"Store", Store::kStoreName}, {"TransactionID", transaction}, {"ProductId", productId},
              {"Payload", "fistline-store:" + productId + ":" + transaction}};
    return r.dump();
}

void Answer(std::string_view to, ServiceArgs args) {
    args.insert(args.begin(), {"to", std::string(to)});
    ServiceLog::Append("Store", "Answer", std::move(args));
}

// Runs `task` on a later frame unless a new run began or the listener went away.
void Later(float seconds, std::function<void(StoreListener&)> task) {
    // The generation is captured now and compared when the task runs. The listener is looked up
    // only then, so one registered in the meantime gets the answer.
    int gen = S().generation;
    ServiceClock::Post(seconds, [gen, task = std::move(task)] {
        if (gen != S().generation) return;
        if (StoreListener* l = S().listener) task(*l);
    });
}

// Accepts the game's id or the store's. The pointer leads into the product vector and goes stale
// once Initialize or Reset rebuilds it.
StoreProduct* Find(const std::string& id) {
    for (StoreProduct& p : S().products)
        if (p.definition.id == id || p.definition.storeSpecificId == id) return &p;
    return nullptr;
}

// Products hold copies of what the receipts map says, so this has to follow a change to the map;
// without an entry the three fields are cleared.
void ApplyReceipt(StoreProduct& p) {
    auto it = S().receipts.find(p.definition.id);
    p.hasReceipt = it != S().receipts.end();
    p.transactionID = p.hasReceipt ? it->second : "";
    p.receipt = p.hasReceipt ? ReceiptOf(p.definition.id, it->second) : "";
}

// The receipts are cleared because ReadReceipts may have taken in some entries before it met a
// damaged one. The rename keeps the next WriteReceipts from replacing the bad file.
void SetAside(const std::string& path, const std::string& why) {
    S().receipts.clear();
    std::error_code ec;
    std::filesystem::rename(path, path + ".damaged", ec);
    Log::Errorf("{}: {}; set aside as {}.damaged, the store starts with no receipts of this machine", path, why, path);
}

void ReadReceipts() {
    StoreState& s = S();
    s.receipts.clear();
    if (s.receiptsPath.empty()) return;
    std::error_code ec;
    // A missing file is an ordinary first start and is not reported as damage.
    if (!std::filesystem::exists(s.receiptsPath, ec)) return;
    std::ifstream in(s.receiptsPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    size_t offset = 0;
    // Nesting is checked before parsing, so text nested too deeply never reaches the parser.
    if (!in || !JsonNesting::Within(text.str(), JsonNesting::kMaxDepth, offset)) return SetAside(s.receiptsPath, "does not read");
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    json j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("receipts") || !j["receipts"].is_object())
        return SetAside(s.receiptsPath, "is not a receipts file");
    for (auto& [id, t] : j["receipts"].items()) {
        // One bad entry rejects the whole file instead of leaving a partial list of owned
        // products.
        if (!t.is_string() || t.get<std::string>().empty()) return SetAside(s.receiptsPath, "has a damaged receipt of " + id);
        s.receipts[id] = t.get<std::string>();
    }
    // The unconfirmed purchases and the counter are optional: if missing or of the wrong type they
    // are skipped and the receipts still count.
    if (j.contains("unconfirmed") && j["unconfirmed"].is_object())
        for (auto& [id, t] : j["unconfirmed"].items())
            if (t.is_string()) s.unconfirmed[id] = t.get<std::string>();
    if (j.contains("transactions") && j["transactions"].is_number_integer()) s.transactions = j["transactions"].get<int>();
}

void WriteReceipts() {
    StoreState& s = S();
    if (s.receiptsPath.empty()) return;
    json j = {{"receipts", s.receipts}, {"unconfirmed", s.unconfirmed}, {"transactions", s.transactions}};
    // The text goes to a second file that is then renamed over the real one, so the old receipts
    // are not truncated while the new ones are being written.
    const std::string tmp = s.receiptsPath + ".tmp";
    {
        // The enclosing block closes the stream before the rename; until then part of the text may
        // still be buffered.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << "\n";
        if (!out) {
            Log::Errorf("{}: cannot be written; the receipt is kept for this run only", tmp);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, s.receiptsPath, ec);
    if (ec) Log::Errorf("{}: cannot be replaced ({}); the receipt is kept for this run only", s.receiptsPath, ec.message());
}

// Hands a bought transaction to the listener. New purchases and those left unconfirmed by an
// earlier start both come through here, so a listener can see the same transaction more than once.
void Deliver(StoreListener& l, const std::string& id, const std::string& transaction) {
    StoreProduct* p = Find(id);
    // A purchase left from an earlier start whose product is not registered now keeps its
    // unconfirmed entry and waits for a start that registers it.
    if (!p) return;
    p->transactionID = transaction;
    if (p->receipt.empty()) p->receipt = ReceiptOf(id, transaction);
    Answer("ProcessPurchase", {{"product", id}, {"transaction", transaction}});
    StorePurchaseEvent e{*p};
    // Kept until the game says it is done with it: a purchase is never lost on the way.
    S().unconfirmed[id] = transaction;
    // Saved before the listener runs, so if the process ends inside ProcessPurchase the next start
    // can hand the purchase over again.
    WriteReceipts();
    // The erase finds nothing if the listener already called ConfirmPendingPurchase from inside
    // ProcessPurchase, which spares a second write.
    if (l.ProcessPurchase(e) == StoreProcessingResult::Complete && S().unconfirmed.erase(id)) WriteReceipts();
}

// The answer is scheduled, not called directly, so InitiatePurchase returns before the listener
// hears of the failure.
void Fail(const std::string& id, StorePurchaseFailure reason, float seconds = 0) {
    Later(seconds, [id, reason](StoreListener& l) {
        // Used for an id that is not registered, so the listener still receives a product naming
        // what was asked for.
        StoreProduct fallback;
        fallback.definition.id = fallback.definition.storeSpecificId = id;
        const StoreProduct* p = Find(id);
        Answer("OnPurchaseFailed", {{"product", id}, {"reason", StoreFailureName(reason)}});
        l.OnPurchaseFailed(p ? *p : fallback, reason);
    });
}

// The simulated player's answer to the confirmation, then the payment.
void Confirmed(const std::string& id, bool buy) {
    StoreState& s = S();
    // Drops an answer that does not belong to the purchase under way, such as a second call of the
    // same callback.
    if (s.purchasing != id) return;
    // Cleared before the outcome is judged, so a cancelled or declined purchase also frees the
    // store for the next one.
    s.purchasing.clear();
    if (!buy) return Fail(id, StorePurchaseFailure::UserCancelled);
    if (ServiceConfig::Current().store.outcome == "fail") return Fail(id, StorePurchaseFailure::PaymentDeclined);
    StoreProduct* p = Find(id);
    if (!p) return Fail(id, StorePurchaseFailure::ProductUnavailable);
    ++s.transactions;
    // After two earlier transactions, buying ads_remove_aos gives "T3-ads_remove_aos".
    p->transactionID = "T" + std::to_string(s.transactions) + "-" + id;
    // A non-consumable becomes owned: its receipt enters the map and the file and blocks a repeat
    // purchase. Other types get a receipt on the product alone and can be bought again.
    if (p->definition.type == StoreProductType::NonConsumable) {
        s.receipts[id] = p->transactionID;
        WriteReceipts();
        ApplyReceipt(*p);
    } else {
        p->receipt = ReceiptOf(id, p->transactionID);
    }
    const std::string transaction = p->transactionID;
    Later(0, [id, transaction](StoreListener& l) { Deliver(l, id, transaction); });
}

void AnswerStart() {
    const StoreSettings& cfg = ServiceConfig::Current().store;
    if (cfg.init == "never") return;
    Later(cfg.initSeconds, [](StoreListener& l) {
        StoreState& s = S();
        // Cleared ahead of the failure answers, so the game can call Initialize again after one.
        s.starting = false;
        const StoreSettings& c = ServiceConfig::Current().store;
        if (!Store::IsPurchasingEnabled() || c.init == "fail") {
            Answer("OnInitializeFailed", {{"reason", "PurchasingUnavailable"}});
            l.OnInitializeFailed(StoreInitializationFailure::PurchasingUnavailable);
            return;
        }
        if (s.products.empty()) {
            Answer("OnInitializeFailed", {{"reason", "NoProductsAvailable"}});
            l.OnInitializeFailed(StoreInitializationFailure::NoProductsAvailable);
            return;
        }
        // Set before the callback so the listener can buy from inside OnInitialized; otherwise
        // InitiatePurchase would answer PurchasingUnavailable.
        s.initialized = true;
        Answer("OnInitialized", {{"products", static_cast<int>(s.products.size())}});
        l.OnInitialized(g_controller, g_extensions);
        // Purchases bought but never confirmed are handed over again.
        auto unconfirmed = s.unconfirmed;
        // Walks a copy because Deliver adds to and erases from the map. The listener is looked up
        // for each entry, since a callback may remove it.
        for (const auto& [id, transaction] : unconfirmed)
            if (S().listener) Deliver(*S().listener, id, transaction);
    });
}

} // namespace

// ---- the controller ----------------------------------------------------------------------

const std::vector<StoreProduct>& StoreController::all() const { return S().products; }

const StoreProduct* StoreController::WithID(const std::string& id) const {
    ServiceLog::Append("Store", "WithID", {{"id", id}});
    return Find(id);
}

void StoreController::InitiatePurchase(const std::string& productId) {
    ServiceLog::Append("Store", "InitiatePurchase", {{"product", productId}});
    StoreState& s = S();
    // The first check that applies names the reason, so a purchase under way is reported even when
    // the requested product is unknown.
    if (!s.initialized) return Fail(productId, StorePurchaseFailure::PurchasingUnavailable);
    if (!s.purchasing.empty()) return Fail(productId, StorePurchaseFailure::ExistingPurchasePending);
    StoreProduct* p = Find(productId);
    if (!p || !p->availableToPurchase) return Fail(productId, StorePurchaseFailure::ProductUnavailable);
    if (p->definition.type == StoreProductType::NonConsumable && p->hasReceipt)
        return Fail(productId, StorePurchaseFailure::DuplicateTransaction);
    // The caller may have passed the store's id; from here on the game's id is used, because
    // receipts and unconfirmed purchases are keyed by it.
    const std::string id = p->definition.id;
    // Set before the presenter is called, since Confirmed would ignore an answer given at once if
    // no purchase were recorded.
    s.purchasing = id;
    const StoreSettings& cfg = ServiceConfig::Current().store;
    // The presenter's callback does not pass through Later, so it needs its own check against an
    // earlier run.
    int gen = s.generation;
    Services::Presenter().ShowPurchase(p->metadata.localizedTitle, p->metadata.localizedPriceString, cfg.purchaseSeconds,
                                       cfg.outcome != "cancel", [gen, id](bool buy) {
                                           if (gen == S().generation) Confirmed(id, buy);
                                       });
}

void StoreController::ConfirmPendingPurchase(const StoreProduct& product) {
    ServiceLog::Append("Store", "ConfirmPendingPurchase", {{"product", product.definition.id}});
    // The file is written only if an entry was removed; confirming the same purchase again changes
    // nothing.
    if (S().unconfirmed.erase(product.definition.id)) WriteReceipts();
}

// ---- the service ---------------------------------------------------------------------------

void Store::Initialize(StoreListener* listener, const std::vector<StoreProductDefinition>& products) {
    std::string ids;
    for (const auto& d : products) ids += (ids.empty() ? "" : ",") + d.id;
    ServiceLog::Append("Store", "Initialize", {{"products", ids}});
    StoreState& s = S();
    s.listener = listener;
    // A started service keeps its product list and ignores the one passed now. Unconfirmed
    // purchases are not handed over again on this path.
    if (s.initialized) {
        Later(0, [](StoreListener& l) {
            Answer("OnInitialized", {{"products", static_cast<int>(S().products.size())}});
            l.OnInitialized(g_controller, g_extensions);
        });
        return;
    }
    // The answer already scheduled will reach the new listener.
    if (s.starting) return;
    s.starting = true;
    const StoreSettings& cfg = ServiceConfig::Current().store;
    s.products.clear();
    for (const auto& d : products) {
        StoreProduct p;
        p.definition = d;
        if (p.definition.storeSpecificId.empty()) p.definition.storeSpecificId = d.id;
        auto price = cfg.prices.find(d.id);
        // A product without a configured price can still be bought but shows an empty price text.
        p.metadata.localizedPriceString = price != cfg.prices.end() ? price->second : "";
        p.metadata.localizedTitle = d.id;
        p.metadata.isoCurrencyCode = "CNY";
        p.availableToPurchase = std::find(cfg.unavailable.begin(), cfg.unavailable.end(), d.id) == cfg.unavailable.end();
        ApplyReceipt(p);
        s.products.push_back(std::move(p));
    }
    AnswerStart();
}

void Store::RemoveListener(StoreListener* listener) {
    // The comparison keeps the late clean-up of an old listener from removing the one that
    // replaced it.
    if (S().listener == listener) S().listener = nullptr;
}

StoreController& Store::Controller() { return g_controller; }

bool Store::IsPurchasingEnabled() {
    return ServiceConfig::Current().store.SellsOn(ServiceConfig::Current().channel);
}

bool Store::IsInitialized() { return S().initialized; }

std::vector<std::string> Store::OwnedProducts() {
    std::vector<std::string> out;
    for (auto& [id, t] : S().receipts) out.push_back(id);
    return out;
}

// Unconfirmed purchases and the transaction counter stay, so pending purchases still come back and
// numbers are not reused.
void Store::ForgetReceipts() {
    S().receipts.clear();
    WriteReceipts();
    for (StoreProduct& p : S().products) ApplyReceipt(p);
}

void Store::Reset(const std::string& dataDir) {
    StoreState& s = S();
    // Taken before the state is wiped: a new StoreState starts at 0, and a repeated number would
    // let old callbacks run.
    int gen = s.generation + 1;
    StoreListener* keep = nullptr; // a new run registers its own listener
    s = StoreState{};
    s.generation = gen;
    s.listener = keep;
    s.receiptsPath = dataDir.empty() ? "" : dataDir + "/" + kReceiptsFile;
    // Read before the configured products are added, so a receipt from the file keeps its own
    // transaction id.
    ReadReceipts();
    // What the configuration says the account owns was bought elsewhere: its receipt is here.
    bool added = false;
    for (const std::string& id : ServiceConfig::Current().store.owned)
        if (!s.receipts.count(id)) {
            s.receipts[id] = "T0-" + id;
            added = true;
        }
    if (added) WriteReceipts();
}
