/*
 * Keeps a rigid body's settings in fields and mirrors them to a Box2D body while one exists.
 * Simple values such as velocity and drag go straight to that body, whereas type, simulation and
 * rotation-lock changes are flagged for PhysicsWorld to apply when Box2D may be changed. Forces
 * and move targets are collected here and queued for the next fixed step. Angles are degrees in
 * this interface and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"

using namespace physics_detail;

namespace {
// A body whose settings are pending cannot take an impulse directly: Box2D would apply it
// to the old state (a disabled body, or the wrong type).
bool Direct(const b2Body* b, uint8_t dirty) { return b && !dirty && b->IsEnabled() && b->GetType() == b2_dynamicBody; }

// The z part of the 3D cross product; positive means b lies counterclockwise from a.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
} // namespace

Rigidbody2D::~Rigidbody2D() {
    // Instance rather than Get, so that destroying a component cannot create a world.
    if (registered_)
        if (PhysicsWorld* w = PhysicsWorld::Instance()) w->RemoveBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->RemoveBody(this);
}

void Rigidbody2D::MarkDirty(uint8_t flags) {
    // An unregistered component only keeps the setting in its field.
    if (registered_) PhysicsWorld::Get().MarkBodyDirty(this, flags);
}

void Rigidbody2D::QueueForces() {
    if (registered_) PhysicsWorld::Get().QueueForces(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    MarkDirty(PhysicsWorld::BodyType);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    // Passing false selects Dynamic whatever the type was, so it also turns a Static body into a
    // Dynamic one.
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (simulated) {
        // It starts again at rest; whatever game code sets after this call stands.
        velocity_ = Vector2(0, 0);
        angularVelocity_ = 0;
        if (body_) {
            body_->SetLinearVelocity(b2Vec2_zero);
            body_->SetAngularVelocity(0);
        }
    }
    MarkDirty(PhysicsWorld::BodySimulated);
}

// While a body exists it is the source, because the simulation changes its velocity without going
// through SetVelocity.
Vector2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    // Box2D ignores this on a static body, which then still reads back as zero although the field
    // keeps v.
    if (body_) body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

float Rigidbody2D::mass() const {
    // Applies waiting mass and collider changes first, so the result matches the latest settings.
    // While the world is locked nothing is applied and the body's present mass is returned.
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->FlushIfAllowed();
    // Box2D reports zero mass for bodies that are not dynamic, so those return the configured
    // value.
    if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::SetMass(float kg) {
    mass_ = kg;
    // With automatic mass on, the number is only stored.
    if (registered_ && !useAutoMass_) PhysicsWorld::Get().MarkMassDirty(this);
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    if (on == useAutoMass_) return;
    useAutoMass_ = on;
    if (registered_) PhysicsWorld::Get().MarkMassDirty(this);
}

float Rigidbody2D::inertia() const {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->FlushIfAllowed();
    if (!body_) return 0;
    b2Vec2 c = body_->GetLocalCenter();
    // Box2D gives inertia about the body's origin; subtracting mass times squared distance moves
    // it to the center of mass. With mass 2, center (3, 0) and a reported 23, the result is 23 - 2
    // * 9 = 5.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

Vector2 Rigidbody2D::worldCenterOfMass() const { return body_ ? FromB2(body_->GetWorldCenter()) : position(); }

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        // Box2D does not wake a body when its gravity scale changes, so a sleeping one would stay
        // where it is.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetDrag(float d) {
    drag_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    if (on == freezeRotation_) return;
    freezeRotation_ = on;
    MarkDirty(PhysicsWorld::BodyFlags);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    // A Box2D bullet is also swept against other moving bodies; ordinary dynamic bodies are swept
    // only against non-dynamic ones.
    if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

Vector2 Rigidbody2D::position() const {
    if (body_) return FromB2(body_->GetPosition());
    return Vector2(transform()->position());
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap its angle, so this can exceed 360 after several turns; the quaternion
    // used below carries no turn count.
    if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
    return PlaneAngle(transform()->rotation()) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetPosition(Vector2 p) {
    Transform* t = transform();
    t->SetPosition(Vector3(p.x, p.y, t->position().z));
    PhysicsWorld* w = PhysicsWorld::Instance();
    // The transform is always set, but the body is moved at once only when the world is unlocked.
    // Otherwise the stamp comparison in the fixed step finds the moved transform.
    if (body_ && w && !w->Locked()) w->PushPose(this);
}

void Rigidbody2D::SetRotation(float degrees) {
    Transform* t = transform();
    Quaternion q = t->rotation();
    // Only the difference is applied: from 30 to 90 degrees the turn is 60, in radians.
    // Multiplying on the left turns about the world z axis and so keeps any tilt out of the plane.
    float turn = degrees * Mathf::Deg2Rad - PlaneAngle(q);
    t->SetRotation(glm::angleAxis(turn, Vector3(0, 0, 1)) * q);
    PhysicsWorld* w = PhysicsWorld::Instance();
    if (body_ && w && !w->Locked()) w->PushPose(this);
}

void Rigidbody2D::MovePosition(Vector2 target) {
    // A second call before the step replaces the target, unlike forces, which add up.
    movePosition_ = target;
    hasMovePosition_ = true;
    QueueForces();
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveRotation_ = degrees;
    hasMoveRotation_ = true;
    QueueForces();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!registered_) return;
    if (mode == ForceMode2D::Force) {
        // A force acts over time, so it is summed until the step applies it.
        pendingForce_ += force;
    } else if (Direct(body_, dirty_)) {
        // An impulse changes velocity at once, so velocity() already shows it after this call. The
        // true wakes a sleeping body.
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
        return;
    } else {
        pendingImpulse_ += force;
    }
    QueueForces();
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!registered_) return;
    // The turning effect about the center of mass, taken at the time of the call, so the sums need
    // no contact point. A force (0, 10) applied 2 units to the right gives 2 * 10 = 20,
    // counterclockwise.
    float torque = Cross(worldPoint - worldCenterOfMass(), force);
    if (mode == ForceMode2D::Force) {
        pendingForce_ += force;
        pendingTorque_ += torque;
    } else if (Direct(body_, dirty_)) {
        // Box2D derives the spin from the point itself, so torque is not used on this path.
        body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
        return;
    } else {
        pendingImpulse_ += force;
        pendingAngularImpulse_ += torque;
    }
    QueueForces();
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!registered_) return;
    if (mode == ForceMode2D::Force) {
        pendingTorque_ += torque;
    } else if (Direct(body_, dirty_)) {
        body_->ApplyAngularImpulse(torque, true);
        return;
    } else {
        pendingAngularImpulse_ += torque;
    }
    QueueForces();
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    // Includes the part caused by spin; without a body only the stored linear velocity is known.
    return body_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint))) : velocity_;
}

void Rigidbody2D::Sleep() {
    // Box2D clears velocity and accumulated forces when a body is put to sleep, so WakeUp does not
    // bring the old motion back.
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

// Static bodies are left out because they are never awake in Box2D and would otherwise count as
// sleeping. For them, and without a body, both this and IsAwake are false.
bool Rigidbody2D::IsSleeping() const { return body_ && body_->GetType() != b2_staticBody && !body_->IsAwake(); }

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
    using R = Rigidbody2D;
    t.Property<RigidbodyType2D>("bodyType", [](const R& r) { return r.bodyType(); },
                                [](R& r, const RigidbodyType2D& v) { r.SetBodyType(v); });
    // Writes the same setting as bodyType, so if both are set the later one decides.
    t.Property<bool>("isKinematic", [](const R& r) { return r.isKinematic(); }, [](R& r, const bool& v) { r.SetIsKinematic(v); });
    t.Property<bool>("simulated", [](const R& r) { return r.simulated(); }, [](R& r, const bool& v) { r.SetSimulated(v); });
    t.Property<Vector2>("velocity", [](const R& r) { return r.velocity(); }, [](R& r, const Vector2& v) { r.SetVelocity(v); });
    t.Property<float>("angularVelocity", [](const R& r) { return r.angularVelocity(); },
                      [](R& r, const float& v) { r.SetAngularVelocity(v); });
    // Reads the field instead of mass(), which would flush the world and could return the computed
    // mass in place of the configured one.
    t.Property<float>("mass", [](const R& r) { return r.mass_; }, [](R& r, const float& v) { r.SetMass(v); });
    t.Property<bool>("useAutoMass", [](const R& r) { return r.useAutoMass(); }, [](R& r, const bool& v) { r.SetUseAutoMass(v); });
    t.Property<float>("gravityScale", [](const R& r) { return r.gravityScale(); },
                      [](R& r, const float& v) { r.SetGravityScale(v); });
    t.Property<float>("drag", [](const R& r) { return r.drag(); }, [](R& r, const float& v) { r.SetDrag(v); });
    t.Property<float>("angularDrag", [](const R& r) { return r.angularDrag(); }, [](R& r, const float& v) { r.SetAngularDrag(v); });
    t.Property<bool>("freezeRotation", [](const R& r) { return r.freezeRotation(); },
                     [](R& r, const bool& v) { r.SetFreezeRotation(v); });
    t.Property<CollisionDetectionMode2D>("collisionDetectionMode", [](const R& r) { return r.collisionDetectionMode(); },
                                         [](R& r, const CollisionDetectionMode2D& v) { r.SetCollisionDetectionMode(v); });
}
