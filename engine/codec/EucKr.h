#pragma once
// Korean design tables that lack a UTF-8 mark are in the EUC-KR code page. They are read
// as code page 949, its superset, because plain EUC-KR converters turn the 949 extension
// syllables into control characters instead of letters.
#include <cstdint>
#include <string>
#include <vector>

// Converts what can be converted; each byte that starts no valid character becomes
// U+FFFD and the conversion goes on after it. False only when the system has no CP949
// converter (logged); out is then empty.
bool EucKrToUtf8(const std::vector<uint8_t>& bytes, std::string& out);
