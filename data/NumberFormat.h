#pragma once
// Amounts as the player sees them: digit grouping, no decimals ("{0:n0}": 1,234,567).
#include <string>

std::string FormatN0(long long value);
