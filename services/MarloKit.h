#pragma once
// The publisher kit (stand-in): its start-up flag, event analytics with the two predefined
// ad events, remote configuration, and a levelled debug log. The ad mediation it wraps is
// MarloAds.
//
// The kit comes up a configured delay of real time after Services::Configure (0.5 s by
// default; a negative delay: never).
#include <functional>
#include <map>
#include <string>
#include <string_view>

class MarloKit {
public:
    using Params = std::map<std::string, std::string>;

    static bool IsInitialized();
    // The same flag, read without a service-log line (the stand-ins and tests poll it).
    static bool InitializedNow();

    static void LogEvent(const std::string& name, const Params& params = {});
    // The predefined ad events.
    static void LogInterstitialEnded(const Params& params);
    static void LogRewardedVideoEnded(const Params& params);

    // Remote configuration read into a record: every named field for which the publisher
    // has a remote value is overwritten; the others keep what they hold. Returns how many
    // were overwritten.
    static int ReadRemoteConfig(const std::map<std::string, int*>& fields);
    // The same, one call per remote value.
    static void ReadRemoteConfig(const std::function<void(const std::string& name, int value)>& each);

    // The kit's debug log; lines go to the engine log marked as the kit's.
    enum class Level { Verbose, Info, Error };
    static void DebugLog(Level level, std::string_view text);
    static void LogVerbose(std::string_view text) { DebugLog(Level::Verbose, text); }
    static void LogInfo(std::string_view text) { DebugLog(Level::Info, text); }
    static void LogError(std::string_view text) { DebugLog(Level::Error, text); }
};
