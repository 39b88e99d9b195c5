/*
 * Ties the log subscription to the component's life: Start takes it once, OnDestroy gives it back,
 * and an id of 0 means that none is held.
 */
#include "meta/GAManager.h"

#include "services/GameAnalytics.h"

void GAManager::Start() {
    GameAnalytics::Start();
    if (!subscription_) subscription_ = Log::Subscribe(&GAManager::TrackExceptionEvent);
}

void GAManager::OnDestroy() {
    if (subscription_) Log::Unsubscribe(subscription_);
    subscription_ = 0;
}

void GAManager::TrackExceptionEvent(const std::string& message, const std::string& stackTrace, LogType logType) {
    (void)message;
    (void)stackTrace;
    if (logType == LogType::Error || logType == LogType::Exception) GameAnalytics::DesignEvent("Exception");
}
