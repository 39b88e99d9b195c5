/*
 * Holds a rectangle's size, reports real changes through GeometryChanged and builds the shape as
 * one four-cornered convex polygon.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/ShapeBuilder.h"
#include "engine/resources/TypeRegistry.h"

void BoxCollider2D::SetSize(Vector2 s) {
    if (s == size_) return;
    size_ = s;
    GeometryChanged();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& out) const {
    // A negative size gives the same box as a positive one: (-2, 1) has half extents (1, 0.5).
    Vector2 h = glm::abs(size_) * 0.5f;
    Vector2 o = offset();
    out.Convex({o + Vector2(-h.x, -h.y), o + Vector2(h.x, -h.y), o + Vector2(h.x, h.y), o + Vector2(-h.x, h.y)});
}

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& t) {
    t.Property<Vector2>("size", [](const BoxCollider2D& c) { return c.size(); },
                        [](BoxCollider2D& c, const Vector2& v) { c.SetSize(v); });
}
