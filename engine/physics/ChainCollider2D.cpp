/*
 * Holds a chain's points and loop flag and passes them, shifted by the offset, to
 * ShapeBuilder::Chain.
 */
#include "engine/physics/ChainCollider2D.h"

#include "engine/physics/ShapeBuilder.h"
#include "engine/resources/TypeRegistry.h"

// Unlike SetLoop, this does not compare with the old value, so each call reports a geometry
// change.
void ChainCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    GeometryChanged();
}

void ChainCollider2D::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    GeometryChanged();
}

void ChainCollider2D::BuildShapes(ShapeBuilder& out) const {
    // The offset is added to a copy; shifting points_ itself would add it again at the next build.
    std::vector<Vector2> pts = points_;
    for (Vector2& p : pts) p += offset();
    out.Chain(pts, loop_);
}

void ChainCollider2D::Reflect(TypeBuilder<ChainCollider2D>& t) {
    t.Property<std::vector<Vector2>>("points", [](const ChainCollider2D& c) { return c.points(); },
                                     [](ChainCollider2D& c, const std::vector<Vector2>& v) { c.SetPoints(v); });
    t.Property<bool>("loop", [](const ChainCollider2D& c) { return c.loop(); },
                     [](ChainCollider2D& c, const bool& v) { c.SetLoop(v); });
}
