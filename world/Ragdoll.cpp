/*
 * Gathers the bodies under a ragdoll root and switches them between following the animation and
 * falling freely. Bodies builds the list that the other methods take; Freeze and Release set the
 * same three properties to opposite values, and Throw adds the push of a blast. Each of them skips
 * references whose body is gone.
 */
#include "world/Ragdoll.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "world/Explosion.h"
#include "world/PhysicsExt.h"

namespace {
// Reaches only colliders on the body's own object; those on child objects belong to the bodies
// there.
void SetColliders(Rigidbody2D* body, bool on) {
    for (Collider2D* c : body->gameObject()->GetComponents<Collider2D>()) c->SetEnabled(on);
}
} // namespace

std::vector<Ref<Rigidbody2D>> Ragdoll::Bodies(GameObject* root) {
    std::vector<Ref<Rigidbody2D>> out;
    if (!root) return out;
    for (Rigidbody2D* rb : root->GetComponentsInChildren<Rigidbody2D>(true)) out.emplace_back(rb);
    return out;
}

void Ragdoll::Freeze(const std::vector<Ref<Rigidbody2D>>& bodies) {
    for (const Ref<Rigidbody2D>& ref : bodies)
        if (Rigidbody2D* rb = ref.get()) {
            rb->SetSimulated(false);
            SetColliders(rb, false);
            rb->SetIsKinematic(true);
        }
}

void Ragdoll::Release(const std::vector<Ref<Rigidbody2D>>& bodies) {
    for (const Ref<Rigidbody2D>& ref : bodies)
        if (Rigidbody2D* rb = ref.get()) {
            rb->SetSimulated(true);
            SetColliders(rb, true);
            rb->SetIsKinematic(false);
        }
}

void Ragdoll::Throw(const std::vector<Ref<Rigidbody2D>>& bodies, GameObject* explosion, Vector2 contactPoint) {
    // These values stay in force when the blast object is null or has no Explosion; punch is then
    // false, so the parts are pushed away from the contact point.
    float force = Explosion::DefaultForce, radius = Explosion::DefaultRadius, uplift = Explosion::DefaultUplift;
    bool punch = false;
    if (Explosion* e = explosion ? explosion->GetComponent<Explosion>() : nullptr) {
        force = e->AddForce();
        radius = e->ExplosionRadius();
        uplift = e->UpliftModifier();
        punch = e->PunchExplosion();
    }
    const Vector3 at(contactPoint.x, contactPoint.y, 0);
    for (const Ref<Rigidbody2D>& ref : bodies)
        if (Rigidbody2D* rb = ref.get()) PhysicsExt::AddExplosionForce2(rb, force, at, radius, uplift, !punch);
}
