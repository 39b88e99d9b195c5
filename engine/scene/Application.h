#pragma once
// Process-wide facts and requests: quitting, frame rate, screen, data folder.
#include <functional>
#include <string>

class Application {
public:
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

    // A fault the game cannot go on from (its shipped data is damaged). The caller logs the
    // details; the first reason is kept, the game shows it to the player, and a headless run
    // ends with a failure status. Cleared only between in-process runs (tests).
    static void ReportFatalError(const std::string& reason) {
        if (fatalError_.empty()) fatalError_ = reason.empty() ? "fatal error" : reason;
    }
    static bool hasFatalError() { return !fatalError_.empty(); }
    static const std::string& fatalError() { return fatalError_; }
    static void ResetFatalError() { fatalError_.clear(); }

    static int targetFrameRate;
    // The screen never dims while the game runs (phones); kept for the game's own request.
    static int sleepTimeout;
    static constexpr int NeverSleep = -1;

    // Where the player's files live (settings store, log, service logs).
    static std::string persistentDataPath;
    // Folder of the shipped data files (tables, scene, prefabs, pictures).
    static std::string dataPath;

    // A platform back key handler may ask whether the app runs headless.
    static bool headless;

    // Opens an address with the system's browser or store. Only http, https and market
    // addresses are passed on (anything else is refused and logged), so a value from the
    // scene or the network cannot start something else. Every request is logged; headless
    // runs open nothing. False when refused.
    static bool OpenURL(const std::string& url);
    // The last address passed on by OpenURL (tests and tools read it).
    static const std::string& lastOpenedURL() { return lastOpenedURL_; }
    // Set by the platform layer (the window build); empty: nothing is opened.
    static std::function<void(const std::string&)> openURLHandler;

    enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
    static NetworkReachability internetReachability;

private:
    static bool quitRequested_;
    static std::string lastOpenedURL_;
    static std::string fatalError_;
};
