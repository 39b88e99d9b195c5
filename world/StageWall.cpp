/*
 * Shifts the wall once at the start; an inset of 0.1 moves x from 5 to 5.5.
 */
#include "world/StageWall.h"

#include "core/AspectUtility.h"
#include "engine/scene/GameObject.h"

void StageWall::Start() {
    if (AspectUtility::Inset == 0) return;
    Vector3 p = transform()->position();
    p.x *= 1.0f + AspectUtility::Inset;
    p.z *= 1.0f + AspectUtility::currentAspectRatio;
    transform()->SetPosition(p);
}
