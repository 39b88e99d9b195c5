#include "engine/physics/PhysicsDebug.h"

namespace PhysicsDebug {
void CollectSegments(std::vector<PhysicsDebugSegment>& out) { out.clear(); }
}
