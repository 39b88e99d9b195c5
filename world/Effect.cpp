/*
 * Runs one pooled effect: Play places, scales and activates it, then a coroutine hands it back to
 * EffectManager. Activation also triggers OnEnable, which opens the collider's timed window.
 */
#include "world/Effect.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "world/EffectManager.h"

void Effect::Reflect(TypeBuilder<Effect>& t) {
    t.Field("m_effectScale", &Effect::m_effectScale);
    t.Field("m_colliderOffTime", &Effect::m_colliderOffTime);
}

void Effect::Awake() { collider = Ref<Collider2D>(GetComponent<Collider2D>()); }

void Effect::OnEnable() {
    if (collider && m_colliderOffTime > 0) StartCoroutine(ColliderWindow(m_colliderOffTime));
}

Routine Effect::ColliderWindow(float seconds) {
    // Switched on explicitly, because the window of the previous showing left the collider off.
    if (Collider2D* c = collider.get()) c->SetEnabled(true);
    co_await WaitForSeconds(seconds);
    if (Collider2D* c = collider.get()) c->SetEnabled(false);
}

void Effect::Play(const EffectData& data, Transform* parent, Vector3 pos, bool localPos, bool attach) {
    m_effectData = data;
    Transform* t = transform();
    t->SetParent(parent, true);
    if (localPos) t->SetLocalPosition(pos);
    else t->SetPosition(pos);
    t->SetLocalScale(m_effectScale);
    // Detached only after placing, since a local `pos` has a meaning only under `parent`.
    if (!attach) t->SetParent(nullptr, true);
    gameObject()->SetActive(true);
    // Started after activation, because deactivating the object ends its routines.
    StartCoroutine(ReleaseAfter(m_effectData.duration));
}

Routine Effect::ReleaseAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    if (EffectManager::IsInstance())
        if (EffectManager* manager = EffectManager::instance()) manager->ReleaseEffect(this);
}
