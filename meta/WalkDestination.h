#pragma once
// A rectangle of the room's floor that characters walk to: the area's position plus a point
// between its two corner offsets (x and z; the height is the area's own).
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

class WalkDestination : public Behaviour {
public:
    Vector3 GetRandomDestination() const;

    Vector3 edge01{0, 0, 0};
    Vector3 edge02{0, 0, 0};
    float extentRatio = 1; // kept for the room files; play does not read it

    static void Reflect(TypeBuilder<WalkDestination>& t);
};
