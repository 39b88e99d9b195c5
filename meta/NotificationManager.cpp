/*
 * Turns the list of reminder entries into scheduled local notifications and maps an opening
 * notification back to its entry. SetNotification runs one coroutine that cancels the old
 * notifications and then sends each entry with a delay computed at that moment. The channel name
 * built from the entry's id links both directions.
 */
#include "meta/NotificationManager.h"

#include "meta/LocalDateTime.h"
#include "services/LocalNotifications.h"

#include <cmath>

void NotificationData::Reflect(RecordBuilder<NotificationData>& r) {
    r.Field("id", &NotificationData::id);
    r.Field("name", &NotificationData::name);
    r.Field("addDay", &NotificationData::addDay);
    r.Field("notiHour", &NotificationData::notiHour);
    r.Field("notiMinute", &NotificationData::notiMinute);
    r.Field("keyword_Title", &NotificationData::keyword_Title);
    r.Field("keyword_Desc", &NotificationData::keyword_Desc);
    r.Field("smallIcon", &NotificationData::smallIcon);
    r.Field("largeIcon", &NotificationData::largeIcon);
    r.Field("color", &NotificationData::color);
}

void NotificationManager::Reflect(TypeBuilder<NotificationManager>& t) {
    t.Field("notificationDatas", &NotificationManager::notificationDatas);
}

void NotificationManager::SetNotification() {
    // Stopping the earlier plan first keeps two routines from sending the same entries side by
    // side.
    if (plan_) StopCoroutine(plan_);
    plan_ = StartCoroutine(PlanRoutine());
}

std::string NotificationManager::GetChannelID(int id) { return "Channel_" + std::to_string(id); }

long long NotificationManager::PlanDelay(const NotificationData& data, const LocalDateTime& now) {
    // An entry for today at 09:00 gives 1 when it is 08:59:59.250 (0.75 s, rounded up) and -3600
    // when it is 10:00.
    LocalDateTime at = now.Date().AddDays(data.addDay).At(data.notiHour, data.notiMinute, 0);
    return static_cast<long long>(std::ceil(at.SecondsSince(now) - 1e-9));
}

Routine NotificationManager::PlanRoutine() {
    CancelAllNotification();
    co_await WaitForSeconds(0.2f);
    // The list may be edited while the plan runs; walk it by index.
    for (size_t i = 0; i < notificationDatas.size(); ++i) {
        co_await WaitForSeconds(0.01f);
        // The list may have shrunk during the wait. The reference below is taken after the wait,
        // so it is not held across a suspension.
        if (i >= notificationDatas.size()) break;
        const NotificationData& data = notificationDatas[i];
        SendNotification(data, PlanDelay(data, LocalDateTime::Now()));
    }
    plan_ = Coroutine{};
}

void NotificationManager::RegistNotification() { LocalNotifications::Register(); }

void NotificationManager::CancelAllNotification() { LocalNotifications::CancelAll(); }

void NotificationManager::SendNotification(const NotificationData& data, long long delaySeconds) {
    LocalNotifications::Send(data.keyword_Title, data.keyword_Desc, GetChannelID(data.id), delaySeconds);
}

const NotificationData* NotificationManager::AppWasOpenFromNotification() {
    std::string channel = LocalNotifications::OpenedFromChannel();
    if (channel.empty()) return nullptr;
    // With duplicate ids the first entry wins. The pointer refers into the list, so it must not be
    // kept across changes to it.
    for (auto& d : notificationDatas)
        if (GetChannelID(d.id) == channel) return &d;
    return nullptr;
}
