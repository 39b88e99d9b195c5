/*
 * Groups the digits of an amount in threes, counted from the right.
 */
#include "data/NumberFormat.h"

#include <cstdlib>

std::string FormatN0(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // For 1234567, n is 7: commas go in before i = 1 and i = 4.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<size_t>(i)];
    }
    return value < 0 ? "-" + out : out;
}
