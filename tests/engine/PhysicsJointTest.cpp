// Joints: a frozen ragdoll carried by its parent and released, hinge motors, joints
// switched off and on, breaking, and every physics component set from a prefab file.
#include "AssetFolder.h"
#include "PhysicsFixture.h"

#include "engine/physics/Physics2D.h"

#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsDebug.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/resources/Resources.h"

#include <optional>

namespace {

// Tests build jointed parts through Part and Hinge, step the world with the base fixture's Steps,
// then judge whether a joint held by its Gap. Joints are made on the object that hangs or swings,
// and point at the body that carries it.
class PhysicsJoint : public PhysicsFixture {
protected:
    // A body with a box collider, under `parent` at a local position.
    static GameObject* Part(const std::string& name, Transform* parent, Vector2 local, Vector2 size) {
        // The parent is given at creation, so the position set next is relative to it. With a null
        // parent the local position is also the world position, which the tests that hang a bob
        // from a fixed body rely on.
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(Vector3(local, 0));
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    // The anchor is in the local space of `go`. The connected anchor is not set here, so where the
    // far end sits is left to the joint. A null `to` pins the object to the world instead of to
    // another body.
    static HingeJoint2D* Hinge(GameObject* go, Rigidbody2D* to, Vector2 anchor) {
        auto* h = go->AddComponent<HingeJoint2D>();
        h->SetConnectedBody(to);
        h->SetAnchor(anchor);
        return h;
    }
    // World distance between the two ends of a joint.
    static float Gap(Joint2D* j) {
        // Each anchor is local to its own object, so both are taken to world space before they are
        // compared. The connected body is dereferenced, so this must not be called on a joint
        // pinned to the world. It needs no live joint, only the stored anchors, and so still works
        // while the joint is disabled.
        Vector3 a = j->transform()->TransformPoint(Vector3(j->anchor(), 0));
        Vector3 b = j->connectedBody()->transform()->TransformPoint(Vector3(j->connectedAnchor(), 0));
        return glm::length(Vector2(a) - Vector2(b));
    }
};

// Goes through the whole life of a ragdoll: built under an object that has no body, frozen,
// carried by moving that object's transform, then released to fall.
TEST_F(PhysicsJoint, FrozenRagdollFollowsItsParentAndReleasedGoesOnFromThere) {
    Ground(-3);
    GameObject* enemy = GameObject::Create("Enemy");
    GameObject* rig = GameObject::Create("Ragdoll", enemy->transform());
    GameObject* torso = Part("Torso", rig->transform(), {0, 0}, {0.6f, 1.0f});
    auto* torsoBody = torso->GetComponent<Rigidbody2D>();
    std::vector<GameObject*> parts{torso};
    std::vector<HingeJoint2D*> hinges;
    struct Limb { const char* name; Vector2 at, size, anchor; };
    // Anchors are in the limb's own space and put the hinge at the torso's edge. ArmL at x -0.5
    // with anchor 0.2 turns about x -0.3, the left side of a torso 0.6 wide; Legs at y -0.8 with
    // anchor 0.3 turn about y -0.5, its bottom.
    const Limb limbs[] = {{"Head", {0, 0.75f}, {0.4f, 0.4f}, {0, -0.2f}},
                          {"ArmL", {-0.5f, 0.2f}, {0.4f, 0.2f}, {0.2f, 0}},
                          {"ArmR", {0.5f, 0.2f}, {0.4f, 0.2f}, {-0.2f, 0}},
                          {"Legs", {0, -0.8f}, {0.5f, 0.6f}, {0, 0.3f}}};
    for (const Limb& l : limbs) {
        GameObject* p = Part(l.name, rig->transform(), l.at, l.size);
        auto* h = Hinge(p, torsoBody, l.anchor);
        h->SetUseLimits(true);
        h->SetLimits({-30, 30});
        parts.push_back(p);
        hinges.push_back(h);
    }
    ASSERT_EQ(parts.size(), 5u);
    // Frozen: not simulated, kinematic, colliders off (how a living enemy carries it).
    std::vector<Vector2> offsets;
    // The enemy still stands at the origin here, so the world positions recorded are also the
    // parts' offsets from it.
    for (GameObject* p : parts) {
        auto* rb = p->GetComponent<Rigidbody2D>();
        rb->SetSimulated(false);
        rb->SetIsKinematic(true);
        p->GetComponent<BoxCollider2D>()->SetEnabled(false);
        offsets.push_back(Pos(p));
    }
    Steps(2);
    for (int i = 0; i < 50; ++i) {
        // Only the enemy's transform is moved. The bodies are not simulated, so the positions
        // checked below can come only from the hierarchy, not from the solver.
        enemy->transform()->SetPosition({0.1f * static_cast<float>(i), 0.02f * static_cast<float>(i), 0});
        Steps(1);
    }
    // The last pass of the loop has i = 49, so the enemy ends at 49 * 0.1 = 4.9 and 49 * 0.02 =
    // 0.98, not at 5 and 1.
    Vector2 moved(4.9f, 0.98f);
    for (size_t i = 0; i < parts.size(); ++i) {
        auto* rb = parts[i]->GetComponent<Rigidbody2D>();
        EXPECT_NEAR(rb->position().x, offsets[i].x + moved.x, 1e-4f) << parts[i]->name;
        EXPECT_NEAR(rb->position().y, offsets[i].y + moved.y, 1e-4f) << parts[i]->name;
    }
    // Released: it goes on from where it was carried to.
    for (GameObject* p : parts) {
        // No step runs between the parts, so the whole ragdoll comes alive in the same step.
        // Releasing them over several steps would let some parts fall while others were still
        // held.
        auto* rb = p->GetComponent<Rigidbody2D>();
        rb->SetSimulated(true);
        p->GetComponent<BoxCollider2D>()->SetEnabled(true);
        rb->SetIsKinematic(false);
    }
    // One step of free fall moves a part only about 9.81 * 0.02 * 0.02 = 0.004, well inside the
    // 0.02 tolerance. A body that jumped back to where it was frozen would miss by metres.
    Steps(1);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_NEAR(Pos(parts[i]).x, offsets[i].x + moved.x, 0.02f) << parts[i]->name;
        EXPECT_NEAR(Pos(parts[i]).y, offsets[i].y + moved.y, 0.02f) << parts[i]->name;
    }
    // Three seconds, while the fall itself takes less than one. The legs reach 1.1 below the
    // torso's centre, so even a ragdoll standing upright on the ground at -3 has its torso at
    // about -1.9, under the limit checked next.
    Steps(150);
    EXPECT_LT(Pos(torso).y, -1.5f); // fell to the ground in one piece
    for (HingeJoint2D* h : hinges) {
        EXPECT_TRUE(h->hasJoint());
        EXPECT_LT(Gap(h), 0.05f) << h->gameObject()->name;
    }
}

TEST_F(PhysicsJoint, HingeMotorTurnsTheWayOfItsSpeedAndReverses) {
    // Without gravity the motor is the only thing that acts on the wheel, so its speed and
    // position can be checked closely.
    Physics2D::SetGravity({0, 0});
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->transform()->SetPosition({1, 1, 0});
    wheel->AddComponent<Rigidbody2D>();
    wheel->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
    auto* hinge = wheel->AddComponent<HingeJoint2D>(); // to the world, about its centre
    // The motor takes a speed in degrees per second and the greatest torque it may use. The torque
    // is ample for this wheel, so it reaches the set speed well within the steps that follow.
    hinge->SetMotor({90, 1000});
    hinge->SetUseMotor(true);
    // 30 steps are 0.6 s, so at 90 degrees per second the wheel turns by about 54 degrees; the
    // check for more than 30 leaves room for the start.
    Steps(30);
    auto* rb = wheel->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(rb->angularVelocity(), 90.0f, 1.0f);
    EXPECT_NEAR(hinge->jointSpeed(), 90.0f, 1.0f);
    EXPECT_GT(rb->rotation(), 30.0f);
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-3f); // pinned where it was
    hinge->SetMotor({-45, 1000});
    Steps(30);
    EXPECT_NEAR(rb->angularVelocity(), -45.0f, 1.0f);
    hinge->SetUseMotor(false);
    EXPECT_FALSE(hinge->useMotor());
}

TEST_F(PhysicsJoint, DisablingAJointLetsThePartsFallApartAndEnablingMakesItAgain) {
    GameObject* top = GameObject::Create("Top");
    top->transform()->SetPosition({0, 5, 0});
    top->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    top->AddComponent<BoxCollider2D>();
    // The bob starts at y 3 with its anchor 2 above its centre, so the hinge sits at y 5, the
    // centre of the fixed body. It therefore starts in its rest position and should not move.
    GameObject* bob = Part("Bob", nullptr, {0, 3}, {0.5f, 0.5f});
    auto* hinge = Hinge(bob, top->GetComponent<Rigidbody2D>(), {0, 2});
    Steps(30);
    EXPECT_TRUE(hinge->hasJoint());
    EXPECT_NEAR(Pos(bob).y, 3.0f, 0.02f); // hangs

    // Disabling removes the joint at once, before any step. In the 0.6 s that follow the bob falls
    // about 1.8, from 3 to near 1.2, and the gap between the stored anchors grows by the same
    // amount.
    hinge->SetEnabled(false);
    EXPECT_FALSE(hinge->hasJoint());
    Steps(30);
    EXPECT_LT(Pos(bob).y, 2.0f);
    float gapApart = Gap(hinge);
    EXPECT_GT(gapApart, 0.5f);

    // The joint is checked after a step has run. Its connected anchor is worked out afresh from
    // the present positions; had the old one been kept, the bob would be pulled back up by about
    // 1.8 and fail the height check below.
    hinge->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(hinge->hasJoint());
    float y = Pos(bob).y;
    Steps(20);
    // Joined again where the parts were: the bob now hangs from its new point.
    EXPECT_LT(Gap(hinge), 0.05f);
    EXPECT_NEAR(Pos(bob).y, y, 0.3f);
}

TEST_F(PhysicsJoint, JointBreaksAboveItsBreakForce) {
    GameObject* top = GameObject::Create("Top");
    top->transform()->SetPosition({0, 5, 0});
    top->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    GameObject* bob = Part("Bob", nullptr, {0, 4}, {0.5f, 0.5f});
    bob->GetComponent<Rigidbody2D>()->SetMass(2);
    auto* joint = bob->AddComponent<FixedJoint2D>();
    joint->SetConnectedBody(top->GetComponent<Rigidbody2D>());
    joint->SetBreakForce(30); // holds 2 kg (19.6 N), not 2 kg plus a yank
    Steps(10);
    EXPECT_FALSE(joint->isBroken());
    EXPECT_NEAR(Pos(bob).y, 4.0f, 0.01f);
    // Applied only after the joint has been seen to carry the weight alone, so the break can be
    // put down to this force, which is far above the limit of 30.
    bob->GetComponent<Rigidbody2D>()->AddForce({0, -1000});
    Steps(3);
    EXPECT_TRUE(joint->isBroken());
    // Breaking also switches the component off, so code that looks at `enabled` sees a broken
    // joint as disabled.
    EXPECT_FALSE(joint->enabled());
    // 0.4 s of falling, which even from rest lowers the bob by about 0.8, from 4 to 3.2.
    Steps(20);
    EXPECT_LT(Pos(bob).y, 3.5f); // falling freely
}

TEST_F(PhysicsJoint, DistanceJointKeepsItsLength) {
    GameObject* top = GameObject::Create("Top");
    top->transform()->SetPosition({0, 5, 0});
    top->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    GameObject* bob = Part("Bob", nullptr, {2, 5}, {0.3f, 0.3f});
    auto* rope = bob->AddComponent<DistanceJoint2D>();
    rope->SetConnectedBody(top->GetComponent<Rigidbody2D>());
    // Keeps the far end at the centre of the fixed body, (0, 5), the point the length is measured
    // from below. The distance itself is never set: the joint takes it from the starting
    // positions, 2 apart.
    rope->SetAutoConfigureConnectedAnchor(false);
    Steps(60);
    EXPECT_NEAR(rope->distance(), 2.0f, 1e-4f);
    EXPECT_NEAR(glm::length(Pos(bob) - Vector2(0, 5)), 2.0f, 0.02f);
    EXPECT_LT(Pos(bob).y, 4.0f); // swung down
}

TEST_F(PhysicsJoint, JointWithoutABodyIsAnErrorNotACrash) {
    GameObject* lone = GameObject::Create("Lone");
    // The object has no Rigidbody2D of its own, so the hinge has nothing to hold. The error must
    // name the object, which is how the log check finds it.
    lone->AddComponent<HingeJoint2D>();
    Steps(2);
    EXPECT_TRUE(Log::CapturedContains("Lone"));
    EXPECT_FALSE(lone->GetComponent<HingeJoint2D>()->hasJoint());
}

TEST_F(PhysicsJoint, DebugOutlinesCoverShapesAndJoints) {
    Ground();
    GameObject* ball = Ball({0, 3});
    GameObject* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    // A null body pins the ball to the world, which adds the joint's segments to the outlines. The
    // step after it lets the joint be made before the segments are collected.
    Hinge(ball, nullptr, {0, 1});
    Steps(1);
    std::vector<PhysicsDebugSegment> segs;
    PhysicsDebug::CollectSegments(segs);
    // Ground box 4 + trigger box 4 + circle 16 + spoke + joint 2.
    EXPECT_EQ(segs.size(), 4u + 4u + 17u + 2u);
    // Counts distinct colours, not which they are. The zone has no body either, so if it were
    // drawn like the ground instead of as a trigger, only three colours would be found.
    int colours = 0;
    std::vector<Color> seen;
    for (auto& s : segs)
        if (std::find(seen.begin(), seen.end(), s.color) == seen.end()) seen.push_back(s.color), ++colours;
    EXPECT_EQ(colours, 4); // static, trigger, awake dynamic, joint
}

// ---- prefab files ---------------------------------------------------------------------------

class PhysicsPrefab : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        assets.emplace("fistline-physics");
    }
    void TearDown() override {
        // The base clears the scene first, so the objects a test made are gone before its asset
        // folder is.
        PhysicsFixture::TearDown();
        assets.reset();
    }
    void Write(const std::string& rel, const std::string& text) { assets->Write(rel, text); }
    // Filled in SetUp and emptied in TearDown, so every test gets its own folder. Write
    // dereferences it and may be called only between the two.
    std::optional<AssetFolder> assets;
};

TEST_F(PhysicsPrefab, EveryPhysicsFieldLoadsFromAFile) {
    // The values differ from what a field would plausibly hold unset, so a field that was skipped
    // shows up. "#Body" refers to the child object of that name, declared later in the same file,
    // so the reference must be resolved once the children exist.
    Write("Prefab/Rig.json", R"({
      "name": "Rig", "layer": "Character",
      "transform": {"position": [0, 2, 0]},
      "components": [
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0.5, "simulated": false, "mass": 3,
         "drag": 0.2, "angularDrag": 0.1, "freezeRotation": true, "collisionDetectionMode": "Continuous",
         "velocity": [1, 0], "angularVelocity": 0},
        {"type": "CapsuleCollider2D", "size": [0.8, 1.8], "direction": "Vertical", "offset": [0, 0.1],
         "sharedMaterial": {"friction": 0.1, "bounciness": 0.5}, "density": 2},
        {"type": "HingeJoint2D", "connectedBody": "#Body", "anchor": [0, 0.5], "useMotor": true,
         "motor": {"motorSpeed": 90, "maxMotorTorque": 1000}, "useLimits": true, "limits": {"min": -20, "max": 45},
         "enableCollision": false}
      ],
      "children": [
        {"name": "Body", "transform": {"position": [0, -1, 0]},
         "components": [{"type": "Rigidbody2D", "isKinematic": true},
                        {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
                        {"type": "FixedJoint2D", "frequency": 2, "dampingRatio": 0.5, "breakForce": 100},
                        {"type": "DistanceJoint2D", "distance": 2.5, "autoConfigureDistance": false, "maxDistanceOnly": true}]},
        {"name": "Shapes", "components": [
          {"type": "Physics2DSettings", "continuousPhysics": false},
          {"type": "BoxCollider2D", "size": [2, 0.5], "friction": 0.9, "bounciness": 0.2},
          {"type": "PolygonCollider2D", "paths": [[[0, 0], [1, 0], [1, 1]], [[2, 0], [3, 0], [3, 1], [2, 1]]]},
          {"type": "EdgeCollider2D", "points": [[-1, 0], [1, 0], [2, 1]]},
          {"type": "ChainCollider2D", "points": [[0, 0], [1, 0], [1, 1]], "loop": true}]}
      ]})");
    // The resource path leaves out the ".json" that the file was written with.
    auto asset = Resources::Load<PrefabAsset>("Prefab/Rig");
    ASSERT_TRUE(asset);
    GameObject* go = Prefab::Instantiate(asset);
    ASSERT_TRUE(go);
    auto* rb = go->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_FALSE(rb->simulated());
    EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.2f);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 0.1f);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    EXPECT_EQ(rb->velocity(), Vector2(1, 0));
    // The settings component sits on the child "Shapes", yet it changes the global value, and does
    // so on instantiation, before any step has run.
    EXPECT_FALSE(Physics2D::continuousPhysics) << "in force while the settings live";
    auto* cap = go->GetComponent<CapsuleCollider2D>();
    EXPECT_EQ(cap->size(), Vector2(0.8f, 1.8f));
    EXPECT_EQ(cap->direction(), CapsuleDirection2D::Vertical);
    EXPECT_EQ(cap->offset(), Vector2(0, 0.1f));
    EXPECT_FLOAT_EQ(cap->friction(), 0.1f);
    EXPECT_FLOAT_EQ(cap->bounciness(), 0.5f);
    EXPECT_FLOAT_EQ(cap->density(), 2.0f);
    auto* hinge = go->GetComponent<HingeJoint2D>();
    GameObject* body = go->transform()->Find("Body")->gameObject();
    EXPECT_EQ(hinge->connectedBody(), body->GetComponent<Rigidbody2D>());
    EXPECT_EQ(hinge->anchor(), Vector2(0, 0.5f));
    EXPECT_TRUE(hinge->useMotor());
    EXPECT_FLOAT_EQ(hinge->motor().motorSpeed, 90.0f);
    EXPECT_FLOAT_EQ(hinge->motor().maxMotorTorque, 1000.0f);
    EXPECT_TRUE(hinge->useLimits());
    EXPECT_FLOAT_EQ(hinge->limits().min, -20.0f);
    EXPECT_FLOAT_EQ(hinge->limits().max, 45.0f);
    EXPECT_TRUE(body->GetComponent<Rigidbody2D>()->isKinematic());
    EXPECT_TRUE(body->GetComponent<CircleCollider2D>()->isTrigger());
    EXPECT_FLOAT_EQ(body->GetComponent<CircleCollider2D>()->radius(), 0.3f);
    auto* fixed = body->GetComponent<FixedJoint2D>();
    EXPECT_FLOAT_EQ(fixed->frequency(), 2.0f);
    EXPECT_FLOAT_EQ(fixed->breakForce(), 100.0f);
    GameObject* shapes = go->transform()->Find("Shapes")->gameObject();
    EXPECT_EQ(shapes->GetComponent<BoxCollider2D>()->size(), Vector2(2, 0.5f));
    EXPECT_FLOAT_EQ(shapes->GetComponent<BoxCollider2D>()->friction(), 0.9f);
    EXPECT_EQ(shapes->GetComponent<PolygonCollider2D>()->pathCount(), 2);
    EXPECT_EQ(shapes->GetComponent<EdgeCollider2D>()->points().size(), 3u);
    EXPECT_TRUE(shapes->GetComponent<ChainCollider2D>()->loop());
    auto* dist = body->GetComponent<DistanceJoint2D>();
    EXPECT_FLOAT_EQ(dist->distance(), 2.5f);
    EXPECT_TRUE(dist->maxDistanceOnly());
    // Shapes belong to the root body; the hinge is live with its settings.
    Steps(2);
    // "Shapes" has no body of its own, so its colliders attach to the one on its parent, the root.
    EXPECT_EQ(shapes->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);
    // A single capsule collider is made of three shapes, so shape counts do not equal collider
    // counts.
    EXPECT_EQ(cap->shapeCount(), 3);
    EXPECT_TRUE(hinge->hasJoint());
    // Covers loading, instantiating and stepping, as the capture was last cleared in SetUp. The
    // streamed `front()` is evaluated only when the check fails, so it is not called on an empty
    // list.
    EXPECT_TRUE(Log::Captured().empty()) << Log::Captured().front();
}

TEST_F(PhysicsPrefab, TyposInPhysicsFieldsFailTheLoadWithTheirName) {
    // `expected` is the misspelt or unknown word that the log has to quote.
    struct Case { const char* component; const char* expected; };
    const Case cases[] = {
        {R"({"type": "Rigidbody2D", "bodyType": "Dynamc"})", "Dynamc"},
        {R"({"type": "Rigidbody2D", "gravityScal": 1})", "gravityScal"},
        {R"({"type": "CapsuleCollider2D", "direction": "Sideways"})", "Sideways"},
        {R"({"type": "HingeJoint2D", "motor": {"speed": 90}})", "speed"},
        {R"({"type": "HingeJoint2D", "connectedBody": "#Nowhere"})", "Nowhere"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Gives Prefab/Bad0, Prefab/Bad1 and so on, so a message that holds the path can belong
        // only to the present case.
        std::string path = "Prefab/Bad" + std::to_string(n++);
        Write(path + ".json", std::string(R"({"name": "Bad", "components": [)") + c.component + "]}");
        Log::ClearCaptured();
        auto asset = Resources::Load<PrefabAsset>(path);
        // A bad file may be refused on loading or on instantiating; either way no object may come
        // out.
        GameObject* go = asset ? Prefab::Instantiate(asset) : nullptr;
        EXPECT_EQ(go, nullptr);
        bool named = false;
        // The word and the path must be in the same line; two messages with one each do not count.
        // The search is case-sensitive, so "motorSpeed" does not pass for "speed".
        for (auto& line : Log::Captured()) named = named || (line.find(c.expected) != std::string::npos && line.find(path) != std::string::npos);
        EXPECT_TRUE(named);
    }
    Steps(2); // the abandoned objects left nothing behind in the world
}

} // namespace
