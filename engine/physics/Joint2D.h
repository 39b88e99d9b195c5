#pragma once
// Base of the 2D joints. A joint sits on an object that has a Rigidbody2D and ties that
// body to `connectedBody`, or to a fixed point of the world when connectedBody is null.
//
// `anchor` is a point in this object's local space (scale included), `connectedAnchor` a
// point in the connected body's object space, or a world point when there is no connected
// body. With autoConfigureConnectedAnchor (the default) the connected anchor is computed
// each time the Box2D joint is made so that both anchors start at the same place.
//
// Disabling the joint (or its object) removes the Box2D joint: the bodies move apart
// freely. Enabling it again makes a new one from where the bodies are then. A joint whose
// connected body was destroyed stays detached until it is given another one. Exceeding
// breakForce or breakTorque after a step breaks the joint: it is removed and the component
// disabled (isBroken() tells).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <limits>

class Rigidbody2D;
class PhysicsWorld;
class b2Joint;
struct JointBuild;
template <typename C> class TypeBuilder;

class Joint2D : public Behaviour {
public:
    ~Joint2D() override;

    Rigidbody2D* connectedBody() const;
    void SetConnectedBody(Rigidbody2D* body);
    // The body on this joint's object.
    Rigidbody2D* attachedRigidbody() const;
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 a);
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 a);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool on);

    float breakForce() const { return breakForce_; }
    void SetBreakForce(float newtons);
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float newtonMetres);
    bool isBroken() const { return broken_; }

    // Force and torque the joint applied in the last step (zero without a Box2D joint).
    Vector2 reactionForce() const;
    float reactionTorque() const;
    // True while a Box2D joint exists for this component.
    bool hasJoint() const { return joint_ != nullptr; }

    static void Reflect(TypeBuilder<Joint2D>& t);

protected:
    Joint2D() = default;
    // Settings that need a new Box2D joint: made at the next step.
    void Recreate();
    b2Joint* joint() const { return joint_; }
    virtual b2Joint* CreateJoint(const JointBuild& build) = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    Ref<Rigidbody2D> connectedBody_;
    bool enableCollision_ = false;
    Vector2 anchor_{0, 0};
    Vector2 connectedAnchor_{0, 0};
    bool autoConfigureConnectedAnchor_ = true;
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    bool broken_ = false;

    // Owned by PhysicsWorld.
    b2Joint* joint_ = nullptr;
    bool registered_ = false;
    bool dirty_ = false;
    bool warnedNoBody_ = false;
    int index_ = -1;
};
