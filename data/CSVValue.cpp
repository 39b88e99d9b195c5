#include "data/CSVValue.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace {
// White space as the number readers of common runtimes skip it: tab to carriage return,
// and space.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off a leading sign; false when nothing follows it.
bool TakeSign(std::string_view& s, bool& negative) {
    negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    return !s.empty();
}

// digits [ "." digits? ] | "." digits, then an optional exponent: the whole of `s`.
bool IsDecimalNumber(std::string_view s) {
    size_t i = 0, n = s.size();
    size_t intDigits = 0, fracDigits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++intDigits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && IsDigit(s[i])) ++i, ++fracDigits;
    }
    if (intDigits + fracDigits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < n && IsDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == n;
}

// Floating from_chars/to_chars are missing from the standard library of the browser build;
// there the C library does the same job (the game never changes the C locale).
#if defined(__cpp_lib_to_chars)
bool ReadFloat(std::string_view s, float& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

std::string WriteFloat(char* buf, size_t size, float f, bool exponent) {
    auto r = std::to_chars(buf, buf + size, f, exponent ? std::chars_format::scientific : std::chars_format::fixed);
    return std::string(buf, r.ptr);
}
#else
bool ReadFloat(std::string_view s, float& v) {
    std::string text(s);
    errno = 0;
    char* end = nullptr;
    v = std::strtof(text.c_str(), &end);
    // Out of range: beyond float, or so small it rounds to zero (a subnormal result stays).
    if (errno == ERANGE && (v == 0 || !std::isfinite(v))) return false;
    return end == text.c_str() + text.size() && std::isfinite(v);
}

// The shortest digits that read back as `f`, written like to_chars writes them.
std::string WriteFloat(char* buf, size_t size, float f, bool exponent) {
    int precision = 0;
    for (; precision < 9; ++precision) {
        std::snprintf(buf, size, "%.*e", precision, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    std::string sci(buf);
    if (exponent) return sci;
    // d.ddde+XX to plain digits: move the point by the exponent.
    size_t e = sci.find('e');
    int exp10 = std::atoi(sci.c_str() + e + 1);
    std::string sign = sci[0] == '-' ? "-" : "";
    std::string digits;
    for (size_t i = sign.size(); i < e; ++i)
        if (sci[i] != '.') digits += sci[i];
    int point = exp10 + 1; // digits before the point
    std::string out;
    if (point <= 0) out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    else if (static_cast<size_t>(point) >= digits.size()) {
        // A whole number is written with all of its digits, as to_chars does.
        std::snprintf(buf, size, "%.0f", static_cast<double>(std::fabs(f)));
        out = buf;
    }
    else out = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    return sign + out;
}
#endif
} // namespace

bool CSVValue::ParseInt32(std::string_view text, int32_t& out) {
    std::string_view s = TrimSpace(text);
    bool negative = false;
    if (!TakeSign(s, negative)) return false;
    int64_t v = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        v = v * 10 + (c - '0');
        if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool CSVValue::ParseFloat(std::string_view text, float& out) {
    std::string_view s = TrimSpace(text);
    bool negative = false;
    if (!TakeSign(s, negative) || !IsDecimalNumber(s)) return false;
    float v = 0;
    if (!ReadFloat(s, v)) return false;
    out = negative ? -v : v;
    return true;
}

CSVValue CSVValue::FromField(std::string_view text) {
    int32_t i = 0;
    if (ParseInt32(text, i)) return CSVValue(i);
    float f = 0;
    if (ParseFloat(text, f)) return CSVValue(f);
    return CSVValue(std::string(text));
}

std::string CSVValue::ToString() const {
    if (IsInt()) return std::to_string(AsInt());
    if (IsText()) return AsText();
    float f = AsFloat();
    char buf[64];
    float mag = std::fabs(f);
    bool exponent = mag != 0 && (mag >= 1e15f || mag < 1e-5f);
    std::string s = WriteFloat(buf, sizeof buf, f, exponent);
    if (exponent) {
        // "1e+15" -> "1E+15": the exponent mark as the invariant culture writes it.
        for (char& c : s)
            if (c == 'e') c = 'E';
    }
    return s;
}
