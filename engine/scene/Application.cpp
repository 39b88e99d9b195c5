/*
 * Defines Application's static state and OpenURL, which checks an address, logs and records it,
 * then hands it to the platform's handler.
 */
#include "engine/scene/Application.h"

#include "engine/scene/Log.h"

bool Application::quitRequested_ = false;
std::string Application::fatalError_;
int Application::targetFrameRate = 60;
int Application::sleepTimeout = 0;
std::string Application::persistentDataPath;
std::string Application::dataPath;
bool Application::headless = false;
Application::NetworkReachability Application::internetReachability = Application::NetworkReachability::ReachableViaLocalAreaNetwork;
std::string Application::lastOpenedURL_;
std::function<void(const std::string&)> Application::openURLHandler;

namespace {
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
} // namespace

bool Application::OpenURL(const std::string& url) {
    bool allowed = StartsWith(url, "https://") || StartsWith(url, "http://") || StartsWith(url, "market://");
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
    // refused as below 0x21.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f) allowed = false; // no spaces or control characters
    if (!allowed) {
        Log::Warning("Application OpenURL refused (not an http, https or market address): " + url);
        return false;
    }
    Log::Info("Application OpenURL " + url);
    lastOpenedURL_ = url;
    // True means accepted, not opened: headless runs and an empty handler still return it.
    if (!headless && openURLHandler) openURLHandler(url);
    return true;
}
