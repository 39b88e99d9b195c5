/*
 * Holds the settings shared by the joints and tells the physics world when a joint has to be
 * added, removed or remade. Enabling registers the component and disabling takes it out; in
 * between, the setters for the bodies, anchors and collision mark it dirty, while the break limits
 * are just stored. Derived classes build the Box2D joint in CreateJoint, and joint_ is null while
 * there is none.
 */
#include "engine/physics/Joint2D.h"

#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

using namespace physics_detail;

Joint2D::~Joint2D() {
    if (registered_)
        if (PhysicsWorld* w = PhysicsWorld::Instance()) w->RemoveJoint(this);
}

void Joint2D::OnEnable() {
    // A joint that broke starts afresh when it is enabled again.
    broken_ = false;
    PhysicsWorld::Get().AddJoint(this);
}

void Joint2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->RemoveJoint(this);
}

void Joint2D::Recreate() {
    // While the component is not registered, the changed value simply waits in its field.
    if (registered_) PhysicsWorld::Get().MarkJointDirty(this);
}

Rigidbody2D* Joint2D::connectedBody() const { return connectedBody_.get(); }

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = Ref<Rigidbody2D>(body);
    Recreate();
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Joint2D::SetEnableCollision(bool on) {
    // An unchanged value costs no remake here; the anchor and body setters mark the joint dirty
    // even then.
    if (on == enableCollision_) return;
    enableCollision_ = on;
    Recreate();
}

void Joint2D::SetAnchor(Vector2 a) {
    anchor_ = a;
    Recreate();
}

void Joint2D::SetConnectedAnchor(Vector2 a) {
    connectedAnchor_ = a;
    Recreate();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigureConnectedAnchor_ = on;
    Recreate();
}

void Joint2D::SetBreakForce(float newtons) { breakForce_ = newtons; }

void Joint2D::SetBreakTorque(float newtonMetres) { breakTorque_ = newtonMetres; }

Vector2 Joint2D::reactionForce() const {
    // Box2D keeps the impulse of the last step, so force is impulse times steps per second: with a
    // fixed step of 0.02, an impulse of 2 reads as 100 newtons.
    return joint_ ? FromB2(joint_->GetReactionForce(1.0f / Time::fixedDeltaTime)) : Vector2(0, 0);
}

float Joint2D::reactionTorque() const { return joint_ ? joint_->GetReactionTorque(1.0f / Time::fixedDeltaTime) : 0.0f; }

void Joint2D::Reflect(TypeBuilder<Joint2D>& t) {
    using J = Joint2D;
    t.Field("connectedBody", &J::connectedBody_);
    t.Property<bool>("enableCollision", [](const J& j) { return j.enableCollision(); },
                     [](J& j, const bool& v) { j.SetEnableCollision(v); });
    t.Property<Vector2>("anchor", [](const J& j) { return j.anchor(); }, [](J& j, const Vector2& v) { j.SetAnchor(v); });
    t.Property<Vector2>("connectedAnchor", [](const J& j) { return j.connectedAnchor(); },
                        [](J& j, const Vector2& v) { j.SetConnectedAnchor(v); });
    t.Property<bool>("autoConfigureConnectedAnchor", [](const J& j) { return j.autoConfigureConnectedAnchor(); },
                     [](J& j, const bool& v) { j.SetAutoConfigureConnectedAnchor(v); });
    t.Property<float>("breakForce", [](const J& j) { return j.breakForce(); }, [](J& j, const float& v) { j.SetBreakForce(v); });
    t.Property<float>("breakTorque", [](const J& j) { return j.breakTorque(); }, [](J& j, const float& v) { j.SetBreakTorque(v); });
}
