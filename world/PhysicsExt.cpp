/*
 * Turns a hit into forces on a single body, directed either away from a blast or along the punch's
 * steering.
 */
#include "world/PhysicsExt.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

std::function<Vector3()> PhysicsExt::punchDirection;

void PhysicsExt::AddExplosionForce2(Rigidbody2D* body, float explosionForce, Vector3 explosionPosition,
                                    float explosionRadius, float upliftModifier, bool explosion) {
    if (!body) return;
    // Written as a negation so that a NaN radius is refused too.
    if (!(explosionRadius > 0)) {
        Log::Warningf("AddExplosionForce2 on '{}': radius {} gives no fall-off; no force added", body->gameObject()->name,
                      explosionRadius);
        return;
    }
    Vector3 d(0);
    if (explosion) d = body->transform()->position() - explosionPosition;
    else if (punchDirection) d = punchDirection();
    float m = glm::length(d);
    Vector3 n = m > 0 ? d / m : Vector3(0);
    // For a radius of 4, a distance of 1 leaves 0.75 of the force and a distance of 5 gives -0.25.
    // For a punch, m is the length of the steering vector.
    float falloff = 1.0f - m / explosionRadius;
    body->AddForce(Vector2(n.x, n.y) * explosionForce * falloff, ForceMode2D::Force);
    if (upliftModifier != 0)
        body->AddForce(Vector2(0, 1) * explosionForce * (1.0f - upliftModifier / explosionRadius), ForceMode2D::Force);
}
