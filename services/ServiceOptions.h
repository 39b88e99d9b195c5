#pragma once
// Settings of the outside-service stand-ins given on the command line. Services::Configure
// merges them over the services file of the data folder ("services.json"); whatever is set
// here wins. Empty or unset members leave the file's value.
#include <optional>
#include <string>
#include <vector>

struct ServiceOptions {
    std::string channel;                    // empty: the file's, else "common" (a test channel)
    std::vector<std::string> adsUnready;    // placements with no ad loaded
    std::vector<std::string> switches;      // remote switches "vlogo=0"
    std::vector<std::string> remote;        // publisher kit remote values "RvTest_Case=2"
    std::string interstitialLevelRule;      // levels at which interstitials may open: "3-", "2-9", "1,4,7-"
    std::string lang;                       // "zh" or "en"; empty: the file's, else "zh"
    std::vector<std::string> store;         // the store's behaviour: "on", "cancel", "init=fail" (--store)
    std::string dataDir;                    // empty: Application::persistentDataPath

    // Not on the command line (tools and tests set them).
    std::vector<std::string> videoClosedEarly;   // placements whose video the simulated viewer closes early
    std::optional<bool> supportsExitPage;         // the SDK has its own exit page
    std::optional<float> adSeconds;               // countdown of a simulated full-screen ad (0 allowed)
    std::optional<float> kitInitDelay;            // real seconds until the publisher kit is initialised (< 0: never)
    std::string presenter;                        // "screen" or "countdown"; empty: the file's, else "screen"
};
