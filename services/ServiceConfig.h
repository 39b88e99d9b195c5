#pragma once
// How the outside-service stand-ins behave in this run: which channel the app was installed
// from, which placements have no ad, the publisher's switches and values, how the simulated
// viewer answers a video, how long the kits take to come up.
//
// One JSON file in the data folder, "services.json", written with the defaults when it is
// missing, then the command line on top (the command line wins). A file that cannot be
// read or parsed is logged with its path and the problem and the defaults are used; a field
// of the wrong kind or an unknown key is logged and skipped, the other fields still count.
// The file is never rewritten once it exists: it is the tester's.
#include "services/ServiceOptions.h"

#include <map>
#include <string>
#include <vector>

// The store's purchase service (Store.h).
struct StoreSettings {
    // Whether this install sells: on everywhere when switched on, else only on the channels
    // listed (this edition sells nowhere else).
    bool enabled = false;
    std::vector<std::string> channels{"global"};
    std::string init = "ok";           // "ok", "fail" (purchasing unavailable) or "never" (no answer)
    float initSeconds = 0.5f;          // real seconds until the service answers its start-up
    // What the simulated player does with a purchase's confirmation: "success" buys,
    // "cancel" cancels, "fail" buys but the payment is declined.
    std::string outcome = "success";
    float purchaseSeconds = 1.0f;      // real seconds the confirmation stays up
    std::map<std::string, std::string> prices{
        {"ads_remove_aos", "¥12.00"}, {"all_bundle_aos", "¥30.00"}, {"test_item_aos", "¥1.00"}};
    std::vector<std::string> unavailable; // listed but not for sale
    std::vector<std::string> owned;       // the account owns these (receipts) from the start

    // This install sells on `channel`.
    bool SellsOn(const std::string& channel) const;
    static bool ValidOutcome(const std::string& o) { return o == "success" || o == "cancel" || o == "fail"; }
    static bool ValidInit(const std::string& i) { return i == "ok" || i == "fail" || i == "never"; }
};

struct ServiceConfig {
    std::string channel = "common";
    std::vector<std::string> adsUnready;
    std::map<std::string, std::string> switches{{"vlogo", "1"}};
    std::map<std::string, std::string> configValues{{"Email", "feedback@fistline.example"}};
    std::map<std::string, int> remote{{"RvTest_Case", 1}, {"RvStepTest_Case", 1}};
    // Levels at which an interstitial placement may open: a rule for every placement ("*")
    // and optional rules per placement. Rule text: "" or "*" any level, "N" exactly N,
    // "N-" N and above, "A-B" a range, several joined by commas.
    std::map<std::string, std::string> interstitialLevels{{"*", "*"}};
    bool supportsExitPage = false;
    std::vector<std::string> videoClosedEarly;
    float adSeconds = 3.0f;
    // Who shows the ads: "screen" draws them over the game (UiAdPresenter: the app, in a
    // window and headless, so screenshots show them), "countdown" shows nothing and answers
    // after the countdown (CountdownAdPresenter: the tests, unless one asks for the screen).
    std::string presenter = "screen";
    std::string lang = "zh";
    float kitInitDelay = 0.5f;          // real seconds; < 0: the kit never comes up
    float splashSeconds = 1.0f;         // real seconds until the splash ad reports that it closed
    // Ad mediation behind the publisher kit.
    float mediationLoadSeconds = 0.5f;  // real seconds a load takes
    int interstitialLoadFailures = 0;   // the first N interstitial loads fail
    int rewardedLoadFailures = 0;       // the first N rewarded loads fail
    StoreSettings store;

    // Reads `path`; when it is missing, writes the defaults there first. Problems are logged
    // (and appended to `problems` when given).
    static ServiceConfig LoadFile(const std::string& path, std::vector<std::string>* problems = nullptr);
    // The defaults as the file holds them.
    static std::string DefaultFileText();
    // Puts the command line on top.
    void Apply(const ServiceOptions& options, std::vector<std::string>* problems = nullptr);
    // One item of --store ("on", "cancel", "init=fail", "price.ads_remove_aos=¥6.00", ...)
    // applied to `store`; false with `why` when it is not one.
    static bool ApplyStoreOption(const std::string& item, StoreSettings& store, std::string& why);

    static bool ValidPresenter(const std::string& kind);
    bool IsUnready(const std::string& placement) const;
    bool ClosesEarly(const std::string& placement) const;
    // Whether an interstitial placement may open at `level`.
    bool MayOpenAtLevel(const std::string& placement, int level) const;
    // True when the rule text is well formed.
    static bool ValidLevelRule(const std::string& rule);
    static bool LevelMatches(const std::string& rule, int level);

    // The configuration in force (Services::Configure sets it).
    static ServiceConfig& Current();
};
