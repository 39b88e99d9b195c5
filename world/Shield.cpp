/*
 * Passes the touch of a fist on to its Punch and ignores objects without that tag or component.
 */
#include "world/Shield.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "world/Punch.h"

void Shield::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Punch")) return;
    if (Punch* punch = other->GetComponent<Punch>()) punch->OnTriggerShield();
}
