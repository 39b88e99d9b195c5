/*
 * Builds a capsule from a convex box and two end circles, or from a single circle when the
 * straight middle is too short. The setters call GeometryChanged only when a value really changes.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/resources/TypeRegistry.h"

void CapsuleCollider2D::SetSize(Vector2 s) {
    if (s == size_) return;
    size_ = s;
    GeometryChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D d) {
    if (d == direction_) return;
    direction_ = d;
    GeometryChanged();
}

void CapsuleCollider2D::BuildShapes(ShapeBuilder& out) const {
    Vector2 s = glm::abs(size_);
    Vector2 o = offset();
    bool vertical = direction_ == CapsuleDirection2D::Vertical;
    // Across the capsule: the round ends' radius; along it: the straight middle.
    float radius = (vertical ? s.x : s.y) * 0.5f;
    // The default size (0.5, 1), standing vertical, has radius 0.25 and half = 0.5 - 0.25 = 0.25,
    // so the circle centres lie 0.25 above and below the offset.
    float half = (vertical ? s.y : s.x) * 0.5f - radius;
    // A circle cannot stretch along one axis, so its radius follows only the scale across the
    // capsule.
    float radiusScale = vertical ? out.toBody().ScaleX() : out.toBody().ScaleY();
    float lengthScale = vertical ? out.toBody().ScaleY() : out.toBody().ScaleX();
    // The middle is measured after scaling, so a capsule shrunk far enough along its length also
    // becomes one circle.
    if (half * lengthScale <= ConvexDecomposition::kLinearSlop) {
        out.CircleBodyRadius(o, radius * radiusScale);
        return;
    }
    Vector2 axis = vertical ? Vector2(0, half) : Vector2(half, 0);
    Vector2 across = vertical ? Vector2(radius, 0) : Vector2(0, radius);
    out.Convex({o - axis - across, o - axis + across, o + axis + across, o + axis - across});
    out.CircleBodyRadius(o + axis, radius * radiusScale);
    out.CircleBodyRadius(o - axis, radius * radiusScale);
}

void CapsuleCollider2D::Reflect(TypeBuilder<CapsuleCollider2D>& t) {
    t.Property<Vector2>("size", [](const CapsuleCollider2D& c) { return c.size(); },
                        [](CapsuleCollider2D& c, const Vector2& v) { c.SetSize(v); });
    t.Property<CapsuleDirection2D>("direction", [](const CapsuleCollider2D& c) { return c.direction(); },
                                   [](CapsuleCollider2D& c, const CapsuleDirection2D& v) { c.SetDirection(v); });
}
