// The notification plan: delays to each entry's clock time (rounded up, negative once
// past), the routine's order and waits, the channel names, and the device operations
// bound to the notification service.
#include "MetaFixture.h"

#include "meta/NotificationManager.h"
#include "services/LocalNotifications.h"

using namespace meta_test;

namespace {

NotificationData Entry(int id, int addDay, int hour, int minute) {
    NotificationData d;
    d.id = id;
    d.addDay = addDay;
    d.notiHour = hour;
    d.notiMinute = minute;
    d.keyword_Title = "Noti_Title_" + std::to_string(id);
    d.keyword_Desc = "Noti_Desc_" + std::to_string(id);
    return d;
}

TEST(NotificationPlan, DelaysRunFromNowToTheEntrysClockTime) {
    struct Case {
        LocalDateTime now;
        int addDay, hour, minute;
        long long delay;
    };
    const Case cases[] = {
        {{2024, 3, 10, 19, 0, 0, 0}, 1, 20, 0, 90000},          // tomorrow evening: 25 hours
        {{2024, 3, 10, 19, 59, 59, 500}, 0, 20, 0, 1},          // half a second ahead rounds up
        {{2024, 3, 10, 19, 59, 59, 0}, 0, 20, 0, 1},
        {{2024, 3, 10, 21, 0, 0, 0}, 0, 20, 0, -3600},          // already past today
        {{2024, 3, 10, 20, 0, 0, 250}, 0, 20, 0, 0},            // a quarter second past rounds up to 0
        {{2024, 2, 28, 12, 0, 0, 0}, 1, 12, 0, 86400},          // leap day
        {{2024, 12, 31, 23, 30, 0, 0}, 7, 19, 30, 7 * 86400 - 4 * 3600},   // over the new year
        {{2024, 3, 30, 20, 0, 0, 0}, 1, 20, 0, 86400},          // a clock change does not count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotificationManager::PlanDelay(Entry(1, c.addDay, c.hour, c.minute), c.now), c.delay)
            << c.now.ToInvariantString() << " +" << c.addDay << " days at " << c.hour << ":" << c.minute;
    }
}

TEST(NotificationPlan, ChannelsAreNamedAfterTheId) {
    EXPECT_EQ(NotificationManager::GetChannelID(1), "Channel_1");
    EXPECT_EQ(NotificationManager::GetChannelID(42), "Channel_42");
}

class NotificationManagerTest : public MetaFixture {};

TEST_F(NotificationManagerTest, ThePlanCancelsFirstThenSendsEachEntryInOrder) {
    Configure();
    LocalDateTime::clockOverride = [] { return LocalDateTime{2024, 3, 10, 19, 0, 0, 0}; };
    NotificationManager* n = NotificationManager::instance();
    n->notificationDatas = {Entry(1, 1, 20, 0), Entry(2, 3, 12, 30), Entry(3, 7, 19, 30)};
    LocalNotifications::Send("stale", "stale", "Channel_9", 5);
    n->SetNotification();
    EXPECT_TRUE(LocalNotifications::Planned().empty()) << "cancelled at once";
    Frames(12); // 0.2 s of game time
    EXPECT_TRUE(LocalNotifications::Planned().empty());
    Frames(6);  // then one entry per 0.01 s wait (a frame each)
    ASSERT_EQ(LocalNotifications::Planned().size(), 3u);
    const auto& p = LocalNotifications::Planned();
    EXPECT_EQ(p[0].channel, "Channel_1");
    EXPECT_EQ(p[0].titleKey, "Noti_Title_1");
    EXPECT_EQ(p[0].textKey, "Noti_Desc_1");
    EXPECT_EQ(p[0].delaySeconds, 90000);
    EXPECT_EQ(p[1].delaySeconds, 2 * 86400 + 17 * 3600 + 30 * 60);
    EXPECT_EQ(p[2].channel, "Channel_3");
    EXPECT_EQ(p[2].delaySeconds, 6 * 86400 + 24 * 3600 + 30 * 60);
    ServiceEvent e;
    ASSERT_TRUE(ServiceLog::Last("Notifications", "Send", e));
    EXPECT_EQ(e.Arg("delay"), std::to_string(p[2].delaySeconds));

    // A second start plans the same list afresh.
    n->SetNotification();
    Frames(20);
    EXPECT_EQ(LocalNotifications::Planned().size(), 3u);
}

TEST_F(NotificationManagerTest, TheDeviceOperationsReachTheService) {
    Configure();
    NotificationManager* n = NotificationManager::instance();
    n->notificationDatas = {Entry(4, 1, 9, 0)};
    n->RegistNotification();
    EXPECT_TRUE(LocalNotifications::IsRegistered());
    n->SendNotification(n->notificationDatas[0], 123);
    ASSERT_EQ(LocalNotifications::Planned().size(), 1u);
    EXPECT_EQ(LocalNotifications::Planned()[0].channel, "Channel_4");
    n->CancelAllNotification();
    EXPECT_TRUE(LocalNotifications::Planned().empty());
    EXPECT_EQ(n->AppWasOpenFromNotification(), nullptr); // a desktop start is never from a notification
}

} // namespace
