#pragma once
// The component on every pooled effect (explosions, splashes). EffectManager hands
// instances out and takes them back; the effect places itself, scales itself and, when it
// carries a collider (the blast tagged "Explosion"), keeps that collider live only for
// `m_colliderOffTime` seconds after each activation: a blast hurts at its start only.
//
// Lifetime: pooled (inactive, under the manager) -> shown (Play: active, returned to the
// pool by a routine after the data's duration) -> pooled. The routine runs on this
// component, so an instance taken back early (ReleaseAllEffect deactivates it) never
// returns twice.
#include "world/EffectData.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Collider2D;

class Effect : public Behaviour {
public:
    // Set in the effect file.
    Vector3 m_effectScale{1, 1, 1};
    float m_colliderOffTime = 0.0f; // seconds; 0 or less leaves the collider alone

    // Run time.
    EffectData m_effectData;  // what it was last handed out with
    Ref<Collider2D> collider; // its own collider, if any

    ::EffectType EffectType() const { return m_effectData.effectType; }
    // Remembers the data without showing anything (a fresh instance that goes straight to
    // the pool still belongs to its type's list).
    void SetData(const EffectData& data) { m_effectData = data; }

    // Parents the effect to `parent`, puts it at `pos` (local or world), applies the scale,
    // detaches it again unless `attach`, activates it and schedules its return.
    void Play(const EffectData& data, Transform* parent, Vector3 pos, bool localPos, bool attach);

    void Awake() override;
    void OnEnable() override;

    static void Reflect(TypeBuilder<Effect>& t);

private:
    Routine ReleaseAfter(float seconds);
    Routine ColliderWindow(float seconds);
};
