#pragma once
// Locale-free text of a float: the shortest digits that read back as the same float, in
// fixed or scientific notation, and the reverse. The standard library's to_chars and
// from_chars do this where they handle floating point; the browser toolchain's libc++ 13
// does not, and there the same results come from fmt's shortest digits and the C locale's
// number parser.
#include <string>
#include <string_view>

class FloatText {
public:
    // "0.25", "123", "-0"; scientific: "1.5e-06", "1e+15". Infinities and NaN as "inf", "nan".
    static std::string Format(float value, bool scientific);
    // The whole of `text` as a float in the general format (no leading '+', no spaces).
    // False when it is not a number or out of a float's range.
    static bool Parse(std::string_view text, float& out);

    // The way without floating-point charconv, built everywhere so tests hold it to the
    // standard library's results.
    static std::string FormatPortable(float value, bool scientific);
    static bool ParsePortable(std::string_view text, float& out);
};
