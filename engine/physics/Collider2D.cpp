/*
 * Connects a collider to the physics world: enabling adds it, disabling or destroying takes it
 * out. The setters touch no Box2D object; they store the value and pass a dirty flag that says
 * what kind of change it was. While the collider is not registered the flag is dropped and the
 * value just stays in its field. The shape queries read the fixtures the world built, after asking
 * it to flush pending changes.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"

using namespace physics_detail;

void PhysicsMaterial2D::Reflect(RecordBuilder<PhysicsMaterial2D>& r) {
    r.Field("friction", &PhysicsMaterial2D::friction);
    r.Field("bounciness", &PhysicsMaterial2D::bounciness);
}

// The world was given a raw pointer in OnEnable, so a collider that is still registered must leave
// before its memory goes.
Collider2D::~Collider2D() {
    if (registered_)
        if (PhysicsWorld* w = PhysicsWorld::Instance()) w->RemoveCollider(this);
}

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->RemoveCollider(this);
}

void Collider2D::MarkDirty(uint8_t flags) {
    if (registered_) PhysicsWorld::Get().MarkColliderDirty(this, flags);
}

void Collider2D::GeometryChanged() { MarkDirty(PhysicsWorld::ColliderGeometry); }

void Collider2D::SetOffset(Vector2 o) {
    if (o == offset_) return;
    offset_ = o;
    GeometryChanged();
}

void Collider2D::SetIsTrigger(bool t) {
    if (t == isTrigger_) return;
    isTrigger_ = t;
    // A contact cannot turn from solid to trigger in Box2D: end it and let it begin again.
    MarkDirty(PhysicsWorld::ColliderRebuild);
}

void Collider2D::SetDensity(float d) {
    if (d == density_) return;
    density_ = d;
    MarkDirty(PhysicsWorld::ColliderMass);
}

// The three material setters do not compare with the old value, so each call marks the material
// dirty.
void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& m) {
    material_ = m;
    MarkDirty(PhysicsWorld::ColliderMaterial);
}

void Collider2D::SetFriction(float f) {
    material_.friction = f;
    MarkDirty(PhysicsWorld::ColliderMaterial);
}

void Collider2D::SetBounciness(float b) {
    material_.bounciness = b;
    MarkDirty(PhysicsWorld::ColliderMaterial);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return PhysicsWorld::FindBodyFor(this); }

Bounds2D Collider2D::bounds() const {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->FlushIfAllowed();
    Bounds2D out;
    bool any = false;
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        // Polygons, edges and chains carry a thin skin in Box2D; it is not part of the shape.
        float skin = shape->GetType() == b2Shape::e_circle ? 0.0f : shape->m_radius;
        // A chain has one child per segment, so 4 open points give 3 boxes to join.
        for (int32 i = 0; i < shape->GetChildCount(); ++i) {
            b2AABB box;
            shape->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
            // ComputeAABB grew the box by the skin. With a skin of 0.01, a polygon from x = 0 to 2
            // comes back as -0.01 to 2.01, and this restores 0 to 2.
            Vector2 lo = FromB2(box.lowerBound) + Vector2(skin), hi = FromB2(box.upperBound) - Vector2(skin);
            // The first box replaces the default one. Joining it with {0, 0} instead would stretch
            // a collider at x = 5 to 6 back to the origin.
            if (!any) {
                out.min = lo;
                out.max = hi;
                any = true;
            } else {
                out.min = glm::min(out.min, lo);
                out.max = glm::max(out.max, hi);
            }
        }
    }
    if (!any) {
        Vector2 p(transform()->position());
        out.min = out.max = p;
    }
    return out;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->FlushIfAllowed();
    // Box2D's edges and chains have no inside and fail TestPoint everywhere, so only circles and
    // polygons can answer true.
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

int Collider2D::shapeCount() const {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->FlushIfAllowed();
    return static_cast<int>(fixtures_.size());
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    PhysicsWorld* w = PhysicsWorld::Instance();
    return w && w->IsTouching(this, other);
}

// Writes go through the setters so that they also mark the collider dirty. friction and bounciness
// change the same material_ as sharedMaterial, so the last one written wins.
void Collider2D::Reflect(TypeBuilder<Collider2D>& t) {
    t.Property<Vector2>("offset", [](const Collider2D& c) { return c.offset(); },
                        [](Collider2D& c, const Vector2& v) { c.SetOffset(v); });
    t.Property<bool>("isTrigger", [](const Collider2D& c) { return c.isTrigger(); },
                     [](Collider2D& c, const bool& v) { c.SetIsTrigger(v); });
    t.Property<float>("density", [](const Collider2D& c) { return c.density(); },
                      [](Collider2D& c, const float& v) { c.SetDensity(v); });
    t.Property<PhysicsMaterial2D>("sharedMaterial", [](const Collider2D& c) { return c.sharedMaterial(); },
                                  [](Collider2D& c, const PhysicsMaterial2D& v) { c.SetSharedMaterial(v); });
    t.Property<float>("friction", [](const Collider2D& c) { return c.friction(); },
                      [](Collider2D& c, const float& v) { c.SetFriction(v); });
    t.Property<float>("bounciness", [](const Collider2D& c) { return c.bounciness(); },
                      [](Collider2D& c, const float& v) { c.SetBounciness(v); });
}
