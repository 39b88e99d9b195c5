/*
 * Hands the circle's offset and radius to the shape builder, and marks the geometry dirty only
 * when the radius really changes, so setting the same value costs no rebuild.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/ShapeBuilder.h"
#include "engine/resources/TypeRegistry.h"

void CircleCollider2D::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    GeometryChanged();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& out) const { out.Circle(offset(), radius_); }

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& t) {
    t.Property<float>("radius", [](const CircleCollider2D& c) { return c.radius(); },
                      [](CircleCollider2D& c, const float& v) { c.SetRadius(v); });
}
