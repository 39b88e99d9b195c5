/*
 * Works out which angle a launch holds at a given frame, prints plans for people and reads them
 * from option text. ParsePlan splits the text at commas into launches, then at slashes and colons
 * into turns. It accepts only turn frames that strictly increase, which HeldAngle relies on.
 */
#include "LaunchPlan.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

float WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which this brings back to
    // 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

float LaunchPlan::HeldAngle(int frame) const {
    float held = angle;
    // The last turn at or before the frame wins, so turns must be in frame order: with 300 turning
    // to 250 at frame 40, frame 39 gives 300 and frame 40 gives 250.
    for (const SteerTurn& t : turns)
        if (frame >= t.frame) held = t.angle;
    return held;
}

std::string LaunchPlan::Describe() const {
    std::string s = fmt::format("{:g}°", WrapAngle(angle));
    for (const SteerTurn& t : turns) s += fmt::format(" turning to {:g}° at frame {}", WrapAngle(t.angle), t.frame);
    return s;
}

std::string DescribePlan(const Plan& plan) {
    std::string s = "[";
    for (size_t i = 0; i < plan.size(); ++i) {
        if (i) s += ", ";
        s += plan[i].Describe();
    }
    return s + "]";
}

bool PlanIsSteered(const Plan& plan) {
    for (const LaunchPlan& l : plan)
        if (l.steered()) return true;
    return false;
}

namespace {
bool ReadFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // Trailing characters fail the number, so "45x" is refused.
    return end && *end == '\0';
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}
} // namespace

bool ParsePlan(const std::string& text, Plan& plan) {
    plan.clear();
    for (const std::string& launchText : Split(text, ',')) {
        std::vector<std::string> parts = Split(launchText, '/');
        LaunchPlan launch;
        if (!ReadFloat(parts[0], launch.angle)) return false;
        for (size_t i = 1; i < parts.size(); ++i) {
            std::vector<std::string> turn = Split(parts[i], ':');
            float frame = 0;
            SteerTurn t;
            if (turn.size() != 2 || !ReadFloat(turn[0], frame) || !ReadFloat(turn[1], t.angle) || frame < 1) return false;
            t.frame = static_cast<int>(frame);
            if (!launch.turns.empty() && t.frame <= launch.turns.back().frame) return false;
            launch.turns.push_back(t);
        }
        plan.push_back(launch);
    }
    return !plan.empty();
}
