/*
 * Keeps a plan of notifications in memory: Send appends to it, CancelAll empties it, and both are
 * logged. Registration is a separate flag that Send does not check.
 */
#include "services/LocalNotifications.h"

#include "services/ServiceLog.h"

namespace {
std::vector<PlannedNotification> g_planned;
bool g_registered = false;
} // namespace

void LocalNotifications::Register() {
    ServiceLog::Append("Notifications", "Register");
    g_registered = true;
}

void LocalNotifications::CancelAll() {
    ServiceLog::Append("Notifications", "CancelAll");
    g_planned.clear();
}

void LocalNotifications::Send(const std::string& titleKey, const std::string& textKey, const std::string& channel,
                              long long delaySeconds) {
    ServiceLog::Append("Notifications", "Send",
                       {{"title", titleKey}, {"text", textKey}, {"channel", channel}, {"delay", delaySeconds}});
    g_planned.push_back({titleKey, textKey, channel, delaySeconds});
}

std::string LocalNotifications::OpenedFromChannel() {
    ServiceLog::Append("Notifications", "OpenedFromChannel");
    return "";
}

// This is the live list, so a later Send or CancelAll changes what the caller sees.
const std::vector<PlannedNotification>& LocalNotifications::Planned() { return g_planned; }
bool LocalNotifications::IsRegistered() { return g_registered; }

// Unlike CancelAll, this also drops the registration and writes no log line.
void LocalNotifications::Reset() {
    g_planned.clear();
    g_registered = false;
}
