/*
 * Does the calendar arithmetic behind LocalDateTime by turning a date into a count of days from
 * 1970-01-01 and back. AddDays, SecondsSince and the check on parsed dates share this pair of
 * conversions, so month lengths and leap years are handled nowhere else. No time zone enters these
 * sums: only Now asks the platform for local time, and a set clockOverride takes its place.
 */
#include "meta/LocalDateTime.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {
// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d) {
    // January and February count as months 10 and 11 of the previous year, so the leap day falls
    // at the year's end. 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and doe 135080,
    // and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (static_cast<unsigned>(m) + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool ValidDate(int y, int m, int d) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    // A day that does not exist comes back changed: 2023-02-30 returns as 2023-03-02, so the
    // comparison fails.
    int ny, nm, nd;
    CivilFromDays(DaysFromCivil(y, m, d), ny, nm, nd);
    return ny == y && nm == m && nd == d;
}
} // namespace

LocalDateTime LocalDateTime::Now() {
    if (clockOverride) return clockOverride();
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms)};
}

LocalDateTime LocalDateTime::AddDays(int days) const {
    LocalDateTime r = *this;
    CivilFromDays(DaysFromCivil(year, month, day) + days, r.year, r.month, r.day);
    return r;
}

double LocalDateTime::SecondsSince(const LocalDateTime& from) const {
    auto total = [](const LocalDateTime& t) {
        return static_cast<double>(DaysFromCivil(t.year, t.month, t.day)) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 +
               t.second + t.millisecond / 1000.0;
    };
    return total(*this) - total(from);
}

std::string LocalDateTime::ToInvariantString() const {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", month, day, year, hour, minute, second);
}

bool LocalDateTime::ParseInvariant(const std::string& text, LocalDateTime& out) {
    int a = 0, b = 0, c = 0, h = 0, mi = 0, s = 0, used = 0;
    LocalDateTime r;
    // %n is not counted in the 6; it stores how many characters were read, and comparing that with
    // the length rejects trailing text.
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%n", &a, &b, &c, &h, &mi, &s, &used) == 6 &&
        static_cast<size_t>(used) == text.size()) {
        r = {c, a, b, h, mi, s, 0};
    } else if ((std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%n", &a, &b, &c, &h, &mi, &s, &used) == 6 ||
                std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%n", &a, &b, &c, &h, &mi, &s, &used) == 6) &&
               static_cast<size_t>(used) == text.size()) {
        r = {a, b, c, h, mi, s, 0};
    } else {
        return false;
    }
    if (!ValidDate(r.year, r.month, r.day) || r.hour < 0 || r.hour > 23 || r.minute < 0 || r.minute > 59 || r.second < 0 ||
        r.second > 59)
        return false;
    // Written only after every check has passed, so a failed parse leaves the caller's value as it
    // was.
    out = r;
    return true;
}
