#pragma once
// A circle collider. The radius is in the object's local units and grows with the larger
// of its x and y scale. Changing the radius at run time keeps the contacts it still has.
#include "engine/physics/Collider2D.h"

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

    static void Reflect(TypeBuilder<CircleCollider2D>& t);

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    float radius_ = 0.5f;
};
