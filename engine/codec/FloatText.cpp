/*
 * Turns floats into their shortest round-trip text and back, with the standard library's charconv
 * where it supports floats and otherwise with the portable pair. FormatPortable gets the
 * significant digits and a decimal exponent from ShortestDigits, then places the point itself.
 * Both parsers insist on using up the whole text and write the result only on success.
 */
#include "engine/codec/FloatText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <system_error>

#if defined(__cpp_lib_to_chars)
std::string FloatText::Format(float value, bool scientific) {
    // Room for the longest fixed texts: the largest float has 39 digits, and 1e-45 takes 47
    // characters.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, scientific ? std::chars_format::scientific : std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

bool FloatText::Parse(std::string_view text, float& out) {
    float v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}
#else
std::string FloatText::Format(float value, bool scientific) { return FormatPortable(value, scientific); }
bool FloatText::Parse(std::string_view text, float& out) { return ParsePortable(text, out); }
#endif

namespace {
// fmt's shortest round-trip text ("-1.5e-06", "123.25", "1e+15") as significant digits
// and the power of ten of the first one: 123.25 -> "12325", 2.
void ShortestDigits(float value, std::string& digits, int& exponent) {
    const std::string s = fmt::format("{}", std::fabs(value));
    digits.clear();
    int beforePoint = 0;
    bool point = false;
    size_t i = 0;
    for (; i < s.size() && s[i] != 'e'; ++i) {
        if (s[i] == '.') point = true;
        else {
            digits += s[i];
            if (!point) ++beforePoint;
        }
    }
    // The exponent belongs to the first digit collected, even a zero; stoi reads the signed part
    // after 'e', such as "-06".
    exponent = beforePoint - 1 + (i < s.size() ? std::stoi(s.substr(i + 1)) : 0);
    size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        digits = "0";
        exponent = 0;
        return;
    }
    // Each leading zero dropped lowers the exponent by one: "0.00123" is collected as "000123"
    // with exponent 0 and becomes "123" with -3. Trailing zeros go without changing it, so 100 is
    // "1" with 2.
    digits.erase(0, lead);
    exponent -= static_cast<int>(lead);
    digits.erase(digits.find_last_not_of('0') + 1);
}
} // namespace

std::string FloatText::FormatPortable(float value, bool scientific) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::string digits;
    int e = 0;
    ShortestDigits(value, digits, e);
    std::string out = std::signbit(value) ? "-" : "";
    if (scientific) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        return out + fmt::format("e{}{:02}", e < 0 ? '-' : '+', e < 0 ? -e : e);
    }
    const int digitCount = static_cast<int>(digits.size());
    if (e >= digitCount - 1) return out + fmt::format("{:.0f}", std::fabs(value)); // an integer: every digit exact
    // For 0.00123, e is -3, so two zeros go between the point and "123".
    if (e < 0) return out + "0." + std::string(static_cast<size_t>(-e - 1), '0') + digits;
    return out + digits.substr(0, static_cast<size_t>(e) + 1) + "." + digits.substr(static_cast<size_t>(e) + 1);
}

bool FloatText::ParsePortable(std::string_view text, float& out) {
    if (text.empty() || text.front() == '+' || text.front() == ' ') return false;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    float v = 0;
    in >> v;
    // fail() is asked before peek(), because peeking at the end of the stream can set the fail bit
    // itself. Anything left over, as in "1.5x", is refused.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
    out = v;
    return true;
}
