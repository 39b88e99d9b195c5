/*
 * Counts solid liquid contacts down from maxHp and leaves the end of the burning to a coroutine,
 * which sets isFireOff before it swaps the effects.
 */
#include "world/Fire.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

void Fire::Reflect(TypeBuilder<Fire>& t) {
    t.Field("fireOnEffect", &Fire::fireOnEffect);
    t.Field("fireOffEffect", &Fire::fireOffEffect);
    t.Field("maxHp", &Fire::maxHp);
    t.Field("decreaseHpValue", &Fire::decreaseHpValue);
    t.Field("isFireOff", &Fire::isFireOff);
}

void Fire::Start() {
    if (GameObject* on = fireOnEffect.get()) on->SetActive(true);
    if (GameObject* off = fireOffEffect.get()) off->SetActive(false);
    hp = maxHp;
}

void Fire::OnTriggerEnter2D(Collider2D* other) {
    if (!other || other->isTrigger() || !other->gameObject()->CompareTag("Metaball_liquid")) return;
    // Drops that land during the delay stop here, so GoOut is started only once.
    if (hp <= 0) return;
    // Clamped at 0: with hp 3 and a step of 2, two drops give 1 and then 0, not -1.
    hp = std::max(0.0f, hp - decreaseHpValue);
    if (hp <= 0) StartCoroutine(GoOut());
}

Routine Fire::GoOut() {
    co_await WaitForSeconds(GoOutDelay);
    isFireOff = true;
    if (GameObject* on = fireOnEffect.get())
        for (ParticleSystem* ps : on->GetComponentsInChildren<ParticleSystem>(true)) ps->emission.enabled = false;
    if (GameObject* off = fireOffEffect.get()) off->SetActive(true);
}
