/*
 * Runs Box2D behind the scene's 2D components and keeps the two in agreement. Changes to bodies,
 * colliders and joints are marked in dirty lists and carried out by ApplyPending while Box2D is
 * unlocked, in the order bodies, colliders, mass, joints, since the later kinds build on the
 * earlier ones. A fixed step applies what is pending, pushes edited transforms in, applies forces,
 * steps, writes poses back and then hands out contact events. Box2D's contact callbacks just count
 * touching pairs and queue events; DispatchEvents calls game code afterwards. Change stamps on the
 * transforms tell a pose written here from one edited elsewhere.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/JointBuild.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <exception>

using namespace physics_detail;

namespace {

// Sole owner of the world. Get fills it on first use and DestroyInstance empties it; the scene is
// handed a plain pointer to the same object.
std::unique_ptr<PhysicsWorld> g_world;

template <typename T>
bool Alive(const T* p) {
    // Asks by instance id as well as by address. GetInstanceID still reads through the pointer, so
    // the memory must be readable when this is called.
    return p && Object::IsAlive(p->GetInstanceID(), static_cast<const Object*>(p));
}

// One key for a pair whichever way round it comes: ids (5, 2) and (2, 5) both give 2 in the high
// half and 5 in the low half. The casts through uint32_t keep a negative id from spreading its
// sign bits over the other half.
uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Removes every occurrence and keeps the order of the rest. It walks the whole list, which is why
// the long-lived lists use a stored index instead.
template <typename T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

b2BodyType ToB2Type(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
    }
    // Dynamic leaves the switch and lands here, as would a number outside the enum.
    return b2_dynamicBody;
}

b2Shape::Type ShapeTypeOf(ShapeBuilder::Piece::Kind k) {
    switch (k) {
    case ShapeBuilder::Piece::Kind::Circle: return b2Shape::e_circle;
    case ShapeBuilder::Piece::Kind::Polygon: return b2Shape::e_polygon;
    case ShapeBuilder::Piece::Kind::Edge: return b2Shape::e_edge;
    case ShapeBuilder::Piece::Kind::Chain: break;
    }
    return b2Shape::e_chain;
}

// The order of the six numbers is shared with LoadAffine; change both together, or the comparison
// with a collider's stored mapping goes wrong.
void StoreAffine(const Affine2D& m, float* out) {
    out[0] = m.a; out[1] = m.b; out[2] = m.c; out[3] = m.d; out[4] = m.tx; out[5] = m.ty;
}

Affine2D LoadAffine(const float* in) {
    Affine2D m;
    m.a = in[0]; m.b = in[1]; m.c = in[2]; m.d = in[3]; m.tx = in[4]; m.ty = in[5];
    return m;
}

// Shape changes smaller than this (metres, or scale units) are rounding, not edits.
constexpr float kPoseEpsilon = 1e-5f;

} // namespace

// ---- contact records -----------------------------------------------------------------------

struct PhysicsWorld::ContactEvent {
    bool enter = false;
    bool trigger = false;
    // Number of this touch, the same in its Enter and its Exit. Deliver uses it to find out who
    // was told of the Enter.
    uint32_t touch = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    // The bodies are noted when the event is recorded, since the colliders may be attached
    // elsewhere by the time it is delivered. Null for a collider that stands on its own static
    // body.
    Rigidbody2D* ra = nullptr;
    Rigidbody2D* rb = nullptr;
    Vector2 relativeVelocity{0, 0}; // b's velocity minus a's, at the contact
    Vector2 normal{0, 0};           // from a towards b
    // How many entries of points and separations are filled, 0 to 2. It stays 0 for triggers and
    // for Exit events.
    int pointCount = 0;
    Vector2 points[2];
    float separations[2] = {0, 0};
};

// Box2D's three callback interfaces in one object, so that PhysicsWorld need not derive from them.
// Box2D keeps plain pointers to it, so it has to outlive the b2World.
struct PhysicsWorld::Listeners : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
    explicit Listeners(PhysicsWorld* w) : owner(w) {}
    void BeginContact(b2Contact* c) override { owner->OnBeginContact(c); }
    void EndContact(b2Contact* c) override { owner->OnEndContact(c); }
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        // A fixture without a collider has no layer to ask about, so it collides.
        if (!a || !b) return true;
        // The mask brings a layer into 0 to 31; layer 33 is looked up as layer 1. This override
        // replaces Box2D's own category and mask test, so filter bits set on a fixture would have
        // no effect.
        return !Physics2D::GetIgnoreLayerCollision(a->gameObject()->layer & 31, b->gameObject()->layer & 31);
    }
    void SayGoodbye(b2Joint* j) override { owner->OnJointGoodbye(j); }
    // Nothing to do: the code here that destroys a body also clears the fixture lists of the
    // colliders on it.
    void SayGoodbye(b2Fixture*) override {}
    PhysicsWorld* owner;
};

// ---- the instance --------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
    // Also makes a new world after DestroyInstance, so a late call during shutdown brings physics
    // back. Code that must not do that uses Instance.
    if (!g_world) {
        g_world = std::make_unique<PhysicsWorld>();
        Scene::Current().AddSystem(g_world.get());
    }
    return *g_world;
}

// Null before the first Get and after DestroyInstance; unlike Get it creates nothing.
PhysicsWorld* PhysicsWorld::Instance() { return g_world.get(); }

void PhysicsWorld::DestroyInstance() {
    if (!g_world) return;
    // Taken out of the scene while the object still exists, so the scene is not left with a
    // pointer to a destroyed system.
    Scene::Current().RemoveSystem(g_world.get());
    g_world.reset();
}

// The listeners are made first because MakeWorld hands their address to Box2D.
PhysicsWorld::PhysicsWorld() : listeners_(std::make_unique<Listeners>(this)) {
    MakeWorld();
    events_.reserve(64);
}

void PhysicsWorld::MakeWorld() {
    world_.reset();
    world_ = std::make_unique<b2World>(ToB2(Physics2D::gravity_));
    world_->SetContactListener(listeners_.get());
    world_->SetContactFilter(listeners_.get());
    world_->SetDestructionListener(listeners_.get());
    // A default definition is a static body at the origin. It has no fixtures and no user data,
    // and it stands in for the world as the other end of a joint without a connected body.
    b2BodyDef def;
    anchorBody_ = world_->CreateBody(&def);
    // Becomes true when a body other than the anchor is made. Without it, RenewIfEmpty would
    // replace an untouched world on each pass.
    used_ = false;
}

// Box2D hands out bodies and contacts from free lists: after a whole stage was torn down the
// next one's would lie scattered in memory, and every step walks them all (a sleeping world
// measured 70% slower). An emptied world is made afresh before it fills again.
void PhysicsWorld::RenewIfEmpty() {
    // A count of 1 is the anchor body alone.
    if (!used_ || world_->GetBodyCount() != 1 || world_->GetJointCount() != 0) return;
    // The dead lists hold pointers into the present world, so they must be drained before it is
    // replaced.
    if (!deadJoints_.empty() || !deadFixtures_.empty() || !deadBodies_.empty()) return;
    MakeWorld();
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive the world only at shutdown; leave them without dangling handles.
    for (Rigidbody2D* rb : bodies_) {
        // Clearing registered_ makes a later RemoveBody return at once, so it does not use an
        // index into a list that is gone.
        rb->body_ = nullptr;
        rb->registered_ = false;
        rb->dirty_ = 0;
        rb->colliders_.clear();
    }
    for (Collider2D* c : colliders_) {
        c->fixtures_.clear();
        c->ownStatic_ = nullptr;
        c->attached_ = nullptr;
        c->registered_ = false;
        c->dirty_ = 0;
        c->watchIndex_ = -1;
    }
    for (Joint2D* j : joints_) {
        j->joint_ = nullptr;
        j->registered_ = false;
        j->dirty_ = false;
    }
    // Released here, while listeners_ still exists, rather than left to the order in which members
    // are destroyed.
    world_.reset();
}

// True inside a Box2D step and also while game callbacks run. In the second case Box2D itself
// would accept changes, but they are put off so that objects named in queued events are not torn
// down halfway through delivery.
bool PhysicsWorld::Locked() const { return dispatching_ > 0 || (world_ && world_->IsLocked()); }

// Brings Box2D up to date with marked changes without looking for moved transforms; SyncTransforms
// does that as well. While locked it does nothing, and the changes wait for the next ApplyPending.
void PhysicsWorld::FlushIfAllowed() {
    if (Locked()) return;
    if (!AnythingPending() && events_.empty()) return;
    ApplyPending();
    DispatchEvents();
}

void PhysicsWorld::SyncTransforms() {
    if (Locked()) return;
    ApplyPending();
    // Comes after ApplyPending so that bodies just created take part, and before DispatchEvents so
    // that callbacks meet a world that matches the transforms.
    PushPoses();
    DispatchEvents();
}

// Covers structural changes only. Queued forces wait for the step, and undelivered events are
// tested separately by FlushIfAllowed.
bool PhysicsWorld::AnythingPending() const {
    return !dirtyBodies_.empty() || !dirtyColliders_.empty() || !massDirty_.empty() || !dirtyJoints_.empty() ||
           !deadJoints_.empty() || !deadFixtures_.empty() || !deadBodies_.empty() || refilter_;
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(float dt) {
    if (!world_ || dt <= 0) return;
    // A nested step would move bodies and queue new events in the middle of a delivery round.
    if (dispatching_ > 0) {
        Log::Error("Physics: a step was asked for from inside a contact callback; ignored");
        return;
    }
    ApplyPending();
    // Sends the Exits caused by the pending changes before the step. Callbacks may move objects or
    // queue forces, so poses and forces are read after this.
    DispatchEvents();
    PushPoses();
    ApplyForces(dt);
    if (world_->GetContinuousPhysics() != Physics2D::continuousPhysics) world_->SetContinuousPhysics(Physics2D::continuousPhysics);
    world_->Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);
    // Transforms are written before the last DispatchEvents, so contact callbacks see the poses
    // that this step produced.
    WriteBack();
    EndMoves();
    CheckBreaks(dt);
    DispatchEvents();
}

void PhysicsWorld::PushPoses() {
    for (Rigidbody2D* rb : bodies_)
        if (rb->body_ && rb->tf_->changeStamp() != rb->stamp_) PushPose(rb);
    movedScratch_.clear();
    for (Collider2D* c : watched_)
        if (c->tf_->changeStamp() != c->stamp_) movedScratch_.push_back(c);
    for (Collider2D* c : movedScratch_) WatchedMoved(c);
    // The two walks above may have marked colliders for new geometry or another body; the step
    // must not run with the old shapes.
    if (AnythingPending()) ApplyPending();
}

// Takes a transform's pose into Box2D and makes it the new base from which WritePose measures
// turns.
void PhysicsWorld::PushPose(Rigidbody2D* rb) {
    b2Body* b = rb->body_;
    if (!b || world_->IsLocked()) return;
    Transform* t = rb->tf_;
    const Matrix4& m = t->localToWorldMatrix();
    Vector3 p(m[3]);
    Quaternion q = t->rotation();
    float angle = PlaneAngle(q);
    // Stored before the check for finite values, so a bad pose is reported once for each change of
    // the transform and not in every step.
    rb->stamp_ = t->changeStamp();
    if (!Finite(p) || !std::isfinite(angle)) {
        Log::Errorf("Physics: '{}' has a position or rotation that is not a number; its body stays where it was",
                    rb->gameObject()->Path());
        return;
    }
    // Keep Box2D's angle continuous: joint limits measure it without wrapping.
    float current = b->GetAngle();
    // From an angle of 3.1 to a transform angle of -3.1 the difference is -6.2, which wraps to
    // about 0.083. The body goes on to 3.183 instead of turning back almost a full circle.
    angle = current + WrapPi(angle - current);
    b2Vec2 np(p.x, p.y);
    // A change of scale or depth also alters the stamp. Skipping the call then lets a sleeping
    // body sleep on.
    if (np != b->GetPosition() || angle != current) {
        b->SetTransform(np, angle);
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
    rb->baseRotation_ = q;
    SetBaseAngle(rb, angle);
    rb->baseZ_ = p.z;
    rb->lastX_ = np.x;
    rb->lastY_ = np.y;
    rb->lastAngle_ = angle;
    // A scale change of the body's own object reshapes its colliders there.
    for (Collider2D* c : rb->colliders_) {
        // Watched colliders sit on other objects and are compared in WatchedMoved. The rest share
        // the body's transform and have no other check.
        if (c->watchIndex_ >= 0) continue;
        Affine2D now = ColliderToBody(c, t);
        if (!now.NearlyEquals(LoadAffine(c->toBody_), kPoseEpsilon)) MarkColliderDirty(c, ColliderGeometry);
    }
}

// Handles a collider whose own transform changed: first whether it still belongs to the same body,
// then where its static body stands, and last whether its shape differs.
void PhysicsWorld::WatchedMoved(Collider2D* c) {
    c->stamp_ = c->tf_->changeStamp();
    Rigidbody2D* want = FindBodyFor(c);
    // The second case is a collider that was skipped for a bad pose and has no static body yet;
    // marking it gives it another try.
    if (want != c->attached_ || (!want && !c->ownStatic_)) {
        MarkColliderDirty(c, ColliderAttach);
        return;
    }
    const Transform* frame = want ? want->tf_ : c->tf_;
    if (c->ownStatic_) {
        Vector3 p(c->tf_->localToWorldMatrix()[3]);
        float angle = PlaneAngle(c->tf_->rotation());
        if (Finite(p) && std::isfinite(angle)) {
            float current = c->ownStatic_->GetAngle();
            angle = current + WrapPi(angle - current);
            b2Vec2 np(p.x, p.y);
            if (np != c->ownStatic_->GetPosition() || angle != current) c->ownStatic_->SetTransform(np, angle);
        }
    }
    // For a standalone collider the frame is its own transform, so moving or turning it leaves
    // this mapping as it was, and only scale or skew asks for new shapes. Under a body, a shift
    // relative to that body counts too.
    Affine2D now = ColliderToBody(c, frame);
    if (!now.NearlyEquals(LoadAffine(c->toBody_), kPoseEpsilon)) MarkColliderDirty(c, ColliderGeometry);
}

void PhysicsWorld::ApplyForces(float dt) {
    for (Rigidbody2D* rb : forceBodies_) {
        // Cleared first, so a request made after this step's forces puts the body in the queue
        // again.
        rb->forcesQueued_ = false;
        b2Body* b = rb->body_;
        bool moving = b && b->IsEnabled() && b->GetType() != b2_staticBody;
        // Kinematic bodies do not respond to forces or impulses, though they do take part in the
        // moves below.
        if (moving && b->GetType() == b2_dynamicBody) {
            if (rb->pendingForce_ != Vector2(0, 0)) b->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
            if (rb->pendingTorque_ != 0) b->ApplyTorque(rb->pendingTorque_, true);
            if (rb->pendingImpulse_ != Vector2(0, 0)) b->ApplyLinearImpulseToCenter(ToB2(rb->pendingImpulse_), true);
            if (rb->pendingAngularImpulse_ != 0) b->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
        }
        // Cleared even when nothing was applied, so forces asked of a static or disabled body do
        // not pile up and burst out later.
        rb->pendingForce_ = rb->pendingImpulse_ = Vector2(0, 0);
        rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0;
        if (moving && (rb->hasMovePosition_ || rb->hasMoveRotation_)) {
            // Read after the impulses, which change velocity at once, so those survive the move
            // when EndMoves puts this velocity back.
            rb->savedVelocity_ = FromB2(b->GetLinearVelocity());
            rb->savedAngularVelocity_ = b->GetAngularVelocity();
            // The velocity that covers the distance in one step: from x = 2 to x = 3 with dt =
            // 0.02 it is 50 units a second.
            if (rb->hasMovePosition_) b->SetLinearVelocity(ToB2((rb->movePosition_ - FromB2(b->GetPosition())) / dt));
            // Takes the shorter way round: from 350 to 10 degrees the raw difference of -340 wraps
            // to +20, so the body turns forward by 20.
            if (rb->hasMoveRotation_)
                b->SetAngularVelocity(WrapPi(rb->moveRotation_ * Mathf::Deg2Rad - b->GetAngle()) / dt);
            b->SetAwake(true);
            movers_.push_back(rb);
        } else {
            // A move asked of a body that cannot move is dropped, not kept until it can.
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        }
    }
    forceBodies_.clear();
}

// Ends the one-step moves. The borrowed velocity is replaced by the saved one, separately for
// position and rotation, so that the body does not coast on at the speed of the move.
void PhysicsWorld::EndMoves() {
    for (Rigidbody2D* rb : movers_) {
        if (b2Body* b = rb->body_) {
            if (rb->hasMovePosition_) b->SetLinearVelocity(ToB2(rb->savedVelocity_));
            if (rb->hasMoveRotation_) b->SetAngularVelocity(rb->savedAngularVelocity_);
        }
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    }
    movers_.clear();
}

// Cosine and sine are kept beside the angle so that WritePose can take the difference of two
// angles without trigonometry. The three must change together.
void PhysicsWorld::SetBaseAngle(Rigidbody2D* rb, float angle) {
    rb->baseAngle_ = angle;
    rb->baseCos_ = std::cos(angle);
    rb->baseSin_ = std::sin(angle);
}

// Every moving body, every step: the turn since the pose was taken comes from the cosine and
// sine Box2D already keeps for the body (no sine of our own), and a body under a parent maps
// its world pose through the parent's inverse, worked out once while the parent stays put.
// The rotation is made fresh from unit quaternions each time, so it stays of unit length to
// rounding without being normalised again.
void PhysicsWorld::WritePose(Rigidbody2D* rb) {
    Transform* t = rb->tf_;
    Quaternion q = rb->baseRotation_;
    if (rb->lastAngle_ != rb->baseAngle_) {
        const b2Rot& r = rb->body_->GetTransform().q; // of lastAngle_
        // Cosine and sine of lastAngle_ minus baseAngle_ by the angle difference formulas. With
        // base 30 and last 120 degrees they come to 0 and 1, a quarter turn, and the half-angle
        // values below both become about 0.707.
        const float c = r.c * rb->baseCos_ + r.s * rb->baseSin_;
        const float s = r.s * rb->baseCos_ - r.c * rb->baseSin_;
        // Half the turn, with its cosine kept at or above 0 (the same rotation either way).
        float ch, sh;
        // The branch picks the larger of the two half-angle values for the square root, so the
        // divisor is at least 0.707 in size. A half turn has c = -1, where the first form would
        // divide by zero.
        if (c >= 0) {
            ch = std::sqrt(0.5f * (1.0f + c));
            sh = s / (2.0f * ch);
        } else {
            sh = std::copysign(std::sqrt(0.5f * (1.0f - c)), s);
            ch = s / (2.0f * sh);
        }
        // (ch, 0, 0, sh) * q, written out: a turn about z.
        q = Quaternion(ch * q.w - sh * q.z, ch * q.x - sh * q.y, ch * q.y + sh * q.x, ch * q.z + sh * q.w);
    }
    const Vector3 p(rb->lastX_, rb->lastY_, rb->baseZ_);
    const Transform* parent = t->parent();
    if (!parent) {
        t->SetLocalPose(p, q);
    } else {
        // The inverse is kept until the parent is another object or its stamp changes, so bodies
        // under a parent at rest share no repeated matrix inversion from step to step.
        if (rb->invParent_ != parent || rb->invParentStamp_ != parent->changeStamp()) {
            // Read the matrix first: it settles the parent, whose stamp then keys the inverse.
            const Matrix4& m = parent->localToWorldMatrix();
            rb->parentInverse_ = glm::inverse(m);
            rb->parentInverseRotation_ = glm::inverse(parent->rotation());
            // With the three axis columns equal to identity the parent only shifts its children,
            // and adding the inverse's translation is enough. Under a parent at x = 5 the offset
            // is -5, so world x = 7 becomes local x = 2.
            rb->parentIsOffset_ = m[0] == Vector4(1, 0, 0, 0) && m[1] == Vector4(0, 1, 0, 0) && m[2] == Vector4(0, 0, 1, 0);
            rb->parentOffset_ = Vector3(rb->parentInverse_[3]);
            rb->invParent_ = parent;
            rb->invParentStamp_ = parent->changeStamp();
        }
        if (rb->parentIsOffset_) t->SetLocalPose(p + rb->parentOffset_, q);
        else t->SetLocalPose(Vector3(rb->parentInverse_ * Vector4(p, 1.0f)), rb->parentInverseRotation_ * q);
    }
    // stamp_ keeps PushPoses from taking this write for an edit; writtenStamp_ lets WriteBack
    // notice that an ancestor written later has moved the transform again.
    rb->writtenStamp_ = rb->stamp_ = t->changeStamp();
    // Marks the body as written in this step, which WriteBack reads when it restamps the watched
    // colliders.
    rb->writeStep_ = writeStep_;
}

void PhysicsWorld::WriteBack() {
    written_.clear();
    ++writeStep_;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        bool awake = b->IsAwake();
        // A body that fell asleep in this step still moved in it: write that last pose.
        if (!awake && !rb->awakeLastStep_) continue;
        rb->awakeLastStep_ = awake;
        const b2Vec2& p = b->GetPosition();
        float a = b->GetAngle();
        // An awake body that did not move leaves its transform and stamp alone, so nothing that
        // depends on them is worked out again.
        if (p.x == rb->lastX_ && p.y == rb->lastY_ && a == rb->lastAngle_) continue;
        rb->lastX_ = p.x;
        rb->lastY_ = p.y;
        rb->lastAngle_ = a;
        WritePose(rb);
        written_.push_back(rb);
    }
    // A body written after its descendant body moved that descendant's transform with it:
    // write the descendants again (their pose reads the parent's new matrix).
    for (int pass = 0; pass < 16; ++pass) {
        bool again = false;
        for (Rigidbody2D* rb : written_)
            if (rb->tf_->changeStamp() != rb->writtenStamp_) {
                WritePose(rb);
                again = true;
            }
        if (!again) break;
    }
    // Colliders below a written body moved with it, not by game code.
    for (Collider2D* c : watched_)
        if (c->attached_ && c->attached_->writeStep_ == writeStep_) c->stamp_ = c->tf_->changeStamp();
}

void PhysicsWorld::CheckBreaks(float dt) {
    std::vector<Joint2D*> broken;
    // Box2D holds joint reactions as impulses; multiplied by 1/dt they become forces. An impulse
    // of 2 with dt = 0.02 gives a force of 100, and a joint whose limit is 100 holds, since it
    // must be exceeded.
    float inv = 1.0f / dt;
    for (Joint2D* j : joints_) {
        // An infinite limit cannot be exceeded, so a joint with two of them needs no reading.
        if (!j->joint_ || (std::isinf(j->breakForce_) && std::isinf(j->breakTorque_))) continue;
        float force = j->joint_->GetReactionForce(inv).Length();
        float torque = std::fabs(j->joint_->GetReactionTorque(inv));
        if (force > j->breakForce_ || torque > j->breakTorque_) broken.push_back(j);
    }
    // Broken joints are collected first, so that what SetEnabled sets off cannot disturb the walk
    // over joints_. The handle is cleared before that call, which leaves RemoveJoint nothing to
    // destroy a second time.
    for (Joint2D* j : broken) {
        world_->DestroyJoint(j->joint_);
        j->joint_ = nullptr;
        j->broken_ = true;
        j->SetEnabled(false);
    }
}

// ---- pending changes -----------------------------------------------------------------------

void PhysicsWorld::DestroyDead() {
    // Joints go before fixtures and fixtures before bodies: destroying a body frees the joints and
    // fixtures on it, and pointers still waiting in the other lists would then be stale.
    if (!deadJoints_.empty()) {
        std::vector<b2Joint*> joints;
        // Swapped into a local list because Box2D calls back while it destroys, and those
        // callbacks may touch the member lists.
        joints.swap(deadJoints_);
        for (b2Joint* j : joints) world_->DestroyJoint(j);
    }
    if (!deadFixtures_.empty()) {
        std::vector<b2Fixture*> fixtures;
        fixtures.swap(deadFixtures_);
        for (b2Fixture* f : fixtures) {
            b2Body* b = f->GetBody();
            b->DestroyFixture(f);
            Rigidbody2D* rb = BodyOf(b);
            if (rb && rb->registered_ && rb->body_ == b) MarkMassDirty(rb);
        }
    }
    if (!deadBodies_.empty()) {
        std::vector<b2Body*> bodies;
        bodies.swap(deadBodies_);
        for (b2Body* b : bodies) world_->DestroyBody(b);
    }
}

void PhysicsWorld::ApplyPending() {
    // Box2D refuses structural changes while it is locked. The dirty lists stay as they are and
    // are taken up by a later call.
    if (!world_ || world_->IsLocked()) return;
    // Work in one list can mark entries in another that was already passed, so the lists are gone
    // through again, at most four times per call. What is left after that stays marked.
    for (int pass = 0; pass < 4 && AnythingPending(); ++pass) {
        DestroyDead();
        // Sits between removal and creation: the old objects must be gone for the world to count
        // as empty, and the new ones should be placed in the fresh world.
        RenewIfEmpty();
        // Loops by index and reads the size each time, because a sync may append to the list it is
        // being called from. A new body also marks its colliders, mass and joints, which the loops
        // below reach in the same pass.
        for (size_t i = 0; i < dirtyBodies_.size(); ++i) SyncBody(dirtyBodies_[i]);
        dirtyBodies_.clear();
        for (size_t i = 0; i < dirtyColliders_.size(); ++i) SyncCollider(dirtyColliders_[i]);
        dirtyColliders_.clear();
        for (size_t i = 0; i < massDirty_.size(); ++i) ApplyMass(massDirty_[i]);
        massDirty_.clear();
        for (size_t i = 0; i < dirtyJoints_.size(); ++i) SyncJoint(dirtyJoints_[i]);
        dirtyJoints_.clear();
        if (refilter_) {
            refilter_ = false;
            // Refilter only flags a fixture's contacts; Box2D puts the question to ShouldCollide
            // again when it next updates them.
            for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
                for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
        }
    }
}

void PhysicsWorld::SyncBody(Rigidbody2D* rb) {
    // Copied and cleared before the work, so a mark set on the way counts as a new one and queues
    // the body again.
    uint8_t flags = rb->dirty_;
    rb->dirty_ = 0;
    if (!rb->registered_) return;
    // Creation reads the present settings from the component, so the individual flags no longer
    // matter.
    if (!rb->body_) {
        CreateBody(rb);
        return;
    }
    b2Body* b = rb->body_;
    if (flags & BodyType) {
        b2BodyType type = ToB2Type(rb->bodyType_);
        if (b->GetType() != type) {
            b->SetType(type);
            // SetType makes Box2D work out the mass from fixture densities, which are 0 here, so
            // ApplyMass has to supply it again. SetFixedRotation below has the same effect.
            MarkMassDirty(rb);
        }
    }
    if ((flags & BodySimulated) && rb->simulated_ != b->IsEnabled()) {
        if (rb->simulated_) {
            // Back in the simulation from wherever the transform has taken it meanwhile.
            PushPose(rb);
            b->SetEnabled(true);
            b->SetAwake(true);
            // Lets WriteBack write a last pose even if the body falls asleep in its first step
            // back.
            rb->awakeLastStep_ = true;
        } else {
            b->SetEnabled(false);
        }
    }
    if (flags & BodyFlags) {
        if (b->IsFixedRotation() != rb->freezeRotation_) {
            b->SetFixedRotation(rb->freezeRotation_);
            MarkMassDirty(rb);
        }
        b->SetBullet(rb->collisionDetection_ == CollisionDetectionMode2D::Continuous);
    }
}

// Makes the Box2D body from the component's settings and the transform's world pose, then marks
// the mass, colliders and joints that depend on it. A pose that is not finite is replaced by the
// origin, so that the body exists all the same.
void PhysicsWorld::CreateBody(Rigidbody2D* rb) {
    Transform* t = rb->tf_;
    Vector3 p(t->localToWorldMatrix()[3]);
    Quaternion q = t->rotation();
    float angle = PlaneAngle(q);
    if (!Finite(p) || !std::isfinite(angle)) {
        Log::Errorf("Physics: '{}' has a position or rotation that is not a number; its body starts at the origin",
                    rb->gameObject()->Path());
        p = Vector3(0);
        angle = 0;
        q = Quat::Identity();
    }
    b2BodyDef def;
    def.type = ToB2Type(rb->bodyType_);
    def.position.Set(p.x, p.y);
    def.angle = angle;
    def.linearVelocity = ToB2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_ * Mathf::Deg2Rad;
    def.linearDamping = rb->drag_;
    def.angularDamping = rb->angularDrag_;
    def.gravityScale = rb->gravityScale_;
    def.fixedRotation = rb->freezeRotation_;
    def.bullet = rb->collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.enabled = rb->simulated_;
    // The way back from a Box2D body to its component, which BodyOf relies on in the contact
    // callbacks.
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = world_->CreateBody(&def);
    used_ = true;
    // Base and last pose start out equal to what Box2D was given, so the first step writes the
    // transform only if the body really moved.
    rb->baseRotation_ = q;
    SetBaseAngle(rb, angle);
    rb->baseZ_ = p.z;
    rb->lastX_ = p.x;
    rb->lastY_ = p.y;
    rb->lastAngle_ = angle;
    rb->stamp_ = t->changeStamp();
    rb->awakeLastStep_ = true;
    MarkMassDirty(rb);
    // Colliders at or below the object may belong to this body now.
    for (Collider2D* c : rb->gameObject()->GetComponentsInChildren<Collider2D>(true))
        if (c->registered_) MarkColliderDirty(c, ColliderAttach);
    // Includes joints on other objects that connect to this body; SyncJoint gives up on those
    // while the body does not exist and depends on this mark to be called again.
    for (Joint2D* j : joints_)
        if (j->gameObject() == rb->gameObject() || j->connectedBody_.unchecked() == rb) MarkJointDirty(j);
}

// Finds the nearest registered body, starting at the collider's own object and going up through
// the parents. Unregistered bodies are passed over, so a collider can belong to one further up;
// null means that it stands in the static world.
Rigidbody2D* PhysicsWorld::FindBodyFor(const Collider2D* c) {
    for (Transform* t = c->transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->registered_) return rb;
    return nullptr;
}

// Maps the collider's local points into its body's frame. Just the frame's position and rotation
// are undone, so scale stays in the result and ends up in the shapes. With the body at (3, 0)
// turned by 90 degrees and the collider at (3, 2), the offset (0, 2) becomes (2, 0), along the
// body's own x axis.
Affine2D PhysicsWorld::ColliderToBody(const Collider2D* c, const Transform* frame) const {
    const Matrix4& w = c->tf_->localToWorldMatrix();
    Vector3 origin = frame == c->tf_ ? Vector3(w[3]) : Vector3(frame->localToWorldMatrix()[3]);
    float angle = PlaneAngle(frame->rotation());
    float cs = std::cos(angle), sn = std::sin(angle);
    // Rotate the collider's world mapping back by the body's angle about the body's origin.
    float a = w[0][0], b = w[0][1], cc = w[1][0], d = w[1][1];
    float tx = w[3][0] - origin.x, ty = w[3][1] - origin.y;
    Affine2D m;
    m.a = cs * a + sn * b;
    m.b = -sn * a + cs * b;
    m.c = cs * cc + sn * d;
    m.d = -sn * cc + cs * d;
    m.tx = cs * tx + sn * ty;
    m.ty = -sn * tx + cs * ty;
    return m;
}

void PhysicsWorld::SyncCollider(Collider2D* c) {
    uint8_t flags = c->dirty_;
    // Cleared even for an unregistered collider, which then leaves nothing behind to sync.
    c->dirty_ = 0;
    if (!c->registered_) return;
    Rigidbody2D* want = FindBodyFor(c);
    // A body that Box2D does not have yet cannot carry fixtures. The collider goes to the static
    // world for now, and CreateBody marks it again.
    if (want && !want->body_) want = nullptr;
    // Being on the right body is enough for an attach request, so a mark that changes nothing
    // leaves fixtures and contacts alone.
    bool placed = want ? (c->attached_ == want) : (c->ownStatic_ != nullptr);
    if (!placed || (flags & ColliderRebuild)) {
        DetachCollider(c);
        BuildFixtures(c, want);
        return;
    }
    // An edit in place is tried first because the contacts live on. Rebuilding destroys them,
    // which shows up in game code as an Exit followed by a new Enter.
    if ((flags & ColliderGeometry) && !UpdateGeometryInPlace(c)) {
        DetachCollider(c);
        BuildFixtures(c, want);
        return;
    }
    if (flags & ColliderMaterial) UpdateMaterial(c);
    if ((flags & ColliderMass) && c->attached_) MarkMassDirty(c->attached_);
}

// Must run while Box2D is unlocked. A standalone collider owns its whole body, and the fixtures go
// with it; under a shared body they are removed one by one.
void PhysicsWorld::DestroyFixtures(Collider2D* c) {
    if (c->ownStatic_) {
        world_->DestroyBody(c->ownStatic_);
        c->ownStatic_ = nullptr;
    } else {
        for (b2Fixture* f : c->fixtures_) f->GetBody()->DestroyFixture(f);
    }
    c->fixtures_.clear();
}

void PhysicsWorld::DetachCollider(Collider2D* c) {
    DestroyFixtures(c);
    if (c->attached_) {
        EraseValue(c->attached_->colliders_, c);
        // Marked while attached_ is still set; the body has lost part of its weight.
        MarkMassDirty(c->attached_);
        c->attached_ = nullptr;
    }
    SetWatched(c, false);
}

void PhysicsWorld::BuildFixtures(Collider2D* c, Rigidbody2D* want) {
    b2Body* body = nullptr;
    const Transform* frame = nullptr;
    if (want) {
        body = want->body_;
        frame = want->tf_;
        c->attached_ = want;
        want->colliders_.push_back(c);
        MarkMassDirty(want);
    } else {
        Vector3 p(c->tf_->localToWorldMatrix()[3]);
        float angle = PlaneAngle(c->tf_->rotation());
        if (!Finite(p) || !std::isfinite(angle)) {
            Log::Errorf("Physics: '{}' has a position or rotation that is not a number; its collider is skipped",
                        c->gameObject()->Path());
            // With its stamp taken and the collider watched, the next change of its transform
            // leads through WatchedMoved to another attempt.
            c->stamp_ = c->tf_->changeStamp();
            SetWatched(c, true);
            return;
        }
        b2BodyDef def;
        def.position.Set(p.x, p.y);
        def.angle = angle;
        c->ownStatic_ = world_->CreateBody(&def);
        used_ = true;
        body = c->ownStatic_;
        frame = c->tf_;
    }
    Affine2D toBody = ColliderToBody(c, frame);
    // Kept as the mapping from which the shapes were made, against which PushPose and WatchedMoved
    // measure later changes.
    StoreAffine(toBody, c->toBody_);
    c->stamp_ = c->tf_->changeStamp();
    // A collider on the body's own object needs no watching, since PushPose checks it whenever
    // that transform changes. Children and standalone colliders have no such check.
    SetWatched(c, c->ownStatic_ || c->attached_->gameObject() != c->gameObject());

    ShapeBuilder shapes(toBody, *c);
    c->BuildShapes(shapes);
    shapes.Report(c->shapeReport_);
    for (const ShapeBuilder::Piece& piece : shapes.pieces()) {
        b2FixtureDef fd;
        fd.friction = c->material_.friction;
        fd.restitution = c->material_.bounciness;
        fd.density = 0; // mass comes from ApplyMass
        fd.isSensor = c->isTrigger_;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
        // One of each kind is declared outside the switch, so that the chosen shape still exists
        // when CreateFixture copies it.
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        b2ChainShape chain;
        std::vector<b2Vec2> pts;
        for (Vector2 p : piece.points) pts.push_back(ToB2(p));
        switch (piece.kind) {
        case ShapeBuilder::Piece::Kind::Circle:
            circle.m_p = ToB2(piece.center);
            circle.m_radius = piece.radius;
            fd.shape = &circle;
            break;
        case ShapeBuilder::Piece::Kind::Polygon:
            polygon.Set(pts.data(), static_cast<int32>(pts.size()));
            fd.shape = &polygon;
            break;
        case ShapeBuilder::Piece::Kind::Edge:
            edge.SetTwoSided(pts[0], pts[1]);
            fd.shape = &edge;
            break;
        case ShapeBuilder::Piece::Kind::Chain:
            if (piece.loop) {
                chain.CreateLoop(pts.data(), static_cast<int32>(pts.size()));
            } else {
                // Box2D wants a neighbour beyond each end of an open chain. Mirroring the second
                // point about the first continues the line straight on: points (0, 0) and (1, 0)
                // give (-1, 0) before them. At least two points are needed.
                b2Vec2 prev = pts.front() + (pts.front() - pts[1]);
                b2Vec2 next = pts.back() + (pts.back() - pts[pts.size() - 2]);
                chain.CreateChain(pts.data(), static_cast<int32>(pts.size()), prev, next);
            }
            fd.shape = &chain;
            break;
        }
        // Fixtures are stored in the order of the pieces; UpdateGeometryInPlace pairs the two by
        // index.
        c->fixtures_.push_back(body->CreateFixture(&fd));
    }
    WakeBodiesUnder(c);
}

namespace {
// Wakes every sleeping body with a fixture in the box: a collider that appears (a blast, a
// kill zone switched on) must meet what rests under it, and Box2D only updates contacts in
// which one body is awake.
class WakeQuery : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* f) override {
        b2Body* b = f->GetBody();
        if (b->GetType() != b2_staticBody && !b->IsAwake()) b->SetAwake(true);
        // True tells Box2D to go on to the next fixture in the box.
        return true;
    }
};
} // namespace

void PhysicsWorld::WakeBodiesUnder(Collider2D* c) {
    if (!world_ || c->fixtures_.empty()) return;
    WakeQuery query;
    for (b2Fixture* f : c->fixtures_) {
        // The fixtures of a disabled body are not in the simulation, so they touch nothing that
        // would need waking.
        if (!f->GetBody()->IsEnabled()) continue;
        // A chain has one child for each of its edges, with a box of its own; circles, polygons
        // and edges have a single child.
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            b2Transform xf = f->GetBody()->GetTransform();
            f->GetShape()->ComputeAABB(&box, xf, i);
            world_->QueryAABB(&query, box);
        }
    }
}

// Writes new geometry into the existing fixtures and returns false if they do not fit. The checks
// are finished before the first shape is altered, so after false the old shapes are whole and the
// caller rebuilds them.
bool PhysicsWorld::UpdateGeometryInPlace(Collider2D* c) {
    if (c->fixtures_.empty()) return false;
    const Transform* frame = c->attached_ ? c->attached_->tf_ : c->tf_;
    Affine2D toBody = ColliderToBody(c, frame);
    ShapeBuilder shapes(toBody, *c);
    c->BuildShapes(shapes);
    shapes.Report(c->shapeReport_);
    const auto& pieces = shapes.pieces();
    // A change of scale or settings may yield more or fewer pieces, or another kind of piece, and
    // a fixture cannot change its shape type.
    if (pieces.size() != c->fixtures_.size()) return false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Chains own an array of vertices that is allocated when they are created, so they are
        // rebuilt and not edited.
        if (pieces[i].kind == ShapeBuilder::Piece::Kind::Chain) return false;
        if (c->fixtures_[i]->GetType() != ShapeTypeOf(pieces[i].kind)) return false;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const ShapeBuilder::Piece& piece = pieces[i];
        b2Shape* shape = c->fixtures_[i]->GetShape();
        switch (piece.kind) {
        case ShapeBuilder::Piece::Kind::Circle: {
            auto* circle = static_cast<b2CircleShape*>(shape);
            circle->m_p = ToB2(piece.center);
            circle->m_radius = piece.radius;
            break;
        }
        case ShapeBuilder::Piece::Kind::Polygon: {
            std::vector<b2Vec2> pts;
            for (Vector2 p : piece.points) pts.push_back(ToB2(p));
            static_cast<b2PolygonShape*>(shape)->Set(pts.data(), static_cast<int32>(pts.size()));
            break;
        }
        case ShapeBuilder::Piece::Kind::Edge:
            static_cast<b2EdgeShape*>(shape)->SetTwoSided(ToB2(piece.points[0]), ToB2(piece.points[1]));
            break;
        case ShapeBuilder::Piece::Kind::Chain: break;
        }
    }
    StoreAffine(toBody, c->toBody_);
    c->stamp_ = c->tf_->changeStamp();
    // Setting the pose again refreshes the shapes' boxes in the broad phase.
    b2Body* body = c->fixtures_.front()->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    // The new shape can have another area and centre, and both enter into the body's mass.
    if (c->attached_) MarkMassDirty(c->attached_);
    return true;
}

void PhysicsWorld::UpdateMaterial(Collider2D* c) {
    if (c->fixtures_.empty()) return;
    for (b2Fixture* f : c->fixtures_) {
        f->SetFriction(c->material_.friction);
        f->SetRestitution(c->material_.bounciness);
    }
    // Contacts mix the two surfaces when they begin; mix them again.
    for (b2ContactEdge* e = c->fixtures_.front()->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* k = e->contact;
        if (ColliderOf(k->GetFixtureA()) == c || ColliderOf(k->GetFixtureB()) == c) {
            k->ResetFriction();
            k->ResetRestitution();
        }
    }
}

void PhysicsWorld::ApplyMass(Rigidbody2D* rb) {
    // Cleared before the early return, or a body that is not dynamic at present could not be
    // queued again later.
    rb->massDirty_ = false;
    b2Body* b = rb->body_;
    if (!rb->registered_ || !b || b->GetType() != b2_dynamicBody) return;
    float mass = 0, inertia = 0;
    b2Vec2 center(0, 0);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        Collider2D* c = ColliderOf(f);
        // Without auto mass, the given mass is spread by area.
        float density = rb->useAutoMass_ ? (c ? c->density_ : 0.0f) : 1.0f;
        // Written this way round, the test also turns away a density that is not a number.
        if (!(density > 0)) continue;
        b2MassData md;
        f->GetShape()->ComputeMass(&md, density);
        mass += md.mass;
        // Adds up centres weighted by mass; the division by the total follows once it is known to
        // be above zero. md.I is taken about the body's origin, so the inertias can simply be
        // added.
        center += md.mass * md.center;
        inertia += md.I;
    }
    b2MassData out;
    out.center.SetZero();
    out.I = 0;
    const float minMass = 1e-4f;
    if (mass > 0) {
        center *= 1.0f / mass;
        // Parallel axis theorem: subtracting mass times squared distance moves the inertia from
        // the body's origin to the centre of mass. There it scales with the mass, and it is moved
        // back afterwards because Box2D expects it about the origin.
        float central = inertia - mass * b2Dot(center, center);
        if (!rb->useAutoMass_) {
            float target = std::max(rb->mass_, minMass);
            central *= target / mass;
            mass = target;
        }
        out.mass = std::max(mass, minMass);
        out.center = center;
        out.I = central > 0 ? central + out.mass * b2Dot(center, center) : 0;
    } else {
        // No shape with weight: the body still needs a positive mass to be dynamic. Its centre
        // stays at the origin and its inertia at 0, so torque does not turn it.
        out.mass = rb->useAutoMass_ ? 1.0f : std::max(rb->mass_, minMass);
    }
    // Box2D asserts that the inertia about the centre stays positive; rounding far from the
    // origin can break that, and a body without rotational inertia is the safe answer.
    if (out.I > 0 && !(out.I - out.mass * b2Dot(out.center, out.center) > 0)) out.I = 0;
    b->SetMassData(&out);
}

// Rebuilds a joint from its settings instead of editing it. Where something it needs is absent it
// returns without a joint, and a body created later marks it again.
void PhysicsWorld::SyncJoint(Joint2D* j) {
    j->dirty_ = false;
    if (j->joint_) {
        // A joint destroyed directly does not trigger the goodbye callback, so the handle must be
        // cleared by hand.
        world_->DestroyJoint(j->joint_);
        j->joint_ = nullptr;
    }
    if (!j->registered_ || j->broken_) return;
    Rigidbody2D* own = nullptr;
    for (auto& comp : j->gameObject()->components())
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->registered_ && rb->body_) own = rb;
    if (!own) {
        // Reports only when the object has no Rigidbody2D at all; one that exists but is not
        // active yet is no mistake. The flag limits the message to one for each joint.
        if (!j->GetComponent<Rigidbody2D>() && !j->warnedNoBody_) {
            j->warnedNoBody_ = true;
            Log::Errorf("Physics: the joint on '{}' needs a Rigidbody2D on the same object", j->gameObject()->Path());
        }
        return;
    }
    Rigidbody2D* other = j->connectedBody_.get();
    if (!other && j->connectedBody_.id() != 0) return; // its connected body is gone
    if (other && (!other->registered_ || !other->body_)) return; // made when that body is
    if (other == own) {
        if (!j->warnedNoBody_) {
            j->warnedNoBody_ = true;
            Log::Errorf("Physics: the joint on '{}' is connected to its own body", j->gameObject()->Path());
        }
        return;
    }
    // The anchors below are read from the transforms, so the bodies must stand where the
    // transforms do; otherwise the joint would be built around an old pose and pull the bodies
    // apart or together.
    if (own->tf_->changeStamp() != own->stamp_) PushPose(own);
    if (other && other->tf_->changeStamp() != other->stamp_) PushPose(other);
    Vector3 anchor = own->tf_->TransformPoint(Vector3(j->anchor_, 0));
    Vector2 connected;
    if (j->autoConfigureConnectedAnchor_) {
        connected = Vector2(anchor);
        // Stores the joint's own anchor as seen from the other body, or in world space without
        // one. With unturned, unscaled objects, an anchor at world (3, 0) and the other body at
        // (5, 0) give (-2, 0).
        j->connectedAnchor_ = other ? Vector2(other->tf_->InverseTransformPoint(anchor)) : Vector2(anchor);
    } else {
        connected = other ? Vector2(other->tf_->TransformPoint(Vector3(j->connectedAnchor_, 0))) : j->connectedAnchor_;
    }
    JointBuild build;
    build.world = world_.get();
    // Without a connected body, the joint is tied to the static anchor body and so to a fixed
    // place in the world.
    build.bodyA = other ? other->body_ : anchorBody_;
    build.bodyB = own->body_;
    build.anchorB = Vector2(anchor);
    build.anchorA = connected;
    build.collideConnected = j->enableCollision_;
    if (!Finite(build.anchorA) || !Finite(build.anchorB)) {
        Log::Errorf("Physics: the joint on '{}' has an anchor that is not a number", j->gameObject()->Path());
        return;
    }
    b2Joint* made = j->CreateJoint(build);
    // Lets OnJointGoodbye find the component when Box2D removes the joint along with a body.
    if (made) made->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
    j->joint_ = made;
}

// ---- registration --------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    // A second call would enter the body twice and overwrite its index.
    if (rb->registered_) return;
    rb->registered_ = true;
    rb->tf_ = rb->transform();
    rb->index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    // Just a mark: the Box2D body appears at the next ApplyPending, so this may be called from
    // inside a callback.
    MarkBodyDirty(rb, BodyCreate);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    if (!rb->registered_) return;
    rb->registered_ = false;
    size_t i = static_cast<size_t>(rb->index_);
    // Fills the gap with the last entry in place of shifting the rest: removing index 1 of four
    // moves the entry from index 3 to 1. Order in the list is not kept.
    bodies_[i] = bodies_.back();
    bodies_[i]->index_ = static_cast<int>(i);
    bodies_.pop_back();
    rb->index_ = -1;
    // Clears the body out of the work lists, which hold plain pointers and would otherwise be
    // followed after the component is gone.
    EraseValue(dirtyBodies_, rb);
    EraseValue(massDirty_, rb);
    EraseValue(forceBodies_, rb);
    EraseValue(movers_, rb);
    rb->dirty_ = 0;
    rb->massDirty_ = rb->forcesQueued_ = false;
    rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    // Its colliders fall back to a body further up, or to the static world. Their Box2D
    // shapes go with the body.
    for (Collider2D* c : rb->colliders_) {
        c->fixtures_.clear();
        c->attached_ = nullptr;
        SetWatched(c, false);
        if (c->registered_) MarkColliderDirty(c, ColliderAttach);
    }
    rb->colliders_.clear();
    // Joints on this object or connected to it must be looked at again; SyncJoint drops those that
    // have lost a body.
    for (Joint2D* j : joints_)
        if (j->gameObject() == rb->gameObject() || j->connectedBody_.unchecked() == rb) MarkJointDirty(j);
    b2Body* b = rb->body_;
    rb->body_ = nullptr;
    if (!b) return;
    if (Locked()) {
        // The Box2D body lives on until DestroyDead, while the component has already let go of it.
        deadBodies_.push_back(b);
    } else {
        world_->DestroyBody(b);
        // Destroying the body ended its contacts. Their Exits are delivered now, before the caller
        // goes on to dispose of the component.
        DispatchEvents();
    }
}

void PhysicsWorld::MarkBodyDirty(Rigidbody2D* rb, uint8_t flags) {
    if (!rb->registered_ || !flags) return;
    // A nonzero dirty_ means that the body is already listed, so several changes merge into one
    // entry with combined flags.
    if (!rb->dirty_) dirtyBodies_.push_back(rb);
    rb->dirty_ |= flags;
}

void PhysicsWorld::MarkMassDirty(Rigidbody2D* rb) {
    if (!rb->registered_ || rb->massDirty_) return;
    rb->massDirty_ = true;
    massDirty_.push_back(rb);
}

// Puts the body on the list that ApplyForces works through, once however many forces, impulses or
// moves are requested before the step.
void PhysicsWorld::QueueForces(Rigidbody2D* rb) {
    if (!rb->registered_ || rb->forcesQueued_) return;
    rb->forcesQueued_ = true;
    forceBodies_.push_back(rb);
}

void PhysicsWorld::AddCollider(Collider2D* c) {
    if (c->registered_) return;
    c->registered_ = true;
    c->tf_ = c->transform();
    c->index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    // Asks for a full build, as there are no fixtures yet. The body it belongs to is looked up
    // when the mark is worked off.
    MarkColliderDirty(c, ColliderRebuild);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    size_t i = static_cast<size_t>(c->index_);
    colliders_[i] = colliders_.back();
    colliders_[i]->index_ = static_cast<int>(i);
    colliders_.pop_back();
    c->index_ = -1;
    SetWatched(c, false);
    EraseValue(dirtyColliders_, c);
    c->dirty_ = 0;
    if (c->attached_) {
        EraseValue(c->attached_->colliders_, c);
        MarkMassDirty(c->attached_);
        c->attached_ = nullptr;
    }
    bool locked = Locked();
    if (locked) {
        // A standalone collider hands over its whole body, which takes the fixtures along. Listing
        // those as well would destroy them twice.
        if (c->ownStatic_) deadBodies_.push_back(c->ownStatic_);
        else deadFixtures_.insert(deadFixtures_.end(), c->fixtures_.begin(), c->fixtures_.end());
        c->ownStatic_ = nullptr;
        c->fixtures_.clear();
        return;
    }
    // Noted before destruction empties both; a collider without fixtures cannot have caused an
    // Exit.
    bool had = c->ownStatic_ || !c->fixtures_.empty();
    DestroyFixtures(c);
    if (had) DispatchEvents();
}

void PhysicsWorld::MarkColliderDirty(Collider2D* c, uint8_t flags) {
    if (!c->registered_ || !flags) return;
    if (!c->dirty_) dirtyColliders_.push_back(c);
    c->dirty_ |= flags;
}

void PhysicsWorld::SetWatched(Collider2D* c, bool watched) {
    if (watched == (c->watchIndex_ >= 0)) return;
    if (watched) {
        c->watchIndex_ = static_cast<int>(watched_.size());
        watched_.push_back(c);
    } else {
        size_t i = static_cast<size_t>(c->watchIndex_);
        watched_[i] = watched_.back();
        watched_[i]->watchIndex_ = static_cast<int>(i);
        watched_.pop_back();
        // Comes last because a collider at the end of the list is its own replacement: the line
        // that sets the moved entry's index would otherwise leave it marked as watched.
        c->watchIndex_ = -1;
    }
}

void PhysicsWorld::AddJoint(Joint2D* j) {
    if (j->registered_) return;
    j->registered_ = true;
    j->index_ = static_cast<int>(joints_.size());
    joints_.push_back(j);
    MarkJointDirty(j);
}

void PhysicsWorld::RemoveJoint(Joint2D* j) {
    if (!j->registered_) return;
    j->registered_ = false;
    size_t i = static_cast<size_t>(j->index_);
    joints_[i] = joints_.back();
    joints_[i]->index_ = static_cast<int>(i);
    joints_.pop_back();
    j->index_ = -1;
    EraseValue(dirtyJoints_, j);
    j->dirty_ = false;
    if (!j->joint_) return;
    // The joint itself waits in deadJoints_ while locked. If its body is destroyed first,
    // OnJointGoodbye takes it off that list.
    if (Locked()) deadJoints_.push_back(j->joint_);
    else world_->DestroyJoint(j->joint_);
    j->joint_ = nullptr;
}

void PhysicsWorld::MarkJointDirty(Joint2D* j) {
    if (!j->registered_ || j->dirty_) return;
    j->dirty_ = true;
    dirtyJoints_.push_back(j);
}

void PhysicsWorld::RefilterAll() {
    refilter_ = true;
    // When locked, the request stays in refilter_ until the next ApplyPending.
    if (!Locked()) ApplyPending();
}

void PhysicsWorld::OnJointGoodbye(b2Joint* joint) {
    // Box2D is freeing this joint along with a body, so DestroyDead must not destroy it again.
    EraseValue(deadJoints_, joint);
    Joint2D* j = JointOf(joint);
    // A joint that the component has already let go of must not clear the handle of its successor.
    if (!j || j->joint_ != joint) return;
    j->joint_ = nullptr;
    // Marked so that SyncJoint can build it again once both bodies exist.
    if (j->registered_) MarkJointDirty(j);
}

// Answers from the pair counts kept by the contact callbacks, triggers included, without asking
// Box2D. Moves since the last step do not show here yet.
bool PhysicsWorld::IsTouching(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    auto it = pairs_.find(PairKey(a->GetInstanceID(), b->GetInstanceID()));
    return it != pairs_.end() && it->second.count > 0;
}

// ---- contacts ------------------------------------------------------------------------------

void PhysicsWorld::OnBeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return;
    PairState& pair = pairs_[PairKey(ca->GetInstanceID(), cb->GetInstanceID())];
    // Counts touching fixture pairs, so colliders made of several pieces give a single Enter: if
    // two pieces land, the count goes 1, 2, and only the first gets past this line.
    if (pair.count++ > 0) return; // another shape of the same two colliders already touches
    pair.trigger = fa->IsSensor() || fb->IsSensor();
    pair.touch = nextTouch_++;
    // The counter skips 0 when it wraps round.
    if (nextTouch_ == 0) nextTouch_ = 1;

    ContactEvent e;
    e.enter = true;
    e.trigger = pair.trigger;
    e.touch = pair.touch;
    e.a = ca;
    e.b = cb;
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    e.ra = BodyOf(ba);
    e.rb = BodyOf(bb);
    b2Vec2 at = 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
    if (!pair.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = std::min(contact->GetManifold()->pointCount, 2);
        e.pointCount = n;
        e.normal = FromB2(wm.normal);
        if (n > 0) {
            at.SetZero();
            for (int i = 0; i < n; ++i) {
                e.points[i] = FromB2(wm.points[i]);
                e.separations[i] = wm.separations[i];
                at += wm.points[i];
            }
            // With two contact points, the impact speed is taken at the middle between them.
            at *= 1.0f / static_cast<float>(n);
        }
    }
    // Taken before the solver has seen this contact: the speed of the impact.
    e.relativeVelocity = FromB2(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at));
    events_.push_back(e);
}

void PhysicsWorld::OnEndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return;
    auto it = pairs_.find(PairKey(ca->GetInstanceID(), cb->GetInstanceID()));
    if (it == pairs_.end()) return;
    // Other pieces of the same colliders still touch, so the touch as a whole goes on.
    if (--it->second.count > 0) return;
    ContactEvent e;
    e.enter = false;
    // Taken from the pair and not from the fixtures, so the Exit is of the same kind as its Enter
    // even if the trigger setting has changed since.
    e.trigger = it->second.trigger;
    e.touch = it->second.touch;
    e.a = ca;
    e.b = cb;
    e.ra = BodyOf(fa->GetBody());
    e.rb = BodyOf(fb->GetBody());
    e.relativeVelocity = FromB2(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
    pairs_.erase(it);
    events_.push_back(e);
}

void PhysicsWorld::DispatchEvents() {
    // A call from inside a callback returns here; the loop that is already running picks up the
    // new events.
    if (dispatching_ > 0 || !world_) return;
    ++dispatching_;
    for (int round = 0;; ++round) {
        for (size_t i = 0; i < events_.size(); ++i) {
            // A copy, so the event stays valid even if the queue grows and moves during delivery.
            ContactEvent e = events_[i];
            Deliver(e);
        }
        events_.clear();
        // Box2D changes asked for by the callbacks; the Exits they cause go in the next round.
        ApplyPending();
        if (events_.empty()) break;
        // Rounds run from 0 to 32. Two callbacks that keep undoing each other's changes would
        // otherwise hold the game here for good.
        if (round == 32) {
            Log::Warning("Physics: contact callbacks keep changing the world; the remaining events are dropped");
            events_.clear();
            break;
        }
    }
    --dispatching_;
}

void PhysicsWorld::Deliver(const ContactEvent& e) {
    // Delivery flags are kept per collider pair in id order, so Enter and Exit agree.
    uint8_t bitA = e.a->GetInstanceID() < e.b->GetInstanceID() ? 1 : 2;
    // With ids 7 and 12, collider 7 has bit 1 and collider 12 bit 2, whichever of them Box2D names
    // first in the Enter or the Exit.
    uint8_t bitB = bitA == 1 ? 2 : 1;
    if (e.enter) {
        if (!Alive(e.a) || !Alive(e.b)) return;
        uint8_t& flags = delivered_[e.touch];
        // Set before the hooks run, so a side counts as told even if its own hook throws or
        // removes something.
        flags |= bitA;
        DeliverSide(e, true, true);
        // The first side's hooks may have destroyed either collider. If so, the second side hears
        // of no Enter, and since its bit stays unset it will hear of no Exit either.
        if (!Alive(e.a) || !Alive(e.b)) return;
        delivered_[e.touch] |= bitB;
        DeliverSide(e, false, true);
        return;
    }
    auto it = delivered_.find(e.touch);
    // No entry means that neither side was told of the Enter, so there is nothing to close.
    if (it == delivered_.end()) return;
    uint8_t flags = it->second;
    delivered_.erase(it);
    if ((flags & bitA) && Alive(e.a)) DeliverSide(e, true, false);
    if ((flags & bitB) && Alive(e.b)) DeliverSide(e, false, false);
}

void PhysicsWorld::Notify(GameObject* go, const char* hook, const std::function<void(Behaviour*)>& call) {
    // The receivers are gathered before the first call, because a hook may add or remove
    // components and upset a walk over the object's own list.
    receivers_.clear();
    for (auto& comp : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(comp.get())) receivers_.push_back(b);
    for (size_t i = 0; i < receivers_.size(); ++i) {
        Behaviour* b = receivers_[i];
        // An earlier receiver may have destroyed this one.
        if (!Alive(b)) continue;
        try {
            call(b);
        } catch (const std::exception& ex) {
            Log::Exception(fmt::format("{} of '{}' threw: {}", hook, b->gameObject()->name, ex.what()));
        } catch (...) {
            Log::Exception(fmt::format("{} of '{}' threw an unknown exception", hook, b->gameObject()->name));
        }
    }
}

void PhysicsWorld::DeliverSide(const ContactEvent& e, bool sideA, bool enter) {
    Collider2D* self = sideA ? e.a : e.b;
    Collider2D* other = sideA ? e.b : e.a;
    Rigidbody2D* selfBody = sideA ? e.ra : e.rb;
    Rigidbody2D* otherBody = sideA ? e.rb : e.ra;
    GameObject* targets[2] = {self->gameObject(), nullptr};
    // The body's object is told too when the collider sits on a child. When both are the same
    // object there is one target, so its hooks do not run twice.
    if (selfBody && Alive(selfBody) && selfBody->gameObject() != self->gameObject()) targets[1] = selfBody->gameObject();
    if (e.trigger) {
        const char* hook = enter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
        for (GameObject* go : targets) {
            // Tested for each target, since the hooks of the first may have destroyed the
            // collider.
            if (!go || !Alive(self)) continue;
            Notify(go, hook, [&](Behaviour* b) {
                if (enter) b->OnTriggerEnter2D(other);
                else b->OnTriggerExit2D(other);
            });
        }
        return;
    }
    Collision2D col;
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = otherBody && (!enter || Alive(otherBody)) ? otherBody : nullptr;
    col.otherRigidbody = selfBody;
    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
    col.transform = col.gameObject->transform();
    // Stored as b's velocity minus a's. Turning the sign for side b makes it the other's velocity
    // minus the receiver's on both sides.
    col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    // Only an Enter carries contact points. The normal is turned so that it points from the other
    // collider towards the receiver.
    if (enter)
        for (int i = 0; i < e.pointCount; ++i)
            col.contacts.push_back({e.points[i], sideA ? -e.normal : e.normal, e.separations[i]});
    const char* hook = enter ? "OnCollisionEnter2D" : "OnCollisionExit2D";
    for (GameObject* go : targets) {
        if (!go || !Alive(self)) continue;
        Notify(go, hook, [&](Behaviour* b) {
            if (enter) b->OnCollisionEnter2D(col);
            else b->OnCollisionExit2D(col);
        });
    }
}
