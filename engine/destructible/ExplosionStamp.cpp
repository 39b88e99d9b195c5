/*
 * Builds a cut from the object's current transform and hands it to DestructibleSprite::CutAll,
 * either when Stamp is called or when the object is enabled with stampOnEnable set.
 */
#include "engine/destructible/ExplosionStamp.h"

#include "engine/destructible/DestructibleSprite.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <cmath>

void ExplosionStamp::Reflect(TypeBuilder<ExplosionStamp>& t) {
    t.Field("shape", &ExplosionStamp::shape);
    t.Field("size", &ExplosionStamp::size);
    t.Field("stampOnEnable", &ExplosionStamp::stampOnEnable);
    t.Method("Stamp", &ExplosionStamp::StampFromEvent);
}

DestructibleCut ExplosionStamp::MakeCut() const {
    const Transform* t = transform();
    const Vector3 p = t->position(), s = t->lossyScale();
    const Vector3 right = t->right();
    DestructibleCut cut;
    cut.shape = shape;
    cut.from = cut.to = Vector2(p.x, p.y);
    // A mirrored object has a negative scale, so the absolute value keeps the halves positive:
    // size 2 at scale -3 gives 3.
    cut.halfSize = Vector2(std::fabs(size.x * s.x), std::fabs(size.y * s.y)) * 0.5f;
    cut.angle = std::atan2(right.y, right.x) * Mathf::Rad2Deg;
    return cut;
}

int ExplosionStamp::Stamp() { return DestructibleSprite::CutAll(MakeCut()); }

void ExplosionStamp::OnEnable() {
    if (stampOnEnable) Stamp();
}
