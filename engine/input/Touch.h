#pragma once
// One finger on the screen during one frame. Positions are screen pixels with the origin
// at the bottom left, y up.
#include "engine/scene/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};   // since the previous frame
    float deltaTime = 0;           // real seconds since the touch last changed
    TouchPhase phase = TouchPhase::Began;
    Vector2 rawPosition{0, 0};     // where it began
};
