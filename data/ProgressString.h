#pragma once
// The stored form of per-stage progress ("ModeInfo_{mode}", "ChallengeModeInfo"): one
// "{stage}:{value}&" entry per stage, in the order the stages were first recorded, e.g.
// 1:3&2:1&3:0&. Empty pieces (a trailing "&", or "&&") are skipped. Only this game writes
// the strings, so anything else in a piece is damage: Parse then fails as a whole, says
// why, and gives no entries.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ProgressString {
public:
    using Entries = std::vector<std::pair<int, int>>;

    // Entries in string order, repeats included (the caller decides which one wins).
    static bool Parse(std::string_view text, Entries& out, std::string& why);

    template <typename Map> static std::string Format(const Map& entries) {
        std::string s;
        for (const auto& [stage, value] : entries) s += std::to_string(stage) + ":" + std::to_string(value) + "&";
        return s;
    }
};
