/*
 * Cuts a swept shape out of the destructible sprites each time the interval has passed, from the
 * place of the previous cut to the object's present one, which then becomes the start of the next.
 */
#include "engine/destructible/RepeatStamp.h"

#include "engine/destructible/DestructibleSprite.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <cmath>

void RepeatStamp::Reflect(TypeBuilder<RepeatStamp>& t) {
    t.Field("shape", &RepeatStamp::shape);
    t.Field("size", &RepeatStamp::size);
    t.Field("interval", &RepeatStamp::interval);
}

DestructibleCut RepeatStamp::MakeCut(Vector2 from, Vector2 to) const {
    const Transform* t = transform();
    const Vector3 s = t->lossyScale(), right = t->right();
    DestructibleCut cut;
    cut.shape = shape;
    cut.from = from;
    cut.to = to;
    cut.halfSize = Vector2(std::fabs(size.x * s.x), std::fabs(size.y * s.y)) * 0.5f;
    cut.angle = std::atan2(right.y, right.x) * Mathf::Rad2Deg;
    return cut;
}

void RepeatStamp::OnEnable() {
    const Vector3 p = transform()->position();
    // Start and end of the first cut are the same point, so a move made while disabled leaves no
    // tunnel.
    last_ = Vector2(p.x, p.y);
    timer_ = 0;
    stamps_ = 0;
    StampNow();
}

void RepeatStamp::StampNow() {
    const Vector3 p = transform()->position();
    const Vector2 at(p.x, p.y);
    DestructibleSprite::CutAll(MakeCut(last_, at));
    last_ = at;
    timer_ = 0;
    ++stamps_;
}

void RepeatStamp::LateUpdate() {
    timer_ += Time::deltaTime();
    // The small margin keeps rounding in the summed frame times from delaying a cut by a frame.
    if (timer_ + 1e-6f >= interval) StampNow();
}
