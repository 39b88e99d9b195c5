#pragma once
// A local calendar date and time, compared by the clock on the wall: differences are
// taken between the written times, the way the notification plan and the daily timer count
// (a daylight-saving change does not move them). "Now" can be replaced for tests.
#include <functional>
#include <string>

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;

    // The device's local time, or the test clock when one is set.
    static LocalDateTime Now();
    static inline std::function<LocalDateTime()> clockOverride;

    LocalDateTime Date() const { return {year, month, day, 0, 0, 0, 0}; }
    LocalDateTime AddDays(int days) const;
    LocalDateTime At(int h, int m, int s) const { return {year, month, day, h, m, s, 0}; }
    // Seconds from `from` to this time (negative when this is earlier).
    double SecondsSince(const LocalDateTime& from) const;

    // The invariant culture's general form "MM/dd/yyyy HH:mm:ss".
    std::string ToInvariantString() const;
    // Reads "M/d/yyyy H:mm:ss" (one or two digits) or "yyyy-MM-dd HH:mm:ss" (a 'T' may stand
    // for the space); false for anything else or an impossible date.
    static bool ParseInvariant(const std::string& text, LocalDateTime& out);

    bool operator==(const LocalDateTime&) const = default;
};
