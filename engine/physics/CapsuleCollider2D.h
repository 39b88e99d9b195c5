#pragma once
// A capsule collider: a box with round ends, `size` being its full width and height.
// Vertical capsules have their round ends at the top and bottom (radius size.x / 2),
// horizontal ones at the sides (radius size.y / 2). When the long side is not longer than
// the short one the capsule is a circle.
//
// Box2D has no capsule shape: it is built from one box and two circles, which count as one
// collider for contact events.
#include "engine/physics/Collider2D.h"

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D d);

    static void Reflect(TypeBuilder<CapsuleCollider2D>& t);

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    Vector2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};
