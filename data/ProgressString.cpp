/*
 * Splits a stored progress text at each & and turns the pieces into stage and value pairs, in text
 * order. Each piece passes two checks, first its shape and then its range; the first failure fills
 * why, empties out and ends the parse.
 */
#include "data/ProgressString.h"

#include <charconv>

namespace {
// Plain decimal with an optional minus, as std::to_string writes it; the whole piece.
bool ParseNumber(std::string_view s, int& out) {
    if (s.empty() || s.front() == '+') return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // Reading must end at the last character: 3x stops after the 3 and fails. A number too large
    // for int fails through ec.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
} // namespace

bool ProgressString::Parse(std::string_view text, Entries& out, std::string& why, ValueRange values) {
    out.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t amp = text.find('&', start);
        std::string_view piece = text.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        // One past the end stops the loop when no & is left. 1:3& gives 1:3 and then an empty
        // piece; an empty text gives one empty piece and succeeds with no entries.
        start = amp == std::string_view::npos ? text.size() + 1 : amp + 1;
        if (piece.empty()) continue;
        size_t colon = piece.find(':');
        int stage = 0, value = 0;
        if (colon == std::string_view::npos || piece.find(':', colon + 1) != std::string_view::npos ||
            !ParseNumber(piece.substr(0, colon), stage) || !ParseNumber(piece.substr(colon + 1), value)) {
            why = "entry \"" + std::string(piece.substr(0, 40)) + (piece.size() > 40 ? "..." : "") + "\" is not stage:value";
            out.clear();
            return false;
        }
        if (stage < 1 || stage > kMaxStage || value < values.min || value > values.max) {
            why = "entry \"" + std::string(piece) + "\" is out of range (stage 1 to " + std::to_string(kMaxStage) +
                  ", value " + std::to_string(values.min) + " to " + std::to_string(values.max) + ")";
            out.clear();
            return false;
        }
        out.emplace_back(stage, value);
    }
    return true;
}
