#pragma once
// The game-analytics service (stand-in): started once, then design events by id. Events
// sent before Start are still logged but marked as such (the real service drops them).
#include <string>

class GameAnalytics {
public:
    static void Start();
    static bool IsStarted();
    static void DesignEvent(const std::string& eventId);
    static int designEventCount();
    static void Reset();
};
