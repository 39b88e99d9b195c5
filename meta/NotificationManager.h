#pragma once
// Plans the local reminder notifications each time the game starts: every entry of the
// list is set for its clock time a number of days ahead. The device operations go to the
// local notification service.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Math.h"

#include <string>
#include <vector>

struct LocalDateTime;

struct NotificationData {
    int id = 0;                  // also names the channel ("Channel_{id}")
    std::string name;
    int addDay = 0;              // days after today
    int notiHour = 0, notiMinute = 0;
    std::string keyword_Title, keyword_Desc;   // string table keys
    std::string smallIcon, largeIcon;
    Color color;

    static void Reflect(RecordBuilder<NotificationData>& r);
};

class NotificationManager : public SceneSingleton<NotificationManager> {
public:
    std::vector<NotificationData> notificationDatas;

    // Starts the planning routine (cancel everything, wait 0.2 s, then one entry every
    // 0.01 s in list order). A second call restarts it.
    void SetNotification();
    static std::string GetChannelID(int id);
    // Whole seconds from `now` to the entry's time, rounded up (negative when it has passed).
    static long long PlanDelay(const NotificationData& data, const LocalDateTime& now);

    void RegistNotification();
    void CancelAllNotification();
    void SendNotification(const NotificationData& data, long long delaySeconds);
    // The entry whose channel opened the app, or null.
    const NotificationData* AppWasOpenFromNotification();

    static void Reflect(TypeBuilder<NotificationManager>& t);

private:
    Routine PlanRoutine();
    Coroutine plan_;
};
