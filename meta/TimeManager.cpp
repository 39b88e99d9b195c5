/*
 * Runs a countdown in one-second steps to a stored end time and raises a stored flag when it gets
 * there. Start launches the routine, which asks NextDayTime for the end. Both the end and the flag
 * live in the settings store, so they outlast the component.
 */
#include "meta/TimeManager.h"

#include "engine/scene/Log.h"
#include "engine/store/SettingsStore.h"
#include "meta/LocalDateTime.h"

#include <fmt/format.h>

void TimeManager::Start() {
    // Without this stop a second Start would leave two routines taking seconds off the same
    // remainSeconds.
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
}

std::string TimeManager::NextDayTime() {
    std::string fallback = LocalDateTime::Now().At(23, 59, 59).ToInvariantString();
    std::string value = SettingsStore::Main().GetString(kNextDayTimeKey, fallback);
    LocalDateTime parsed;
    if (!LocalDateTime::ParseInvariant(value, parsed)) {
        Log::Warningf("TimeManager: the stored {} '{}' is not a date and time; today's end is used", kNextDayTimeKey, value);
        value = fallback;
    }
    SettingsStore::Main().SetString(kNextDayTimeKey, value);
    return value;
}

void TimeManager::SetNextDayTime(const std::string& value) { SettingsStore::Main().SetString(kNextDayTimeKey, value); }

// A missing key reads as 1, so a fresh store counts as a new day.
int TimeManager::isNewDay() const { return SettingsStore::Main().GetInt(kIsNewDayKey, 1); }

void TimeManager::SetIsNewDay(int value) { SettingsStore::Main().SetInt(kIsNewDayKey, value); }

Routine TimeManager::Countdown() {
    // Whole seconds on both ends, as the stored text has them.
    LocalDateTime now, end;
    LocalDateTime::ParseInvariant(LocalDateTime::Now().ToInvariantString(), now);
    LocalDateTime::ParseInvariant(NextDayTime(), end);
    remainSeconds = static_cast<long long>(end.SecondsSince(now));
    // Real time: a clock day does not stop while the game is paused.
    while (remainSeconds > 0) {
        co_await WaitForSecondsRealtime(1.0f);
        --remainSeconds;
        // With 3721 seconds left: 3721 / 3600 = 1, 121 / 60 = 2 and 3721 % 60 = 1, which gives
        // "01:02:01".
        long long h = remainSeconds / 3600, m = remainSeconds % 3600 / 60, s = remainSeconds % 60;
        remainText = fmt::format("{:02}:{:02}:{:02}", h, m, s);
    }
    SetIsNewDay(1);
    countdown_ = Coroutine{};
}
