#pragma once
// A rectangle collider of `size` (local units, centred on the offset).
#include "engine/physics/Collider2D.h"

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s);

    static void Reflect(TypeBuilder<BoxCollider2D>& t);

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    Vector2 size_{1, 1};
};
