#pragma once
// A line of two-sided segments through `points` (local units): things collide with it from
// either side. Points closer together than 5 mm are merged.
#include "engine/physics/Collider2D.h"

#include <vector>

class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

    static void Reflect(TypeBuilder<EdgeCollider2D>& t);

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};
