#pragma once
// The device's local notification service (stand-in): nothing is delivered; the plan is
// written to the service log and kept for tests.
#include <string>
#include <vector>

struct PlannedNotification {
    std::string titleKey;
    std::string textKey;
    std::string channel;
    long long delaySeconds = 0;
};

class LocalNotifications {
public:
    static void Register();
    static void CancelAll();
    static void Send(const std::string& titleKey, const std::string& textKey, const std::string& channel, long long delaySeconds);
    // The channel of the notification that opened the app, "" when none did (on the
    // desktop the app is never opened from one).
    static std::string OpenedFromChannel();

    static const std::vector<PlannedNotification>& Planned();
    static bool IsRegistered();
    static void Reset();
};
