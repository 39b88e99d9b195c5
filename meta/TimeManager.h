#pragma once
// The daily timer on the publisher object: counts down to the stored end of the day
// ("NextDayTime", written on first use as today 23:59:59 and not advanced afterwards) and
// then stores "isNewDay" = 1. After the first day every start finds the end in the past
// and sets the flag at once.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

#include <string>

class TimeManager : public Behaviour {
public:
    void Start() override;

    // Reads "NextDayTime" (today 23:59:59 when absent or unreadable) and writes what it read
    // back to the key.
    std::string NextDayTime();
    void SetNextDayTime(const std::string& value);
    int isNewDay() const;
    void SetIsNewDay(int value);

    // Seconds left in the countdown and their "HH:MM:SS" text (not shown anywhere).
    long long remainSeconds = 0;
    std::string remainText;

    static constexpr const char* kNextDayTimeKey = "NextDayTime";
    static constexpr const char* kIsNewDayKey = "isNewDay";

    static void Reflect(TypeBuilder<TimeManager>&) {}

private:
    Routine Countdown();
    Coroutine countdown_;
};
