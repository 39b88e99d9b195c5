// The store's purchase service stand-in: start-up answers, prices, purchases that are bought,
// cancelled or declined, receipts that survive a new run (and a damaged receipts file), the
// --store options and the "store" part of services.json, and what it writes to the log.
#include "ServiceFixture.h"

#include "services/ServiceConfig.h"
#include "services/Store.h"

using namespace service_test;

namespace {

// Records every answer of the service.
struct Listener : StoreListener {
    // Borrowed from the service, and null until OnInitialized has run. Start replaces the whole
    // listener, so the pointer is empty again until the new run answers.
    StoreController* controller = nullptr;
    std::vector<std::string> answers; // "init", "init-failed:Reason", "bought:id", "failed:id:Reason"
    // Returned from ProcessPurchase. Complete finishes a purchase at once, while Pending leaves it
    // open to be handed over again.
    StoreProcessingResult reply = StoreProcessingResult::Complete;
    // Copies taken at the moment of the answer, so the receipt and transaction of a consumed
    // product can still be read afterwards.
    std::vector<StoreProduct> bought;

    void OnInitialized(StoreController& c, StoreExtensionProvider&) override {
        controller = &c;
        answers.push_back("init");
    }
    void OnInitializeFailed(StoreInitializationFailure r) override {
        answers.push_back(std::string("init-failed:") + StoreFailureName(r));
    }
    StoreProcessingResult ProcessPurchase(const StorePurchaseEvent& e) override {
        answers.push_back("bought:" + e.purchasedProduct.definition.id);
        bought.push_back(e.purchasedProduct);
        return reply;
    }
    void OnPurchaseFailed(const StoreProduct& p, StorePurchaseFailure r) override {
        answers.push_back("failed:" + p.definition.id + ":" + StoreFailureName(r));
    }
};

// Two products that are kept and one that is consumed, so tests can compare how receipts are
// treated.
const std::vector<StoreProductDefinition> kProducts = {{"ads_remove_aos", "", StoreProductType::NonConsumable},
                                                       {"all_bundle_aos", "", StoreProductType::NonConsumable},
                                                       {"test_item_aos", "", StoreProductType::Consumable}};

// Gives each test one listener and a Start that stands for launching the game. Calling Start twice
// in a test acts as a second run, since the data folder stays the same and only what was saved
// there carries over.
class StoreTest : public ServiceFixture {
protected:
    void TearDown() override {
        // The listener is a member and dies with the test, so the store has to let go of it before
        // the base class configures the services again.
        Store::RemoveListener(&listener);
        ServiceFixture::TearDown();
    }
    // Zero seconds for both the start and the confirmation let the answers arrive within a few
    // frames.
    void Start(std::vector<std::string> store = {"on", "initSeconds=0", "seconds=0"}) {
        ServiceOptions o;
        o.store = std::move(store);
        Configure(o);
        // Clears the recorded answers and puts reply back to Complete. The object keeps its
        // address, so the pointer given to Initialize stays valid.
        listener = Listener{};
        Store::Initialize(&listener, kProducts);
        Frames(3);
    }
    // Gives an empty string when nothing has been answered, so a comparison fails cleanly instead
    // of reading from an empty list.
    std::string Last() const { return listener.answers.empty() ? "" : listener.answers.back(); }
    Listener listener;
};

TEST_F(StoreTest, StartsWithThePricesAndNoReceipts) {
    // Sets the price of one product only; all_bundle_aos must keep its default of ¥30.00.
    Start({"on", "initSeconds=0", "price.ads_remove_aos=¥6.00"});
    ASSERT_EQ(listener.answers, std::vector<std::string>{"init"});
    ASSERT_EQ(listener.controller->all().size(), 3u);
    EXPECT_EQ(listener.controller->WithID("ads_remove_aos")->metadata.localizedPriceString, "¥6.00");
    EXPECT_EQ(listener.controller->WithID("all_bundle_aos")->metadata.localizedPriceString, "¥30.00");
    for (const StoreProduct& p : listener.controller->all()) EXPECT_FALSE(p.hasReceipt) << p.definition.id;
    // An unknown id gives null, so a caller has to check before using the result.
    EXPECT_EQ(listener.controller->WithID("no_such_product"), nullptr);
    EXPECT_TRUE(ServiceLog::Contains("Store", "Initialize"));
}

// Start-up answers by the configuration: an install that does not sell, a failing start, one
// that never answers, and a channel that sells although the switch is off.
TEST_F(StoreTest, StartUpFollowsTheConfiguration) {
    struct Case {
        std::vector<std::string> store;
        std::string channel;
        std::vector<std::string> answers;
    };
    // The third row expects no answer at all, which is different from a failure. The last row
    // leaves out "on" and still starts, because the channel "global" sells by itself.
    const Case cases[] = {
        {{"initSeconds=0"}, "common", {"init-failed:PurchasingUnavailable"}},
        {{"on", "init=fail", "initSeconds=0"}, "common", {"init-failed:PurchasingUnavailable"}},
        {{"on", "init=never", "initSeconds=0"}, "common", {}},
        {{"initSeconds=0"}, "global", {"init"}},
    };
    for (const Case& c : cases) {
        // Adds the row to any failure message, since the rows share the same checks.
        SCOPED_TRACE(c.store.front() + " on " + c.channel);
        ServiceOptions o;
        o.store = c.store;
        o.channel = c.channel;
        Configure(o);
        listener = Listener{};
        Store::Initialize(&listener, kProducts);
        Frames(10);
        EXPECT_EQ(listener.answers, c.answers);
        // Only a start that answered "init" counts as initialized; the failed and the silent one
        // do not.
        EXPECT_EQ(Store::IsInitialized(), c.answers == std::vector<std::string>{"init"});
    }
}

TEST_F(StoreTest, PurchasesEndBoughtCancelledOrDeclinedAfterTheConfirmation) {
    struct Case {
        const char* outcome;
        std::string answer;
        bool receipt;
    };
    const Case cases[] = {{"success", "bought:ads_remove_aos", true},
                          {"cancel", "failed:ads_remove_aos:UserCancelled", false},
                          {"fail", "failed:ads_remove_aos:PaymentDeclined", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        // The bare word of the row, such as "cancel", is a store item by itself and sets how the
        // purchase ends.
        Start({"on", "initSeconds=0", "seconds=0.5", c.outcome});
        listener.controller->InitiatePurchase("ads_remove_aos");
        // 20 frames are about 0.33 seconds, before the half second is over; 30 more make about
        // 0.83, well past it.
        Frames(20);
        EXPECT_EQ(Last(), "init") << "nothing before the confirmation's half second";
        Frames(30);
        EXPECT_EQ(Last(), c.answer);
        EXPECT_EQ(listener.controller->WithID("ads_remove_aos")->hasReceipt, c.receipt);
        EXPECT_EQ(Store::OwnedProducts().size(), c.receipt ? 1u : 0u);
        // The rows share one data folder. Without this, the receipt from the "success" row would
        // still be there in the "cancel" row and break its checks.
        Store::ForgetReceipts();
    }
}

TEST_F(StoreTest, ABoughtProductCarriesAReceiptNamingItAndOnlyNonConsumablesKeepIt) {
    Start();
    listener.controller->InitiatePurchase("test_item_aos");
    // Lets the first purchase finish before the second begins, because a purchase started while
    // another is open is refused.
    Frames(5);
    listener.controller->InitiatePurchase("all_bundle_aos");
    Frames(5);
    ASSERT_EQ(listener.bought.size(), 2u);
    // The receipt is searched as plain text, so it must be written without spaces around the
    // colon.
    EXPECT_NE(listener.bought[0].receipt.find("\"ProductId\":\"test_item_aos\""), std::string::npos);
    EXPECT_NE(listener.bought[1].receipt.find("\"Store\":\"FistlineStore\""), std::string::npos);
    EXPECT_NE(listener.bought[0].transactionID, listener.bought[1].transactionID);
    // The purchase event carried a receipt, but the product in the controller has none once the
    // consumable is used up.
    EXPECT_FALSE(listener.controller->WithID("test_item_aos")->hasReceipt) << "consumed";
    EXPECT_TRUE(listener.controller->WithID("all_bundle_aos")->hasReceipt);

    // Owned: buying it again is refused, and a new run of the services finds the receipt.
    listener.controller->InitiatePurchase("all_bundle_aos");
    Frames(3);
    EXPECT_EQ(Last(), "failed:all_bundle_aos:DuplicateTransaction");
    // The listener and the services start over here, so the receipt can only come from the data
    // folder.
    Start();
    EXPECT_TRUE(listener.controller->WithID("all_bundle_aos")->hasReceipt);
    EXPECT_FALSE(listener.controller->WithID("ads_remove_aos")->hasReceipt);
}

TEST_F(StoreTest, RefusedPurchasesSayWhy) {
    // The half second keeps the first purchase open long enough for a second one to run into it.
    Start({"on", "initSeconds=0", "seconds=0.5", "unavailable=test_item_aos"});
    listener.controller->InitiatePurchase("test_item_aos");
    Frames(2);
    EXPECT_EQ(Last(), "failed:test_item_aos:ProductUnavailable");
    listener.controller->InitiatePurchase("ads_remove_aos");
    // Started on the same frame as the purchase above, which is still waiting for its
    // confirmation. Only this second one is refused.
    listener.controller->InitiatePurchase("all_bundle_aos");
    Frames(2);
    EXPECT_EQ(Last(), "failed:all_bundle_aos:ExistingPurchasePending");
    // Together with the two frames before, this makes 42 frames or 0.7 seconds, past the half
    // second of the first purchase.
    Frames(40);
    EXPECT_EQ(Last(), "bought:ads_remove_aos") << "the first purchase goes on";
    listener.controller->InitiatePurchase("no_such_product");
    Frames(2);
    // An id the store does not know gets the same reason as a product marked unavailable.
    EXPECT_EQ(Last(), "failed:no_such_product:ProductUnavailable");
}

TEST_F(StoreTest, APurchaseLeftPendingIsHandedOverAgainUntilConfirmed) {
    Start();
    // Set after Start, because Start replaces the listener and its reply with it.
    listener.reply = StoreProcessingResult::Pending;
    listener.controller->InitiatePurchase("test_item_aos");
    Frames(5);
    ASSERT_EQ(Last(), "bought:test_item_aos");
    // Copied out, since the next Start empties the list it comes from.
    const std::string transaction = listener.bought.back().transactionID;
    // The game was stopped before it was done with the purchase: the next start hands it over.
    Start();
    // The open purchase comes after "init", so the game has its controller before it is handed
    // anything.
    EXPECT_EQ(listener.answers, (std::vector<std::string>{"init", "bought:test_item_aos"}));
    EXPECT_EQ(listener.bought.back().transactionID, transaction) << "the same purchase, not a new one";
    listener.controller->ConfirmPendingPurchase(*listener.controller->WithID("test_item_aos"));
    // A third start shows that nothing is left to hand over once the purchase is finished.
    Start();
    EXPECT_EQ(listener.answers, std::vector<std::string>{"init"});
}

TEST_F(StoreTest, TheAccountsProductsAndADamagedReceiptsFile) {
    Start({"on", "initSeconds=0", "owned=all_bundle_aos"});
    EXPECT_TRUE(listener.controller->WithID("all_bundle_aos")->hasReceipt);
    // No purchase was made in this test, so the file comes from the owned product alone.
    ASSERT_TRUE(fs::exists(dir / Store::kReceiptsFile));

    {
        // The inner block closes the stream, so the damaged text is on disk before Start reads it.
        std::ofstream out(dir / Store::kReceiptsFile, std::ios::binary | std::ios::trunc);
        // Two braces are opened and only one is closed, so this is not valid JSON, and 7 would not
        // be a receipt either.
        out << "{\"receipts\": {\"ads_remove_aos\": 7}";
    }
    Start();
    // Nothing is taken from a damaged file, not even the product named in it.
    EXPECT_FALSE(listener.controller->WithID("ads_remove_aos")->hasReceipt);
    EXPECT_TRUE(fs::exists(dir / (std::string(Store::kReceiptsFile) + ".damaged"))) << "set aside, not written over";
    EXPECT_TRUE(Logged("set aside"));
}

TEST_F(StoreTest, AnswersOfAnEarlierRunAreDropped) {
    Start({"on", "initSeconds=0", "seconds=1"});
    listener.controller->InitiatePurchase("ads_remove_aos");
    // Two frames leave the one-second purchase open when the services are configured again.
    Frames(2);
    ServiceOptions o;
    o.store = {"on"};
    Configure(o);
    // 90 frames are 1.5 seconds, longer than the purchase needed. The last answer is still "init",
    // so the old purchase did not report into the new run.
    Frames(90);
    EXPECT_EQ(Last(), "init");
}

// The --store items and the "store" object of services.json.
TEST_F(StoreTest, OptionsAndTheServicesFile) {
    struct Item {
        const char* text;
        bool ok;
    };
    // Items are either bare words or NAME=VALUE. The refused ones cover an unknown word, an
    // unknown name, a value outside its choices, a negative time and a time that is not a number.
    const Item items[] = {{"on", true},           {"off", true},          {"cancel", true},     {"outcome=fail", true},
                          {"init=never", true},   {"seconds=2.5", true},  {"price.x=¥1", true}, {"owned=x", true},
                          {"sometimes", false},   {"outcome=maybe", false}, {"seconds=-1", false},
                          {"init=later", false},  {"colour=red", false},  {"seconds=abc", false}};
    for (const Item& i : items) {
        // Fresh settings for each item, so an accepted one cannot influence the next.
        StoreSettings st;
        std::string why;
        EXPECT_EQ(ServiceConfig::ApplyStoreOption(i.text, st, why), i.ok) << i.text;
        // The reason must be filled exactly when the item is refused, since it is what the user
        // gets to read.
        EXPECT_EQ(why.empty(), i.ok) << i.text;
    }

    // Mixes good fields with a wrong "init" and an unknown key, to show that the good ones are
    // still taken.
    WriteConfig(R"({"store": {"enabled": true, "outcome": "cancel", "prices": {"ads_remove_aos": "$0.99"},
                              "owned": ["ads_remove_aos"], "init": "sometimes", "colour": 1}})");
    Configure();
    const StoreSettings& s = ServiceConfig::Current().store;
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.outcome, "cancel");
    EXPECT_EQ(s.prices.at("ads_remove_aos"), "$0.99");
    EXPECT_EQ(s.prices.at("all_bundle_aos"), "¥30.00") << "the other prices keep their defaults";
    // The refused "sometimes" leaves the default "ok".
    EXPECT_EQ(s.init, "ok");
    EXPECT_TRUE(Logged("\"store.init\" must be"));
    EXPECT_TRUE(Logged("unknown key \"store.colour\""));
    EXPECT_TRUE(Store::IsPurchasingEnabled());
    // A product listed as owned in the file counts as owned without Initialize having been called
    // in this test.
    EXPECT_EQ(Store::OwnedProducts(), std::vector<std::string>{"ads_remove_aos"});

    ServiceOptions o;
    // The file from above is still in the folder with selling on and the outcome "cancel", so both
    // values have to be overridden here.
    o.store = {"off", "success"};
    Configure(o);
    EXPECT_FALSE(Store::IsPurchasingEnabled()) << "the command line wins";
    EXPECT_EQ(ServiceConfig::Current().store.outcome, "success");
}

} // namespace
