/*
 * Arms a bomb by coroutine and then turns a hard enough contact into one explosion. Start launches
 * the delay that sets `init`, the collision handler drops contacts until then, and OnExplosion
 * spawns the blast, shakes the camera and destroys the object.
 */
#include "world/Bomb.h"

#include "core/CameraShake.h"
#include "core/GameManager.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"

void Bomb::Reflect(TypeBuilder<Bomb>& t) {
    t.Field("explosion", &Bomb::explosion);
    t.Method("OnExplosion", &Bomb::OnExplosion);
}

void Bomb::Start() { StartCoroutine(Arm()); }

Routine Bomb::Arm() {
    co_await WaitForSeconds(ArmDelay);
    init = true;
}

void Bomb::OnCollisionEnter2D(const Collision2D& collision) {
    if (!init || isExplosion) return;
    GameObject* other = collision.gameObject;
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    // The speed tests are strict, so a contact at exactly TriggerSpeed does not count.
    bool hit = (other && (other->CompareTag("Missile") || other->CompareTag("Explosion"))) ||
               (own && glm::length(own->velocity()) > TriggerSpeed) || glm::length(collision.relativeVelocity) > TriggerSpeed;
    if (hit) OnExplosion();
}

void Bomb::OnExplosion() {
    if (isExplosion) return;
    // Set before the blast is spawned, so a further call cannot spawn a second one.
    isExplosion = true;
    // The blast belongs to the stage the bomb was in, so it goes with it.
    if (explosion)
        Prefab::Instantiate(explosion, transform()->position(), Quat::AngleAxis(Random::Range(0.0f, 360.0f), Vec::forward),
                            transform()->parent());
    if (GameManager::IsInstance())
        if (CameraShake* shake = GameManager::instance()->GetCameraShake()) shake->Shake(true);
    Object::Destroy(gameObject());
}
