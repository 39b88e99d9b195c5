/*
 * Holds the outlines of a polygon collider and hands them to a ShapeBuilder. Each setter replaces
 * stored points and then calls GeometryChanged, while BuildShapes later reads whatever is stored
 * at that moment. Points are kept without the collider's offset, which is added only while
 * building.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/physics/ShapeBuilder.h"
#include "engine/resources/TypeRegistry.h"

PolygonCollider2D::PolygonCollider2D() : paths_{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}} {}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    // Returned by reference for a bad index, so it has to outlive the call.
    static const std::vector<Vector2> none;
    if (index < 0 || index >= pathCount()) return none;
    return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) return;
    // Skipped indices become empty paths: SetPath(3) on one path leaves 1 and 2 empty, and
    // BuildShapes passes over them.
    if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
    paths_[static_cast<size_t>(index)] = std::move(points);
    GeometryChanged();
}

void PolygonCollider2D::SetPaths(std::vector<std::vector<Vector2>> paths) {
    paths_ = std::move(paths);
    GeometryChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    paths_.assign(1, std::move(points));
    GeometryChanged();
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& out) const {
    bool any = false;
    for (size_t i = 0; i < paths_.size(); ++i) {
        if (paths_[i].empty()) continue;
        any = true;
        // The offset goes into a copy, otherwise it would add up with each rebuild.
        std::vector<Vector2> path = paths_[i];
        for (Vector2& p : path) p += offset();
        out.Outline(path, static_cast<int>(i));
    }
    if (!any) out.Error("no points");
}

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) {
    t.Property<std::vector<Vector2>>("points", [](const PolygonCollider2D& c) { return c.points(); },
                                     [](PolygonCollider2D& c, const std::vector<Vector2>& v) { c.SetPoints(v); });
    t.Property<std::vector<std::vector<Vector2>>>(
        "paths", [](const PolygonCollider2D& c) { return c.paths(); },
        [](PolygonCollider2D& c, const std::vector<std::vector<Vector2>>& v) { c.SetPaths(v); });
}
