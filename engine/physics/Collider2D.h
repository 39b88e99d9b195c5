#pragma once
// Base of the 2D colliders (circle, box, capsule, polygon, edge, chain).
//
// A collider belongs to the nearest enabled Rigidbody2D on its object or above it in the
// hierarchy; its shape is placed from the transform between the two and scaled by the
// object's lossy scale. A collider with no body above it is part of the static world: it
// gets a static body of its own that follows its transform whenever the transform moves.
// The object's layer decides what it collides with (Physics2D::IgnoreLayerCollision).
//
// Contacts: solid colliders send OnCollisionEnter2D/Exit2D, and when either side is a
// trigger both sides get OnTriggerEnter2D/Exit2D instead; see Collision2D.h for who
// receives them. Disabling the collider (or its object) ends its contacts: each touching
// partner gets its Exit.
//
// Shape changes (offset, size, radius, points, isTrigger, the object's scale) take effect at
// the start of the next physics step, or at the end of the contact dispatch when made from
// a contact callback. Size changes keep existing contacts; switching isTrigger ends them
// and they begin again as the other kind.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Rigidbody2D;
class PhysicsWorld;
class ShapeBuilder;
class b2Body;
class b2Fixture;
class Transform;
template <typename C> class TypeBuilder;
template <typename S> class RecordBuilder;

// Surface of a collider: friction (0 = ice) and bounciness (0 = no bounce, 1 = elastic).
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
    static void Reflect(RecordBuilder<PhysicsMaterial2D>& r);
};

// An axis-aligned box in world units.
struct Bounds2D {
    Vector2 min{0, 0};
    Vector2 max{0, 0};
    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
    Vector2 extents() const { return (max - min) * 0.5f; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool t);
    // Mass per square metre, used when the body's useAutoMass is on.
    float density() const { return density_; }
    void SetDensity(float d);
    const PhysicsMaterial2D& sharedMaterial() const { return material_; }
    void SetSharedMaterial(const PhysicsMaterial2D& m);
    float friction() const { return material_.friction; }
    void SetFriction(float f);
    float bounciness() const { return material_.bounciness; }
    void SetBounciness(float b);

    // The body this collider moves with, or null for the static world.
    Rigidbody2D* attachedRigidbody() const;
    // World-space box around the collider's shapes (empty at the object's position when it
    // has none).
    Bounds2D bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // True while the two colliders touch (after the last step).
    bool IsTouching(const Collider2D* other) const;
    // Number of Box2D shapes built for this collider (0 when its geometry was rejected).
    int shapeCount() const;

    static void Reflect(TypeBuilder<Collider2D>& t);

protected:
    Collider2D() = default;
    // The geometry changed: rebuilt at the next step.
    void GeometryChanged();
    // Adds this collider's shapes in its local units (offset included).
    virtual void BuildShapes(ShapeBuilder& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ShapeBuilder;
    void MarkDirty(uint8_t flags);

    Vector2 offset_{0, 0};
    bool isTrigger_ = false;
    float density_ = 1.0f;
    PhysicsMaterial2D material_;

    // Owned by PhysicsWorld.
    bool registered_ = false;
    uint8_t dirty_ = 0;
    int index_ = -1;        // in the world's collider list
    int watchIndex_ = -1;   // in the list of colliders whose own transform is watched
    unsigned stamp_ = 0;    // transform stamp at the last sync
    Transform* tf_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    b2Body* ownStatic_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    float toBody_[6] = {1, 0, 0, 1, 0, 0}; // the Affine2D the shapes were built with
    size_t shapeReport_ = 0;               // what was last logged about its geometry
};
