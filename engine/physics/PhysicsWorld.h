#pragma once
// The bridge between the scene and one Box2D world (internal to engine/physics; game code
// uses Rigidbody2D, the colliders, the joints and Physics2D).
//
// One fixed step (OnFixedStep, run by the scene after every FixedUpdate):
//   1. pending changes: Box2D objects of removed components are destroyed, then bodies,
//      colliders, masses and joints that changed are brought up to date;
//   2. transforms that game code moved (Transform::changeStamp) are pushed into their bodies;
//   3. summed forces and kinematic moves are applied, the world steps;
//   4. awake bodies write their world pose back to their transforms;
//   5. the contacts collected during the step are delivered (Collision2D.h).
//
// Nobody touches Box2D inside its callbacks: the contact listener only records. While the
// world steps or contacts are being delivered, creating or destroying Box2D objects waits:
// removed components leave their Box2D handles in a queue, changed ones are marked dirty,
// and both are applied at the end of the delivery round (whose own Exit events are then
// delivered in the next round). Outside those windows a removed component's Box2D objects
// go at once, so the Exit events it causes are delivered while both sides still exist.
//
// Steady state costs per step: one stamp comparison per body and per collider that is not
// on its body's object, and a pose write per awake body. Nothing is allocated.
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;
class b2Contact;
class Collider2D;
class Rigidbody2D;
class Joint2D;
class Transform;
class Behaviour;
class GameObject;
struct Affine2D;

class PhysicsWorld : public SceneSystem {
public:
    // Dirty flags of bodies and colliders.
    enum : uint8_t {
        BodyCreate = 1, BodyType = 2, BodySimulated = 4, BodyFlags = 8,
        ColliderRebuild = 1, ColliderGeometry = 2, ColliderMaterial = 4, ColliderMass = 8, ColliderAttach = 16,
    };

    // The world, made (and added to the scene) on first use.
    static PhysicsWorld& Get();
    // The world if it exists.
    static PhysicsWorld* Instance();
    // Removes the world from the scene and frees it; components keep their settings.
    static void DestroyInstance();

    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnFixedStep(float dt) override;
    b2World* world() const { return world_.get(); }

    // True inside the Box2D step or while contacts are delivered.
    bool Locked() const;
    // Applies pending changes and delivers the Exit events they cause, unless locked.
    void FlushIfAllowed();

    // Component plumbing.
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void MarkBodyDirty(Rigidbody2D* rb, uint8_t flags);
    void MarkMassDirty(Rigidbody2D* rb);
    void QueueForces(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void MarkColliderDirty(Collider2D* c, uint8_t flags);
    void AddJoint(Joint2D* j);
    void RemoveJoint(Joint2D* j);
    void MarkJointDirty(Joint2D* j);
    void RefilterAll();

    // Pushes the transform's pose into the body now (not locked).
    void PushPose(Rigidbody2D* rb);
    // Pending changes, then every transform moved since the last step, now (not locked).
    void SyncTransforms();
    // The nearest enabled Rigidbody2D at or above the collider's object.
    static Rigidbody2D* FindBodyFor(const Collider2D* c);
    bool IsTouching(const Collider2D* a, const Collider2D* b) const;

    // Contact listener hooks (called by Box2D inside the step or a destroy call).
    struct ContactEvent;
    void OnBeginContact(b2Contact* contact);
    void OnEndContact(b2Contact* contact);
    void OnJointGoodbye(b2Joint* joint);

private:
    struct PairState {
        int count = 0;
        bool trigger = false;
        uint32_t touch = 0;
    };

    void ApplyPending();
    void DispatchEvents();
    void Deliver(const ContactEvent& e);
    void DeliverSide(const ContactEvent& e, bool sideA, bool enter);
    void PushPoses();
    void ApplyForces(float dt);
    void WriteBack();
    void WritePose(Rigidbody2D* rb);
    static void SetBaseAngle(Rigidbody2D* rb, float angle);
    void DestroyDead();
    void MakeWorld();
    void RenewIfEmpty();
    bool AnythingPending() const;
    void Notify(GameObject* go, const char* hook, const std::function<void(Behaviour*)>& call);
    void EndMoves();
    void CheckBreaks(float dt);

    void SyncBody(Rigidbody2D* rb);
    void CreateBody(Rigidbody2D* rb);
    void SyncCollider(Collider2D* c);
    void BuildFixtures(Collider2D* c, Rigidbody2D* body);
    bool UpdateGeometryInPlace(Collider2D* c);
    void UpdateMaterial(Collider2D* c);
    void DestroyFixtures(Collider2D* c);
    void WakeBodiesUnder(Collider2D* c);
    void DetachCollider(Collider2D* c);
    void WatchedMoved(Collider2D* c);
    void SetWatched(Collider2D* c, bool watched);
    void ApplyMass(Rigidbody2D* rb);
    void SyncJoint(Joint2D* j);
    Affine2D ColliderToBody(const Collider2D* c, const Transform* frame) const;

    std::unique_ptr<b2World> world_;
    struct Listeners;
    std::unique_ptr<Listeners> listeners_;
    b2Body* anchorBody_ = nullptr; // the world end of joints without a connected body
    bool used_ = false;            // bodies were made in this Box2D world

    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> watched_;
    std::vector<Joint2D*> joints_;
    std::vector<Rigidbody2D*> dirtyBodies_, massDirty_, forceBodies_, movers_, written_;
    std::vector<Collider2D*> dirtyColliders_, movedScratch_;
    std::vector<Joint2D*> dirtyJoints_;
    bool refilter_ = false;

    // Box2D objects of removed components, destroyed when the world is free again.
    std::vector<b2Joint*> deadJoints_;
    std::vector<b2Fixture*> deadFixtures_;
    std::vector<b2Body*> deadBodies_;

    std::vector<ContactEvent> events_;
    std::unordered_map<uint64_t, PairState> pairs_;
    std::unordered_map<uint32_t, uint8_t> delivered_; // touch -> sides whose Enter was delivered
    uint32_t nextTouch_ = 1;
    int dispatching_ = 0;
    unsigned writeStep_ = 0; // counts write-backs; a body remembers the last that wrote it
    std::vector<Behaviour*> receivers_;
};
