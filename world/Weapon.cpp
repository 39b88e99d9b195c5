/*
 * Passes this pickup to the Punch component of a fist that enters its trigger; the pickup itself
 * is left unchanged.
 */
#include "world/Weapon.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "world/Punch.h"

void Weapon::Reflect(TypeBuilder<Weapon>& t) {
    t.Field("weaponType", &Weapon::weaponType);
    t.Field("loadWeapon", &Weapon::loadWeapon);
    t.Field("colliderScale", &Weapon::colliderScale);
}

void Weapon::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Punch")) return;
    // The component is looked up on the collider that entered, not on its parents.
    if (Punch* punch = other->GetComponent<Punch>()) punch->SetWeapon(this);
}
