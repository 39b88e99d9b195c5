#pragma once
// A 2D rigid body. The colliders on this object and below it (down to the next
// Rigidbody2D) are its shapes. Units: metres, kilograms, seconds; angles in degrees,
// counter-clockwise positive.
//
// Who owns the pose:
//   - while simulated, the physics step writes the body's world pose to the transform after
//     every fixed step (the object may be a child of other objects);
//   - moving the transform from game code teleports the body at the start of the next step
//     (its velocity is kept);
//   - a body that is not simulated takes part in no contact and no motion and follows its
//     transform; simulated again, it starts from the transform's current pose with zero
//     velocity.
//
// When changes take effect: velocity, damping, gravity scale and impulses at once; forces
// (ForceMode2D::Force) are summed and applied over the next step; bodyType, simulated,
// mass and freezeRotation at the start of the next step, or at the end of the contact
// dispatch when changed from a contact callback (Box2D may not change inside its callbacks).
//
// Box2D reports no contact between a kinematic body and a static one, triggers included.
// Something moved by code that must still meet static walls and ground (the launched fist)
// is a Dynamic body with gravityScale 0 whose velocity is set every FixedUpdate; a
// Kinematic one would pass through the stage silently.
//
// Speed for game rules is the magnitude of velocity() (metres per second).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

#include <cstdint>
#include <vector>

class Collider2D;
class PhysicsWorld;
class Transform;
class b2Body;
template <typename C> class TypeBuilder;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
// Force: a force in newtons applied over the next step. Impulse: a change of momentum now.
enum class ForceMode2D { Force = 0, Impulse = 1 };
// Continuous makes the body a Box2D bullet (no tunnelling through other moving bodies).
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

class Rigidbody2D : public Behaviour {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    // true = Kinematic, false = Dynamic.
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic);
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Degrees per second.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Kilograms. With useAutoMass the mass is the colliders' density times their area;
    // otherwise `mass` is spread over the colliders' area.
    float mass() const;
    void SetMass(float kg);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool on);
    // Rotational inertia about the centre of mass (kg m^2).
    float inertia() const;
    Vector2 worldCenterOfMass() const;

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    // Linear damping (per second).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

    // World position of the body's origin (its object's position) and its angle in degrees,
    // where the last step (or a teleport) left them.
    Vector2 position() const;
    float rotation() const;
    // Teleports the body (and its transform).
    void SetPosition(Vector2 p);
    void SetRotation(float degrees);
    // Moves the body to the target during the next step, with the velocity that takes it
    // there (so it pushes what is in the way); afterwards its own velocity is restored.
    // For kinematic bodies mostly; ignored while not simulated.
    void MovePosition(Vector2 target);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // Newton metres (Force) or angular impulse (Impulse), counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const;

    // Colliders currently attached to this body.
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

    static void Reflect(TypeBuilder<Rigidbody2D>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void MarkDirty(uint8_t flags);
    void QueueForces();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    Vector2 velocity_{0, 0};
    float angularVelocity_ = 0; // degrees per second, used until the Box2D body exists
    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;

    // Owned by PhysicsWorld. What the write-back after every step reads comes first, together.
    b2Body* body_ = nullptr;
    Transform* tf_ = nullptr;
    float lastX_ = 0, lastY_ = 0, lastAngle_ = 0; // pose last written to the transform
    float baseAngle_ = 0;                 // Box2D angle (radians) when the pose was last taken
    float baseCos_ = 1, baseSin_ = 0;     // of baseAngle_
    float baseZ_ = 0;
    unsigned stamp_ = 0;         // transform stamp after the last sync
    unsigned writtenStamp_ = 0;  // transform stamp right after this step's write-back
    unsigned writeStep_ = 0;     // the world's write-back that last wrote this body
    bool awakeLastStep_ = true;
    bool parentIsOffset_ = false; // the parent only moves things (no turn, no scale)
    // The parent's world-to-local mapping, kept while the parent does not move (a stage's
    // bodies all sit under a stage root that stays put).
    unsigned invParentStamp_ = 0;
    const Transform* invParent_ = nullptr;
    Quaternion baseRotation_{1, 0, 0, 0}; // transform rotation when the pose was last taken
    Quaternion parentInverseRotation_{1, 0, 0, 0};
    Vector3 parentOffset_{0, 0, 0};       // the translation of parentInverse_
    Matrix4 parentInverse_{1.0f};
    bool registered_ = false;
    uint8_t dirty_ = 0;
    bool massDirty_ = false;
    bool forcesQueued_ = false;
    int index_ = -1;
    Vector2 pendingForce_{0, 0}, pendingImpulse_{0, 0};
    float pendingTorque_ = 0, pendingAngularImpulse_ = 0;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector2 movePosition_{0, 0};
    float moveRotation_ = 0;
    Vector2 savedVelocity_{0, 0};
    float savedAngularVelocity_ = 0;
    std::vector<Collider2D*> colliders_;
};
