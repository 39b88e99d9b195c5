/*
 * Hands its points to the shape builder as edges, and marks the geometry dirty each time the
 * points are set.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/ShapeBuilder.h"
#include "engine/resources/TypeRegistry.h"

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    GeometryChanged();
}

void EdgeCollider2D::BuildShapes(ShapeBuilder& out) const {
    // Works on a copy, so points() stays free of the offset.
    std::vector<Vector2> pts = points_;
    for (Vector2& p : pts) p += offset();
    out.Edges(pts);
}

void EdgeCollider2D::Reflect(TypeBuilder<EdgeCollider2D>& t) {
    t.Property<std::vector<Vector2>>("points", [](const EdgeCollider2D& c) { return c.points(); },
                                     [](EdgeCollider2D& c, const std::vector<Vector2>& v) { c.SetPoints(v); });
}
