#pragma once
// Bounds the nesting of JSON text before a parser sees it. Readers that walk a parsed value
// recursively (and the values' own destructors) would run out of stack on text such as
// 100,000 opening brackets; no file of the game nests more than a few dozen levels.
#include <cstddef>
#include <string_view>

class JsonNesting {
public:
    static constexpr int kMaxDepth = 256;

    // True when no array or object in `text` lies deeper than `maxDepth`; otherwise false
    // with the byte offset of the first bracket too deep. Brackets inside strings do not
    // count; the text need not be valid JSON (the parser says what else is wrong).
    static bool Within(std::string_view text, int maxDepth, size_t& offset);
};
