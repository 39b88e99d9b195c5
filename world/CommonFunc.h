#pragma once
// Helpers shared by the stage world and several screens: the launch angle of the joystick,
// projections from the stage onto the UI canvas, and a random order of indices.
#include "engine/scene/Math.h"

#include <vector>

class CommonFunc {
public:
    // Degrees in [0, 360) of the direction from `from` to `to`, counted counter-clockwise
    // from straight up: up 0, left 90, down 180, right 270 (the z angle of the shortest turn
    // from the up axis onto that direction). 0 when the two points coincide.
    static float CalculateAngle(Vector3 from, Vector3 to);

    // 0 .. count - 1 in a uniformly random order drawn from Random; empty for count <= 0.
    static std::vector<int> ShuffleIndex(int count);
};
