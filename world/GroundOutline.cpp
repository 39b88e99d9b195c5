/*
 * Passes the touch of a "Punch" object on to that fist, but only when its weapon type is Drill.
 */
#include "world/GroundOutline.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "world/Punch.h"

void GroundOutline::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Punch")) return;
    Punch* punch = other->GetComponent<Punch>();
    if (punch && punch->WeaponType() == WeaponType::Drill) punch->DrillEffectOff();
}
