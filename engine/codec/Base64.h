#pragma once
// Base64 of RFC 4648: the standard alphabet with '+' and '/', '=' padding, no line breaks.
// The save slots are stored in this form, so both directions must match other encoders
// byte for byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

std::string Base64Encode(const std::vector<uint8_t>& bytes);

// Strict: false for any character outside the alphabet (white space included), a length
// that is not a multiple of 4, '=' anywhere but the last one or two places, or non-zero
// bits under the padding (no encoder writes those). On false, out is empty.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);
