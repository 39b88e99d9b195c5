// Bodies and shapes: simulated on and off, body types, forces, mass, poses written back
// through the hierarchy, shape changes at run time, and geometry Box2D would abort on.
#include "PhysicsFixture.h"

#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

namespace {

// Builds small scenes of balls, boxes, chains and polygons, advances them in fixed steps of 0.02 s
// and compares what transforms, bodies and shapes report with motion worked out by hand. Changes
// are made between steps, and their effect is read either at once or after the next step; which of
// the two holds is often the point of the check. Tests that run a table of cases one after another
// clear the scene or destroy their object in between, so leftovers cannot touch the next case. The
// last test needs no scene and calls the polygon splitter directly.
class PhysicsBody : public PhysicsFixture {};

TEST_F(PhysicsBody, UnsimulatedBodyStaysPutFollowsItsTransformAndResumesFromThere) {
    GameObject* ground = Ground();
    auto* gp = ground->AddComponent<ContactProbe>();
    GameObject* ball = Ball({0, 3});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    // An unsimulated body takes no part in stepping, contacts or queries, yet its position keeps
    // following the transform. Resuming must therefore start from the transform's latest place.
    rb->SetSimulated(false);
    Steps(30);
    EXPECT_FLOAT_EQ(Pos(ball).y, 3.0f); // no motion
    ball->transform()->SetPosition({2, 0.2f, 0}); // into the ground: no contact
    Steps(5);
    EXPECT_EQ(gp->collisionEnter, 0);
    EXPECT_EQ(rb->position(), Vector2(2, 0.2f)); // the body followed
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0.2f}), nullptr); // and queries do not see it
    // The same query just below the surface finds the ground, which shows that the null result
    // above comes from the ball being left out and not from a query that finds nothing.
    EXPECT_EQ(Physics2D::OverlapPoint({2, -0.2f}), ground->GetComponent<BoxCollider2D>());

    ball->transform()->SetPosition({4, 5, 0});
    // This velocity is set while the body is off and must not survive: switching simulation on
    // starts the body at rest.
    rb->SetVelocity({3, 3});
    rb->SetSimulated(true);
    EXPECT_EQ(rb->velocity(), Vector2(0, 0)); // back at rest
    Steps(1);
    // One step of free fall from where the transform was, not from where it was made.
    EXPECT_FLOAT_EQ(Pos(ball).x, 4.0f);
    // Velocity is updated before position, so the first step already moves the ball by g * dt * dt
    // = 9.81 * 0.0004 = 0.0039 m, to about 4.9961.
    EXPECT_NEAR(Pos(ball).y, 5.0f - 9.81f * 0.02f * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
}

TEST_F(PhysicsBody, SwitchingBetweenDynamicAndKinematic) {
    GameObject* ball = Ball({0, 10});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetIsKinematic(true);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    Steps(20);
    EXPECT_FLOAT_EQ(Pos(ball).y, 10.0f); // no gravity on a kinematic body

    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    // Thirty steps are 0.6 s of free fall: about 1.8 m down and 5.9 m/s, well past both limits
    // below.
    Steps(30);
    EXPECT_LT(Pos(ball).y, 9.0f);
    EXPECT_LT(rb->velocity().y, -3.0f);

    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetVelocity({1, 0});
    // The start position is read one step after the switch, so the ten steps measured next contain
    // kinematic motion only: 10 * 0.02 s * 1 m/s = 0.2 m.
    Steps(1);
    Vector2 before = Pos(ball);
    Steps(10);
    // Constant velocity, no acceleration.
    EXPECT_NEAR(Pos(ball).x - before.x, 0.2f, 1e-4f);
    EXPECT_NEAR(Pos(ball).y, before.y, 1e-4f);
}

// F = m a over one fixed step for Force; an immediate change of momentum for Impulse.
TEST_F(PhysicsBody, ForceAndImpulseChangeVelocityByTheirOwnRules) {
    // With a mass of 2 and a push of 10, a force gives 10 / 2 * 0.02 = 0.1 m/s after one step,
    // while an impulse gives 10 / 2 = 5 m/s at once.
    struct Case { ForceMode2D mode; bool atPosition; float expectedDv; };
    const float mass = 2.0f, push = 10.0f;
    const Case cases[] = {
        {ForceMode2D::Force, false, push / mass * Time::fixedDeltaTime},
        {ForceMode2D::Impulse, false, push / mass},
        {ForceMode2D::Force, true, push / mass * Time::fixedDeltaTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Each case puts its ball at the origin, so the ball of the case before has to go first or
        // the two would overlap and push each other.
        Scene::Current().Clear();
        GameObject* ball = Ball({0, 0});
        auto* rb = ball->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(mass);
        Steps(1);
        EXPECT_FLOAT_EQ(rb->mass(), mass);
        // The force is applied at the ball's centre, so it has no lever arm and the expected
        // change is the same as for a plain force.
        if (c.atPosition) rb->AddForceAtPosition({push, 0}, {0, 0});
        else rb->AddForce({push, 0}, c.mode);
        if (c.mode == ForceMode2D::Impulse) EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-5f);
        else EXPECT_EQ(rb->velocity().x, 0.0f); // a force acts over the next step
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-5f);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-5f); // forces do not carry over
    }
}

TEST_F(PhysicsBody, AutoMassIsDensityTimesArea) {
    GameObject* box = GameObject::Create("Box");
    auto* rb = box->AddComponent<Rigidbody2D>();
    auto* shape = box->AddComponent<BoxCollider2D>();
    shape->SetSize({2, 3});
    shape->SetDensity(4);
    // Size and density do not count until auto mass is switched on; before that the body keeps its
    // own mass of 1.
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f); // the explicit default
    rb->SetUseAutoMass(true);
    // Area 2 * 3 = 6 times density 4 gives 24. The later density change must reach the mass
    // without a further call or a step.
    EXPECT_NEAR(rb->mass(), 24.0f, 1e-3f);
    shape->SetDensity(1);
    EXPECT_NEAR(rb->mass(), 6.0f, 1e-3f);
    // Inertia of a 2 x 3 plate about its centre: m (w^2 + h^2) / 12.
    EXPECT_NEAR(rb->inertia(), 6.0f * 13.0f / 12.0f, 1e-2f);
}

TEST_F(PhysicsBody, PosesAreWrittenBackThroughTheHierarchy) {
    // A rotated, moved parent without a body; a falling child ball; a second body nested
    // under the ball's object.
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    holder->transform()->SetEulerAngles({0, 0, 90});
    GameObject* ball = Ball({0, 0}, "Ball");
    ball->transform()->SetParent(holder->transform(), false);
    ball->transform()->SetLocalPosition({5, 0, 0}); // world (10, 5)
    GameObject* inner = Ball({0, 0}, "Inner");
    inner->transform()->SetParent(ball->transform(), false);
    // The ball has inherited the holder's quarter turn, so the local offset (0, 2) points along
    // world -x and the inner ball starts near (8, 5). The two are 2 m apart and never touch while
    // falling.
    inner->transform()->SetLocalPosition({0, 2, 0});
    Steps(1);
    EXPECT_NEAR(Pos(ball).x, 10.0f, 1e-4f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->position().y, Pos(ball).y, 1e-5f);
    float ballStart = Pos(ball).y;
    float innerStart = inner->GetComponent<Rigidbody2D>()->position().y;
    Steps(20);
    // Transform and body have to agree for the nested pair too: writing the parent's pose moves
    // the child's transform, so the child's own pose must still come out at its body's place.
    for (GameObject* go : {ball, inner}) {
        auto* rb = go->GetComponent<Rigidbody2D>();
        EXPECT_NEAR(Pos(go).x, rb->position().x, 1e-4f) << go->name;
        EXPECT_NEAR(Pos(go).y, rb->position().y, 1e-4f) << go->name;
    }
    // Both fell the same way; the child did not get dragged twice by its parent.
    float fall = ballStart - Pos(ball).y;
    // Twenty further steps drop the ball by about 0.9 m. If the parent's fall were added to the
    // child's own, the inner ball would show about twice that.
    EXPECT_GT(fall, 0.5f);
    EXPECT_NEAR(innerStart - inner->GetComponent<Rigidbody2D>()->position().y, fall, 1e-3f);
}

// Every step writes each moving body's pose: spinning bodies pass through every angle (the
// half-turn sign changes past 180 degrees), under no parent, a parent that only offsets, one
// that turns and scales, and one that game code moves while they spin (its inverse must be
// worked out again); one body is flipped about y, as a character facing left is.
TEST_F(PhysicsBody, SpinningBodiesKeepTheirPoseUnderAnyParent) {
    // A parentScale of 0 stands for no parent at all; otherwise it is the uniform scale of the
    // parent that gets created.
    struct Case {
        const char* name;
        Vector3 parentAt;
        float parentTurn, parentScale;
        bool flipped, parentMoves;
    } cases[] = {{"root", {0, 0, 0}, 0, 0, false, false},
                 {"offset", {4, -2, 0}, 0, 1, false, false},
                 {"turned", {-3, 1, 0}, 30, 2, false, false},
                 {"flipped", {0, 5, 0}, 0, 1, true, false},
                 {"moving", {8, 0, 0}, 0, 1, false, true}};
    struct Spinner {
        const Case* c;
        GameObject* parent;
        GameObject* body;
        Quaternion base;
    };
    std::vector<Spinner> spinners;
    // Bodies start 8 m apart and drift less than 1 m during the test, so they share one scene
    // without ever colliding.
    float x = -20;
    for (const Case& c : cases) {
        GameObject* parent = nullptr;
        if (c.parentScale > 0) {
            parent = GameObject::Create(std::string("Parent ") + c.name);
            parent->transform()->SetPosition(c.parentAt);
            parent->transform()->SetRotation(Quat::AngleAxis(c.parentTurn, Vec::forward));
            parent->transform()->SetLocalScale(Vector3(c.parentScale));
        }
        GameObject* go = Ball({0, 0}, c.name, 0.25f);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        // The world position is set after parenting, so the body starts at x on the axis whatever
        // the parent's offset, turn or scale; the local values are worked out from it.
        go->transform()->SetPosition({x, 0, 0});
        if (c.flipped) go->transform()->SetRotation(Quat::AngleAxis(180, Vec::up));
        x += 8;
        auto* rb = go->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetAngularDrag(0);
        // At 410 degrees a second a step turns the body by 8.2 degrees, so the 60 checked steps
        // cover 492 degrees and pass the half turn where the angle's sign can change.
        rb->SetAngularVelocity(410); // more than a turn a second
        rb->SetVelocity({0.5f, 0.25f});
        spinners.push_back({&c, parent, go, go->transform()->rotation()});
    }
    Steps(1);
    std::vector<float> startAngle;
    for (Spinner& s : spinners) {
        startAngle.push_back(s.body->GetComponent<Rigidbody2D>()->rotation());
        // The base rotation and the start angle are taken at the same moment, after one step. Both
        // must describe the same pose, because the expected rotation is the base plus the angle
        // gained since then.
        s.base = s.body->transform()->rotation();
    }
    for (int step = 1; step <= 60; ++step) {
        Steps(1);
        for (size_t i = 0; i < spinners.size(); ++i) {
            const Spinner& s = spinners[i];
            auto* rb = s.body->GetComponent<Rigidbody2D>();
            Transform* t = s.body->transform();
            ASSERT_NEAR(t->position().x, rb->position().x, 1e-4f) << s.c->name << " step " << step;
            ASSERT_NEAR(t->position().y, rb->position().y, 1e-4f) << s.c->name << " step " << step;
            // The world rotation is the base turned about z by what Box2D turned the body.
            const Quaternion want = Quat::AngleAxis(rb->rotation() - startAngle[i], Vec::forward) * s.base;
            // Rotated axes are compared instead of quaternion components, since q and -q are the
            // same rotation and a sign change would otherwise look like an error. The turn is
            // multiplied on the left so that it acts about world z even for the flipped body.
            for (Vector3 axis : {Vec::right, Vec::up, Vec::forward}) {
                const Vector3 got = t->rotation() * axis, expected = want * axis;
                ASSERT_LT(glm::length(got - expected), 1e-4f) << s.c->name << " step " << step;
            }
            // And the local values say the same through the parent.
            if (Transform* p = t->parent()) {
                // Mapping the local position through the parent must give the world position
                // again; a stale inverse of the parent's matrix would show up here after the
                // parent has moved.
                ASSERT_LT(glm::length(p->TransformPoint(t->localPosition()) - t->position()), 1e-4f) << s.c->name;
            }
        }
        // The parent is moved after the checks of step 30, so step 31 is the first to see body and
        // transform agree at the new place.
        if (step == 30)
            for (const Spinner& s : spinners)
                if (s.c->parentMoves) s.parent->transform()->SetPosition(s.parent->transform()->position() + Vector3(0, 3, 0));
    }
    // The moved parent carried its body along (a teleport), which then went on spinning there.
    for (const Spinner& s : spinners)
        if (s.c->parentMoves) {
            // Drift alone lifts the body by about 0.3 m; only with the parent's 3 m added does it
            // pass 2.5.
            EXPECT_GT(s.body->transform()->position().y, 2.5f);
        }
}

// A small ball at 300 m/s moves 6 m a step, through a 0.1 m plate at 3 m unless continuous
// collision stops it: against a static plate while the world's switch is on; against a
// moving (dynamic) plate only when the ball is a bullet. Settings restore when they go.
TEST_F(PhysicsBody, ContinuousCollisionPerWorldAndPerBullet) {
    // The last field tells whether the ball must still be in front of the plate at the end. The
    // third row shows that being a bullet does not help while the world switch is off.
    struct Case {
        const char* name;
        bool worldContinuous, bullet, dynamicPlate, stops;
    } cases[] = {{"static plate", true, false, false, true},
                 {"static plate, world switch off", false, false, false, false},
                 {"static plate, bullet, world switch off", false, true, false, false},
                 {"dynamic plate", true, false, true, false},
                 {"dynamic plate, bullet", true, true, true, true}};
    for (const Case& c : cases) {
        Scene::Current().Clear();
        GameObject* settings = GameObject::Create("Settings");
        // The object is inactive while its component is added and filled in, so the chosen value
        // is in place before activation applies it to the world.
        settings->SetActive(false);
        settings->AddComponent<Physics2DSettings>()->continuousPhysics = c.worldContinuous;
        settings->SetActive(true);
        EXPECT_EQ(Physics2D::continuousPhysics, c.worldContinuous) << c.name;
        GameObject* plate = GameObject::Create("Plate");
        plate->transform()->SetPosition({3, 0, 0});
        plate->AddComponent<BoxCollider2D>()->SetSize({0.1f, 4});
        if (c.dynamicPlate) {
            auto* rb = plate->AddComponent<Rigidbody2D>();
            rb->SetGravityScale(0);
            // The heavy plate hardly moves when hit, so the ball's position alone tells whether it
            // was stopped.
            rb->SetMass(1000);
        }
        GameObject* ball = Ball({0, 0}, "Ball", 0.05f);
        auto* rb = ball->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetVelocity({300, 0});
        if (c.bullet) rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        Steps(2);
        EXPECT_EQ(Pos(ball).x < 3.0f, c.stops) << c.name << ": the ball is at " << Pos(ball).x;
        // Destroying the settings object puts the world's switch back to true, which also gives
        // the next case a known start.
        Object::DestroyImmediate(settings);
        EXPECT_TRUE(Physics2D::continuousPhysics) << c.name << ": the replaced value comes back";
    }
}

TEST_F(PhysicsBody, MovingTheTransformTeleportsTheBody) {
    Ground();
    GameObject* ball = Ball({0, 0.5f});
    Steps(5);
    ball->transform()->SetPosition({6, 4, 0});
    Steps(1);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(rb->position().x, 6.0f, 1e-4f);
    // The wider tolerance in y leaves room for one step of gravity, about 0.004 m; x has no such
    // motion and is held tighter.
    EXPECT_NEAR(rb->position().y, 4.0f, 0.01f);
}

TEST_F(PhysicsBody, KinematicMovePositionPushesWhatIsInTheWay) {
    Ground();
    GameObject* pusher = GameObject::Create("Pusher");
    pusher->transform()->SetPosition({-2, 0.5f, 0});
    auto* rb = pusher->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    pusher->AddComponent<BoxCollider2D>();
    GameObject* ball = Ball({0, 0.5f});
    for (int i = 1; i <= 50; ++i) {
        // Each move is 0.04 m, or 2 m/s, and 50 of them take the pusher from -2 to 0. It meets the
        // ball about halfway, when its right face has covered the 1 m gap.
        rb->MovePosition({-2.0f + 0.04f * static_cast<float>(i), 0.5f});
        Steps(1);
    }
    EXPECT_NEAR(rb->position().x, 0.0f, 1e-3f);
    EXPECT_EQ(rb->velocity(), Vector2(0, 0)); // the move's velocity lasted one step
    // The pusher's right face ends at 0.5 and the ball's radius is 0.5, so a pushed ball has its
    // centre near 1.0 or beyond.
    EXPECT_GT(Pos(ball).x, 0.9f);
}

TEST_F(PhysicsBody, CircleRadiusChangesAtRunTimeWithoutANewTouch) {
    Ground();
    GameObject* ball = Ball({0, 0.5f});
    auto* probe = ball->AddComponent<ContactProbe>();
    auto* circle = ball->GetComponent<CircleCollider2D>();
    Steps(10);
    ASSERT_EQ(probe->collisionEnter, 1);
    // The ball's centre is at 0.5 with a new radius of 1, so it is suddenly half a metre deep in
    // the ground. The solver lifts it to 1.0, and the touch must count as the same one: no Exit
    // and no second Enter.
    circle->SetRadius(1.0f);
    EXPECT_NEAR(circle->bounds().size().x, 2.0f, 1e-4f);
    Steps(30);
    EXPECT_NEAR(Pos(ball).y, 1.0f, 0.03f); // pushed up by its larger self
    EXPECT_EQ(probe->collisionEnter, 1);
    EXPECT_EQ(probe->collisionExit, 0);
}

TEST_F(PhysicsBody, ObjectScaleScalesItsShapes) {
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({1, 2, 0});
    box->transform()->SetLocalScale({2, 3, 1});
    auto* shape = box->AddComponent<BoxCollider2D>();
    shape->SetOffset({0.5f, 0});
    // Bounds are read before any step has run, so they must already reflect scale and offset. The
    // offset 0.5 times scale 2 puts the centre at 1 + 1 = 2.
    Bounds2D b = shape->bounds();
    EXPECT_NEAR(b.size().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 3.0f, 1e-4f);
    EXPECT_NEAR(b.center().x, 2.0f, 1e-4f); // the offset scales too
    box->transform()->SetLocalScale({1, 1, 1});
    Steps(1);
    EXPECT_NEAR(shape->bounds().size().y, 1.0f, 1e-4f);
    // At scale 1 the box spans x from 1 to 2 and y from 1.5 to 2.5. The second point lies just
    // left of it.
    EXPECT_TRUE(shape->OverlapPoint({1.6f, 2.4f}));
    EXPECT_FALSE(shape->OverlapPoint({0.9f, 2.0f}));
}

TEST_F(PhysicsBody, StaticColliderFollowsItsTransform) {
    GameObject* ground = Ground();
    GameObject* ball = Ball({0, 0.5f});
    Steps(10);
    ground->transform()->SetPosition({0, -3, 0});
    // The ground's top is now at -2.5. Forty steps of free fall cover about 3.1 m, enough to bring
    // the ball down to its new rest near -2.
    Steps(40);
    EXPECT_LT(Pos(ball).y, -1.5f);
    EXPECT_NEAR(ground->GetComponent<BoxCollider2D>()->bounds().max.y, -2.5f, 1e-4f);
}

TEST_F(PhysicsBody, DisabledBodyHandsItsCollidersToTheStaticWorld) {
    GameObject* ball = Ball({0, 5});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    auto* circle = ball->GetComponent<CircleCollider2D>();
    Steps(2);
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    // Without an enabled body the collider stays in the world as a static shape: it keeps its one
    // shape but no longer names a rigidbody, and the ball hangs still.
    rb->SetEnabled(false);
    Steps(10);
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    float y = Pos(ball).y;
    Steps(10);
    EXPECT_FLOAT_EQ(Pos(ball).y, y);
    EXPECT_EQ(circle->shapeCount(), 1);
    rb->SetEnabled(true);
    Steps(10);
    // Ten steps from rest are a fall of about 0.2 m, so 0.1 is passed only if the body moves
    // again.
    EXPECT_LT(Pos(ball).y, y - 0.1f);
}

TEST_F(PhysicsBody, ChainsStopThingsOnTheirRightHandSideOnly) {
    // Going from right to left, the right-hand side faces up and carries the ball. Mirroring by
    // scale -1 reverses the direction in world space, yet the solid side has to stay on top.
    struct Case { const char* name; std::vector<Vector2> points; float scaleX; bool holds; };
    const Case cases[] = {
        {"right to left", {{5, 0}, {-5, 0}}, 1, true},
        {"left to right", {{-5, 0}, {5, 0}}, 1, false},
        {"right to left, mirrored", {{5, 0}, {-5, 0}}, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::Current().Clear();
        GameObject* line = GameObject::Create("Line");
        line->transform()->SetLocalScale({c.scaleX, 1, 1});
        line->AddComponent<ChainCollider2D>()->SetPoints(c.points);
        GameObject* ball = Ball({0, 2});
        Steps(80);
        // A held ball rests at 0.5, while one let through falls for much of the 1.6 s and ends far
        // below 0, so the sign of y separates the outcomes.
        EXPECT_EQ(Pos(ball).y > 0, c.holds) << Pos(ball).y;
    }
}

TEST_F(PhysicsBody, EdgesAreTwoSided) {
    GameObject* line = GameObject::Create("Line");
    line->AddComponent<EdgeCollider2D>()->SetPoints({{-5, 0}, {0, 0}, {0.001f, 0}, {5, 0}});
    // Points 0.001 apart count as one, so four points become three and make two edges. The balls
    // then meet one edge each, from opposite sides.
    EXPECT_EQ(line->GetComponent<EdgeCollider2D>()->shapeCount(), 2); // the near point merged
    GameObject* above = Ball({-2, 2}, "Above");
    GameObject* below = Ball({2, -2}, "Below");
    below->GetComponent<Rigidbody2D>()->SetGravityScale(-1);
    Steps(80);
    EXPECT_NEAR(Pos(above).y, 0.5f, 0.03f);
    EXPECT_NEAR(Pos(below).y, -0.5f, 0.03f);
}

// Shapes Debian's Box2D would abort on are logged with the object's name and skipped.
TEST_F(PhysicsBody, GeometryBox2DWouldRejectIsLoggedAndSkipped) {
    // A shape count of -1 leaves the number open. The logged text is a part of the expected
    // message: either the object's name or the reason for the refusal.
    struct Case { const char* name; std::function<Collider2D*(GameObject*)> make; int shapes; const char* logged; };
    const Case cases[] = {
        {"Flat", [](GameObject* go) { auto* b = go->AddComponent<BoxCollider2D>(); b->SetSize({0, 1}); return b; }, 0, "Flat"},
        {"Dot", [](GameObject* go) { auto* c = go->AddComponent<CircleCollider2D>(); c->SetRadius(0); return c; }, 0, "too small"},
        {"Line", [](GameObject* go) {
             auto* p = go->AddComponent<PolygonCollider2D>();
             // The three points lie on one line, so the outline encloses no area.
             p->SetPoints({{0, 0}, {1, 0}, {2, 0}});
             return p;
         }, 0, "Line"},
        {"Tiny", [](GameObject* go) {
             auto* p = go->AddComponent<PolygonCollider2D>();
             p->SetPoints({{0, 0}, {0.001f, 0}, {0.001f, 0.001f}});
             return p;
         }, 0, "Tiny"},
        {"Crossed", [](GameObject* go) {
             auto* p = go->AddComponent<PolygonCollider2D>();
             // The first and third edges cross at (1, 1). Only the report is required here, not
             // how many shapes are made of the rest.
             p->SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 3}, {-2, 1}});
             return p;
         }, -1, "Crossed"},
        {"CloseChain", [](GameObject* go) {
             auto* c = go->AddComponent<ChainCollider2D>();
             // The first two points are 0.002 apart and the third and fourth about 0.003, so each
             // pair merges. Three points remain and make one chain shape.
             c->SetPoints({{0, 0}, {0.002f, 0}, {1, 0}, {1.003f, 0.001f}, {2, 0}});
             return c;
         }, 1, "merged"},
        {"ShortChain", [](GameObject* go) {
             auto* c = go->AddComponent<ChainCollider2D>();
             // Both points merge into one, which is too few for a chain, so no shape is made.
             c->SetPoints({{0, 0}, {0.004f, 0}});
             return c;
         }, 0, "ShortChain"},
        {"Squashed", [](GameObject* go) {
             go->transform()->SetLocalScale({1, 0, 1});
             return go->AddComponent<BoxCollider2D>();
         }, 0, "Squashed"},
        {"NotANumber", [](GameObject* go) {
             auto* c = go->AddComponent<EdgeCollider2D>();
             c->SetPoints({{0, 0}, {NAN, 1}});
             return c;
         }, 0, "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the case before are dropped, so a match below can only come from this
        // object.
        Log::ClearCaptured();
        GameObject* go = GameObject::Create(c.name);
        go->AddComponent<Rigidbody2D>();
        Collider2D* col = c.make(go);
        Steps(2);
        if (c.shapes >= 0) {
            EXPECT_EQ(col->shapeCount(), c.shapes);
        }
        EXPECT_TRUE(Log::CapturedContains(c.logged));
        Object::DestroyImmediate(go);
    }
}

TEST_F(PhysicsBody, ABadShapeRebuiltEveryStepIsLoggedOncePerProblem) {
    GameObject* go = GameObject::Create("PopIn");
    go->transform()->SetLocalScale({1, 0, 1});
    auto* box = go->AddComponent<BoxCollider2D>();
    auto errors = [] {
        int n = 0;
        // The comparison adds 1 for a line that names the object and 0 for any other.
        for (auto& line : Log::Captured()) n += line.find("PopIn") != std::string::npos;
        return n;
    };
    for (int i = 1; i <= 5; ++i) {
        // A new x scale forces a rebuild on each step while y stays 0, so the same problem comes
        // up again and must not be logged again. The total stays at the one report.
        go->transform()->SetLocalScale({static_cast<float>(i), 0, 1}); // still flat
        Steps(1);
    }
    EXPECT_EQ(errors(), 1);
    // One good build ends the earlier problem. Flattening the box after that counts as new and is
    // reported once, even over two steps.
    go->transform()->SetLocalScale({1, 1, 1});
    Steps(1);
    EXPECT_EQ(box->shapeCount(), 1);
    go->transform()->SetLocalScale({1, 0, 1});
    Steps(2);
    EXPECT_EQ(errors(), 2); // flat again: a new report
}

TEST(ConvexDecomposition, SplitsConcaveOutlinesIntoSmallConvexPieces) {
    // A ten-pointed star, a comb and an L, both windings.
    std::vector<Vector2> star;
    // Twenty corners, 18 degrees apart, alternate between radius 3 and 1, which makes every second
    // corner a concave one.
    for (int i = 0; i < 20; ++i) {
        float a = static_cast<float>(i) * Mathf::PI / 10.0f;
        float r = i % 2 ? 1.0f : 3.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<Vector2> comb{{0, 0}, {9, 0}, {9, 3}, {8, 3}, {8, 1}, {7, 1}, {7, 3}, {6, 3}, {6, 1}, {5, 1}, {5, 3},
                              {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<Vector2> ell{{0, 0}, {0, 2}, {0.5f, 2}, {0.5f, 0.5f}, {2, 0.5f}, {2, 0}}; // clockwise
    for (const auto& outline : {star, comb, ell}) {
        std::vector<std::vector<Vector2>> pieces;
        ASSERT_TRUE(ConvexDecomposition::Decompose(outline, pieces));
        float area = 0;
        for (const auto& p : pieces) {
            // Box2D polygons take at most 8 vertices by default, so a larger piece could not
            // become a shape.
            EXPECT_LE(p.size(), 8u);
            EXPECT_TRUE(ConvexDecomposition::IsConvex(p));
            // Signed areas are added, so a clockwise piece would lower the sum; missing or
            // overlapping parts would change it too. The comb, for example, must give 9 for its
            // base plus 5 teeth of 2, or 19.
            area += ConvexDecomposition::SignedArea(p);
        }
        // The L is listed clockwise and has a signed area of -1.75, hence the absolute value: the
        // pieces come out counter-clockwise whatever the input's winding.
        EXPECT_NEAR(area, std::fabs(ConvexDecomposition::SignedArea(outline)), 1e-3f);
    }
    std::vector<std::vector<Vector2>> pieces;
    std::string why;
    // This outline crosses itself at (1, 1), so it has no valid split; the call returns false and
    // puts a reason into the string.
    EXPECT_FALSE(ConvexDecomposition::Decompose({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, pieces, nullptr, &why));
    EXPECT_FALSE(why.empty());
}

} // namespace
