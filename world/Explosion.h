#pragma once
// The parameters of a blast, carried by every explosion object (a fist's impact effect, a
// bomb's blast, a rocket's blast) next to its collider tagged "Explosion". The victims read
// them when that collider touches them: an enemy with hit points loses `damage`, a killed
// character's ragdoll parts are thrown with `addForce` (loose structures with
// `addForceStruct`), falling off over `explosionRadius`, plus an upward push set by
// `upliftModifier` (PhysicsExt::AddExplosionForce2). With `punchExplosion` the victims fly
// the way the fist was steered instead of away from the contact point.
//
// A collider tagged "Explosion" without this component counts as force 500, radius 10,
// uplift 0.5, no damage and a plain explosion (see the Default* constants).
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

class Explosion : public Behaviour {
public:
    static constexpr float DefaultForce = 500.0f;
    static constexpr float DefaultRadius = 10.0f;
    static constexpr float DefaultUplift = 0.5f;

    float damage = 1.0f;
    float addForce = 400.0f;
    float addForceStruct = 400.0f;
    float explosionRadius = 3.0f;
    float upliftModifier = 0.5f;
    bool punchExplosion = false;

    float Damage() const { return damage; }
    float AddForce() const { return addForce; }
    float AddForceStruct() const { return addForceStruct; }
    float ExplosionRadius() const { return explosionRadius; }
    float UpliftModifier() const { return upliftModifier; }
    bool PunchExplosion() const { return punchExplosion; }

    static void Reflect(TypeBuilder<Explosion>& t) {
        t.Field("damage", &Explosion::damage);
        t.Field("addForce", &Explosion::addForce);
        t.Field("addForceStruct", &Explosion::addForceStruct);
        t.Field("explosionRadius", &Explosion::explosionRadius);
        t.Field("upliftModifier", &Explosion::upliftModifier);
        t.Field("punchExplosion", &Explosion::punchExplosion);
    }
};
