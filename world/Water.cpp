#include "world/Water.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "world/Enemy.h"
#include "world/Person.h"
#include "world/Player.h"

namespace {
// Where the ray along the water's forward axis meets something. That axis points out of the
// stage's plane, where no collider lies: the ray never meets anything and the point is the
// zero vector, which the characters read as "the splash at the body's own origin".
Vector3 SplashPoint() { return Vector3(0); }

template <typename T> T* OnCharacter(GameObject* go) {
    if (T* c = go->GetComponent<T>()) return c;
    return go->GetComponentInParent<T>();
}
} // namespace

void Water::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (go->CompareTag("Metaball_liquid")) return;
    if (go->CompareTag("Enemy")) {
        if (Enemy* e = OnCharacter<Enemy>(go)) e->Die(Vector3(0));
    } else if (go->CompareTag("Player")) {
        if (Player* p = OnCharacter<Player>(go)) p->Die(SplashPoint());
    } else if (go->CompareTag("Person")) {
        if (Person* p = OnCharacter<Person>(go)) p->Die(SplashPoint());
    }
}
