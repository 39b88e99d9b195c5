/*
 * Records custom events in the service log and does nothing else with them; the two overloads
 * differ only in the logged fields.
 */
#include "services/QvStatisticsManager.h"

#include "services/ServiceLog.h"

void QvStatisticsManager::CustomEvent(const std::string& eventId) {
    ServiceLog::Append("Qv", "CustomEvent", {{"event", eventId}});
}

void QvStatisticsManager::CustomEvent(const std::string& eventId, const std::string& key, const std::string& value) {
    ServiceLog::Append("Qv", "CustomEvent", {{"event", eventId}, {"key", key}, {"value", value}});
}
