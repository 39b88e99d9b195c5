#pragma once
// What a behaviour receives in OnCollisionEnter2D / OnCollisionExit2D, seen from the
// receiver's side.
//
// Who is told: the behaviours of the collider's object and, when the collider belongs to a
// body on another object, the behaviours of the body's object too. As in the engine this
// game was designed for, disabled behaviours on an active object are told as well (so a
// collision can enable them); destroyed ones are not.
//
// When: contacts are collected during the physics step and delivered after it, once the
// transforms carry the new poses. Exactly one Enter per touch (a pair of colliders that
// starts touching, however many Box2D shapes they are made of) and one Exit when it ends,
// including when a collider is disabled or destroyed or a body stops being simulated.
// Disabling or destroying a collider or body outside a step delivers its Exits right away,
// from inside that call; other changes that end a touch (body type, isTrigger, simulated)
// deliver theirs when they are applied, at the start of the next step. A collider or object
// destroyed with DestroyImmediate during the delivery gets no further callbacks, and a pair
// whose Enter was skipped that way gets no Exit either.
//
// Pointers in a Collision2D are valid during the callback only; keep a Ref to hold on to
// an object. In an Exit the other side may already be destroyed (it is still readable
// during the callback).
#include "engine/scene/Math.h"

#include <vector>

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vector2 point{0, 0};   // world position
    Vector2 normal{0, 0};  // unit normal from the other collider towards the receiver's
    float separation = 0;  // negative when the shapes overlap
};

class Collision2D {
public:
    Collider2D* collider = nullptr;         // the other collider
    Collider2D* otherCollider = nullptr;    // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body (null: static world)
    Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body
    // The other side's object: its body's object when it has a body, else the collider's
    // object (collider->gameObject() is always the collider's own object).
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // At least one point for a touching contact; empty in an Exit.
    std::vector<ContactPoint2D> contacts;
    // Velocity of the other body at the contact point minus the receiver's, taken when the
    // contact began, before the solver changed it. Its magnitude is the impact speed.
    Vector2 relativeVelocity{0, 0};

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint2D GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};
