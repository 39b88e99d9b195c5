/*
 * Works out the kit's start-up flag from elapsed real time, writes analytics events to the service
 * log and copies remote values from the configuration into the game's fields. It stores no state
 * of its own: the flag is computed on each call from the configured delay and
 * Services::ConfiguredAt.
 */
#include "services/MarloKit.h"

#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "services/ServiceConfig.h"
#include "services/ServiceLog.h"
#include "services/Services.h"

namespace {
ServiceArgs ArgsOf(const MarloKit::Params& params) {
    ServiceArgs a;
    for (auto& [k, v] : params) a.emplace_back(k, v);
    return a;
}
} // namespace

bool MarloKit::IsInitialized() {
    ServiceLog::Append("MarloKit", "IsInitialized");
    return InitializedNow();
}

bool MarloKit::InitializedNow() {
    float delay = ServiceConfig::Current().kitInitDelay;
    if (delay < 0) return false;
    // The small margin absorbs rounding in the subtraction: with a delay of 0.5, an elapsed
    // 0.4999999999 already counts as reached.
    return Time::RealtimeSinceStartupDouble() - Services::ConfiguredAt() + 1e-9 >= delay;
}

void MarloKit::LogEvent(const std::string& name, const Params& params) {
    ServiceArgs a{{"name", name}};
    for (auto& p : ArgsOf(params)) a.push_back(p);
    ServiceLog::Append("MarloKit", "LogEvent", std::move(a));
}

void MarloKit::LogInterstitialEnded(const Params& params) {
    ServiceLog::Append("MarloKit", "LogInterstitialEnded", ArgsOf(params));
}

void MarloKit::LogRewardedVideoEnded(const Params& params) {
    ServiceLog::Append("MarloKit", "LogRewardedVideoEnded", ArgsOf(params));
}

int MarloKit::ReadRemoteConfig(const std::map<std::string, int*>& fields) {
    ServiceArgs a;
    // Logs the values held before any overwrite; a null pointer is logged as 0.
    for (auto& [name, ptr] : fields) a.emplace_back(name, ptr ? *ptr : 0);
    ServiceLog::Append("MarloKit", "ReadRemoteConfig", std::move(a));
    int n = 0;
    auto& remote = ServiceConfig::Current().remote;
    for (auto& [name, ptr] : fields) {
        auto it = remote.find(name);
        // A null pointer is skipped and not counted, even when a remote value exists.
        if (it == remote.end() || !ptr) continue;
        *ptr = it->second;
        ++n;
    }
    return n;
}

void MarloKit::ReadRemoteConfig(const std::function<void(const std::string& name, int value)>& each) {
    ServiceLog::Append("MarloKit", "ReadRemoteConfig");
    if (!each) return;
    // The configuration's own map is walked, so the callback must not add or remove remote values.
    for (auto& [name, value] : ServiceConfig::Current().remote) each(name, value);
}

void MarloKit::DebugLog(Level level, std::string_view text) {
    std::string line = "[MarloKit] " + std::string(text);
    switch (level) {
    case Level::Verbose:
    case Level::Info: Log::Info(line); break;
    case Level::Error: Log::Error(line); break;
    }
}
