/*
 * Picks a random floor point for a walking character, drawn anew at each call.
 */
#include "meta/WalkDestination.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"

#include <algorithm>

void WalkDestination::Reflect(TypeBuilder<WalkDestination>& t) {
    t.Field("edge01", &WalkDestination::edge01);
    t.Field("edge02", &WalkDestination::edge02);
    t.Field("extentRatio", &WalkDestination::extentRatio);
}

Vector3 WalkDestination::GetRandomDestination() const {
    // Range gets the smaller value first, so the corners may be set in either order: 2 and -1 give
    // -1 to 2.
    const float x = Random::Range(std::min(edge01.x, edge02.x), std::max(edge01.x, edge02.x));
    const float z = Random::Range(std::min(edge01.z, edge02.z), std::max(edge01.z, edge02.z));
    // Only the position is added; the area's rotation and scale do not affect the offsets.
    return transform()->position() + Vector3(x, 0, z);
}
