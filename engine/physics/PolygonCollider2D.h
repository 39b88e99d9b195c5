#pragma once
// A collider made of one or more closed outlines ("paths") of local points. Each path must
// be simple (it does not cross itself) and may be concave and of either winding; it is
// split into convex pieces of at most 8 corners for Box2D. Pieces too thin to use are
// dropped with a warning; a path that yields nothing is logged as an error and skipped.
// Paths are independent solids (no holes).
#include "engine/physics/Collider2D.h"

#include <vector>

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();

    int pathCount() const { return static_cast<int>(paths_.size()); }
    const std::vector<Vector2>& GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> points);
    const std::vector<std::vector<Vector2>>& paths() const { return paths_; }
    void SetPaths(std::vector<std::vector<Vector2>> paths);
    // The first path ("points" in prefab files); setting it leaves exactly one path.
    const std::vector<Vector2>& points() const { return GetPath(0); }
    void SetPoints(std::vector<Vector2> points);

    static void Reflect(TypeBuilder<PolygonCollider2D>& t);

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    std::vector<std::vector<Vector2>> paths_;
};
