// The daily timer: the stored end of the day, the countdown, the new-day flag.
#include "MetaFixture.h"

#include "meta/TimeManager.h"

using namespace meta_test;

namespace {

// Each test fixes the clock and the stored settings before it makes the TimeManager, because the
// stored end of the day is judged at its start. Frames then drive the countdown at 60 to the
// second while the clock stands still. The last test needs no manager and checks the text form in
// which the end is stored.
class TimeManagerTest : public MetaFixture {
protected:
    TimeManager* Make() { return GameObject::Create("Kavo")->AddComponent<TimeManager>(); }
};

TEST_F(TimeManagerTest, AFirstStartAtElevenCountsDownToTheEndOfTheDay) {
    Configure();
    // From 23:00:00 to 23:59:59 is 3599 seconds; the 640 ms do not take one off. The clock never
    // moves, so the later values come from the frames: 600 of them are 10 seconds and leave 3589,
    // or 59:49.
    LocalDateTime::clockOverride = [] { return LocalDateTime{2024, 5, 6, 23, 0, 0, 640}; };
    SettingsStore::Main().SetInt("isNewDay", 0);
    TimeManager* t = Make();
    Frames(1);
    EXPECT_EQ(SettingsStore::Main().GetString("NextDayTime"), "05/06/2024 23:59:59");
    EXPECT_EQ(t->remainSeconds, 3599);
    Frames(60 * 10);
    EXPECT_EQ(t->remainSeconds, 3589);
    EXPECT_EQ(t->remainText, "00:59:49");
    EXPECT_EQ(t->isNewDay(), 0);
    // Enough frames for the remaining 3589 seconds, with five spare for rounding in the ticks.
    Frames(60 * 3589 + 5);
    EXPECT_EQ(t->remainSeconds, 0);
    EXPECT_EQ(t->remainText, "00:00:00");
    EXPECT_EQ(t->isNewDay(), 1);
}

TEST_F(TimeManagerTest, AStoredEndInThePastSetsTheNewDayAtOnce) {
    Configure();
    LocalDateTime::clockOverride = [] { return LocalDateTime{2024, 5, 7, 8, 0, 0, 0}; };
    SettingsStore::Main().SetString("NextDayTime", "05/06/2024 23:59:59");
    // An absent flag reads as 1, so it must be stored as 0 for the check to show that the manager
    // set it.
    SettingsStore::Main().SetInt("isNewDay", 0);
    TimeManager* t = Make();
    Frames(1);
    EXPECT_EQ(t->isNewDay(), 1);
    // The stored end is not advanced.
    EXPECT_EQ(SettingsStore::Main().GetString("NextDayTime"), "05/06/2024 23:59:59");
}

TEST_F(TimeManagerTest, AnUnreadableStoredEndIsReportedAndReplaced) {
    Configure();
    LocalDateTime::clockOverride = [] { return LocalDateTime{2024, 5, 7, 23, 59, 58, 0}; };
    SettingsStore::Main().SetString("NextDayTime", "tomorrow-ish");
    TimeManager* t = Make();
    Frames(1);
    EXPECT_TRUE(Logged("the stored NextDayTime 'tomorrow-ish' is not a date and time"));
    EXPECT_EQ(SettingsStore::Main().GetString("NextDayTime"), "05/07/2024 23:59:59");
    EXPECT_EQ(t->remainSeconds, 1);
}

TEST_F(TimeManagerTest, IsNewDayReadsOneWhenAbsent) {
    Configure();
    EXPECT_EQ(Make()->isNewDay(), 1);
}

TEST(LocalDateTimeText, WritesAndReadsTheInvariantForm) {
    LocalDateTime t{2024, 1, 5, 7, 8, 9, 0};
    EXPECT_EQ(t.ToInvariantString(), "01/05/2024 07:08:09");
    struct Case {
        const char* text;
        bool ok;
        LocalDateTime value;
    };
    // Month comes first in the slashed form. A text must be right to its end and name a real date:
    // 2024 is a leap year, yet February stops at 29, and hour 24 or a trailing PM is refused.
    const Case cases[] = {
        {"01/05/2024 07:08:09", true, {2024, 1, 5, 7, 8, 9, 0}},
        {"1/5/2024 7:08:09", true, {2024, 1, 5, 7, 8, 9, 0}},
        {"2024-01-05 07:08:09", true, {2024, 1, 5, 7, 8, 9, 0}},
        {"2024-01-05T07:08:09", true, {2024, 1, 5, 7, 8, 9, 0}},
        {"02/30/2024 00:00:00", false, {}},
        {"13/01/2024 00:00:00", false, {}},
        {"01/05/2024 24:00:00", false, {}},
        {"01/05/2024 07:08:09 PM", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        LocalDateTime out;
        EXPECT_EQ(LocalDateTime::ParseInvariant(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
}

} // namespace
