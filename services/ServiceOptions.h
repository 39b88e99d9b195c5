#pragma once
// Settings of the outside-service stand-ins, from the command line (and the services file
// of the data folder, which the services read themselves).
#include <string>
#include <vector>

struct ServiceOptions {
    std::string channel;                    // empty: the file's or "common" (the test channel)
    std::vector<std::string> adsUnready;    // placements with no ad loaded
    std::vector<std::string> switches;      // "vlogo=0"
    std::vector<std::string> remote;        // "RvTest_Case=2"
    std::string interstitialLevelRule;      // when an interstitial may open for a level
    std::string lang;                       // "zh" or "en"; empty: the system language
    std::string dataDir;
};
