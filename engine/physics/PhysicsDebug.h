#pragma once
// Outlines of every collider and joint of the physics world, for the render module's debug
// overlay (an option or a key). World units.
#include "engine/scene/Math.h"

#include <vector>

struct PhysicsDebugSegment {
    Vector2 a, b;
    Color color;
};

namespace PhysicsDebug {
void CollectSegments(std::vector<PhysicsDebugSegment>& out);
}
