#include "engine/resources/JsonNesting.h"

#include <array>

namespace {
// The bytes each state stops at; everything else (most of a file: names, numbers, spaces)
// is stepped over in a tight loop. The start scene is most of a megabyte.
constexpr std::array<bool, 256> StopBytes(bool inString) {
    std::array<bool, 256> stop{};
    if (inString) {
        stop[static_cast<unsigned char>('"')] = stop[static_cast<unsigned char>('\\')] = true;
    } else {
        for (char c : {'"', '[', '{', ']', '}'}) stop[static_cast<unsigned char>(c)] = true;
    }
    return stop;
}
constexpr std::array<bool, 256> kStopInString = StopBytes(true), kStopOutside = StopBytes(false);
} // namespace

bool JsonNesting::Within(std::string_view text, int maxDepth, size_t& offset) {
    int depth = 0;
    bool inString = false;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const std::array<bool, 256>& stop = inString ? kStopInString : kStopOutside;
        while (i < n && !stop[static_cast<unsigned char>(text[i])]) ++i;
        if (i == n) break;
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i; // the escaped character cannot end the string
            else inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                offset = i;
                return false;
            }
        } else if (depth > 0) {
            --depth;
        }
    }
    return true;
}
