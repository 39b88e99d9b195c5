#include "data/CSVValue.h"

#include "engine/codec/FloatText.h"

#include <charconv>
#include <cmath>
#include <limits>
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
    if (!FloatText::Parse(s, v) || !std::isfinite(v)) return false;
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
    float mag = std::fabs(f);
    bool exponent = mag != 0 && (mag >= 1e15f || mag < 1e-5f);
    std::string s = FloatText::Format(f, exponent);
    if (exponent) {
        // "1e+15" -> "1E+15": the exponent mark as the invariant culture writes it.
        for (char& c : s)
            if (c == 'e') c = 'E';
    }
    return s;
}
