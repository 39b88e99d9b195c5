#pragma once
// One launch as a player makes it on the joystick: the drag's angle (degrees counter-clockwise
// from straight up, as the launch joystick reads it) and the later moves of the same finger,
// each turning the held direction to another angle at a frame of the flight (frame 0 is the
// frame of the launch).
#include <string>
#include <vector>

struct SteerTurn {
    int frame = 0;
    float angle = 0;
    bool operator==(const SteerTurn& o) const { return frame == o.frame && angle == o.angle; }
    bool operator!=(const SteerTurn& o) const { return !(*this == o); }
};

struct LaunchPlan {
    float angle = 0;
    std::vector<SteerTurn> turns; // in frame order

    bool steered() const { return !turns.empty(); }
    bool operator==(const LaunchPlan& o) const { return angle == o.angle && turns == o.turns; }
    bool operator!=(const LaunchPlan& o) const { return !(*this == o); }
    // The direction the finger holds at `frame` of the flight.
    float HeldAngle(int frame) const;
    // "45°" or "300° turning to 250° at frame 40".
    std::string Describe() const;
};

using Plan = std::vector<LaunchPlan>;

// "[45°, 300° turning to 250° at frame 40]".
std::string DescribePlan(const Plan& plan);
bool PlanIsSteered(const Plan& plan);
// Angles in 0 <= a < 360.
float WrapAngle(float degrees);
// Reads "A[/F:B...],..." (the --plan option) into a plan; false when it is malformed.
bool ParsePlan(const std::string& text, Plan& plan);
