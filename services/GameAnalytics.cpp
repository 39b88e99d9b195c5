/*
 * Logs each design event whether or not Start has run, but counts only those sent after it, until
 * Reset clears both values.
 */
#include "services/GameAnalytics.h"

#include "services/ServiceLog.h"

#include <atomic>

namespace {
std::atomic<bool> g_started{false};
std::atomic<int> g_events{0};
} // namespace

void GameAnalytics::Start() {
    ServiceLog::Append("GameAnalytics", "Start");
    g_started = true;
}

bool GameAnalytics::IsStarted() { return g_started; }

void GameAnalytics::DesignEvent(const std::string& eventId) {
    // Read once, so the log line and the count agree even if Start runs in between.
    bool started = g_started;
    if (started) ServiceLog::Append("GameAnalytics", "DesignEvent", {{"id", eventId}});
    else ServiceLog::Append("GameAnalytics", "DesignEvent", {{"id", eventId}, {"dropped", "not started"}});
    if (started) ++g_events;
}

int GameAnalytics::designEventCount() { return g_events; }

void GameAnalytics::Reset() {
    g_started = false;
    g_events = 0;
}
