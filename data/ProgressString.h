#pragma once
// The stored form of per-stage progress ("ModeInfo_{mode}", "ChallengeModeInfo"): one
// "{stage}:{value}&" entry per stage, in the order the stages were first recorded, e.g.
// 1:3&2:1&3:0&. Empty pieces (a trailing "&", or "&&") are skipped. Only this game writes
// the strings, so anything else in a piece is damage: Parse then fails as a whole, says
// why, and gives no entries. So is a number this game never writes: a stage outside
// 1..kMaxStage, or a value outside the range the caller gives (stars 0..3; a challenge
// stage's state -1 or 1), as an edited save may hold.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ProgressString {
public:
    using Entries = std::vector<std::pair<int, int>>;

    struct ValueRange {
        int min;
        int max;
    };
    // No mode has ever had this many stages; a larger number is an edited or damaged save.
    static constexpr int kMaxStage = 10000;
    static constexpr ValueRange kStars{0, 3};
    static constexpr ValueRange kChallengeStates{-1, 1};

    // Entries in string order, repeats included (the caller decides which one wins).
    static bool Parse(std::string_view text, Entries& out, std::string& why, ValueRange values);

    template <typename Map> static std::string Format(const Map& entries) {
        std::string s;
        for (const auto& [stage, value] : entries) s += std::to_string(stage) + ":" + std::to_string(value) + "&";
        return s;
    }
};
