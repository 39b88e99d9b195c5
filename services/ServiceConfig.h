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

    // Reads `path`; when it is missing, writes the defaults there first. Problems are logged
    // (and appended to `problems` when given).
    static ServiceConfig LoadFile(const std::string& path, std::vector<std::string>* problems = nullptr);
    // The defaults as the file holds them.
    static std::string DefaultFileText();
    // Puts the command line on top.
    void Apply(const ServiceOptions& options, std::vector<std::string>* problems = nullptr);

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
