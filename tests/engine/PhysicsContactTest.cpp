// Contact events: who receives them, how often, in which order, what they carry, and that
// destroying or disabling things from inside a callback is safe.
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

namespace {

// Lets bodies fall, slide or be driven into each other and checks the Enter and Exit callbacks
// that follow. Probes attached to the objects count the callbacks, keep the first collision's data
// and can run a hook from inside an Enter. The first tests look at the count, order and contents
// of events, also for sleeping bodies, triggers, child colliders and ignored layers. The later
// ones disable or destroy objects during or between deliveries and check that both sides still get
// matching events.
class PhysicsContact : public PhysicsFixture {};

// Sets its body's velocity every fixed step, as the game drives the launched fist.
class Driver : public Behaviour {
public:
    // Written to the body again in each FixedUpdate, so a collision can hold the body in place but
    // cannot take its speed away for good.
    Vector2 velocity{0, 0};
    void FixedUpdate() override { GetComponent<Rigidbody2D>()->SetVelocity(velocity); }
};

TEST_F(PhysicsContact, SolidContactEntersOnceAndExitsWhenItEnds) {
    GameObject* ground = Ground();
    GameObject* ball = Ball({0, 2});
    auto* gp = ground->AddComponent<ContactProbe>();
    auto* bp = ball->AddComponent<ContactProbe>();
    // Both probes append to one shared log, which keeps the order of events across the two
    // objects.
    gp->log = bp->log = &log;
    Steps(100); // falls, bounces a little, rests
    EXPECT_EQ(bp->collisionEnter, 1);
    EXPECT_EQ(gp->collisionEnter, 1);
    EXPECT_EQ(bp->collisionExit, 0);
    EXPECT_EQ(bp->triggerEnter + gp->triggerEnter, 0);

    // A start at 6 m/s upwards gives about 1.2 s of flight, or 61 steps. The ball has left the
    // ground after 5 steps and has landed again within the next 100.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 6});
    Steps(5);
    EXPECT_EQ(bp->collisionExit, 1);
    EXPECT_EQ(gp->collisionExit, 1);
    Steps(100);
    EXPECT_EQ(bp->collisionEnter, 2);
    // Each side: enter, exit, enter, in that order.
    std::vector<std::string> ballLines;
    // Searching backwards from position 0 can match only at the start of the line, so this keeps
    // the ball's own events and drops the ground's.
    for (auto& l : log)
        if (l.rfind("Ball.", 0) == 0) ballLines.push_back(l);
    EXPECT_EQ(ballLines, (std::vector<std::string>{"Ball.enter:Ground", "Ball.exit:Ground", "Ball.enter:Ground"}));
}

// Breakable ground cut under sleeping bodies: the ones in the area wake, the others sleep on.
TEST_F(PhysicsContact, WakeUpAreaWakesTheSleepingBodiesInItOnly) {
    Ground();
    GameObject* inside = Ball({0, 0.6f}, "Inside");
    GameObject* outside = Ball({6, 0.6f}, "Outside");
    // Six seconds are far more than a resting body needs to fall asleep.
    Steps(300);
    Rigidbody2D* a = inside->GetComponent<Rigidbody2D>();
    Rigidbody2D* b = outside->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(a->IsSleeping());
    ASSERT_TRUE(b->IsSleeping());
    // The area reaches from -1 to 1, so it holds the ball at x = 0 but not the one at x = 6.
    Physics2D::WakeUpArea({-1, -1}, {1, 1});
    EXPECT_FALSE(a->IsSleeping());
    EXPECT_TRUE(b->IsSleeping());
    Physics2D::WakeUpArea({7, 2}, {5, 0}); // corners in any order
    EXPECT_FALSE(b->IsSleeping());
}

// A blast or kill zone is a collider that appears where bodies already sleep.
TEST_F(PhysicsContact, ColliderThatAppearsWakesTheSleepingBodyUnderIt) {
    Ground();
    GameObject* ball = Ball({0, 0.6f});
    auto* bp = ball->AddComponent<ContactProbe>();
    Steps(300);
    ASSERT_TRUE(ball->GetComponent<Rigidbody2D>()->IsSleeping());
    // The ball's landing has already been counted, so the test looks for one more Enter than now.
    int before = bp->collisionEnter;
    GameObject* blast = GameObject::Create("Blast");
    blast->transform()->SetPosition({0.2f, 0.6f, 0});
    // Box2D does not update a contact between a static and a sleeping body, so no Enter could
    // arrive unless adding the collider woke the ball.
    blast->AddComponent<CircleCollider2D>()->SetRadius(1.0f);
    Steps(2);
    EXPECT_EQ(bp->collisionEnter, before + 1);
}

TEST_F(PhysicsContact, CollisionIsSeenFromTheReceiversSide) {
    GameObject* ground = Ground();
    GameObject* ball = Ball({0, 3});
    auto* gp = ground->AddComponent<ContactProbe>();
    auto* bp = ball->AddComponent<ContactProbe>();
    Steps(60);
    ASSERT_EQ(bp->collisionEnter, 1);
    // In the data a receiver gets, the plain fields describe the other party and the fields
    // starting with "other" describe the receiver itself. The ground has no body, so rigidbody is
    // null here.
    const Collision2D& b = bp->firstEnter;
    EXPECT_EQ(b.collider, ground->GetComponent<BoxCollider2D>());
    EXPECT_EQ(b.otherCollider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(b.rigidbody, nullptr);
    EXPECT_EQ(b.otherRigidbody, ball->GetComponent<Rigidbody2D>());
    EXPECT_EQ(b.gameObject, ground);
    EXPECT_EQ(b.transform, ground->transform());
    ASSERT_GE(b.contactCount(), 1);
    EXPECT_NEAR(b.contacts[0].normal.y, 1.0f, 1e-3f); // from the ground towards the ball
    EXPECT_NEAR(b.contacts[0].point.y, 0.0f, 0.05f);
    // The ball falls 2.5 m, which gives about 7 m/s at the touch, so 5 leaves a margin.
    EXPECT_GT(b.relativeVelocity.y, 5.0f); // ground minus falling ball: upwards

    // The ground's copy is the mirror image: the parties are swapped, and normal and relative
    // velocity have the opposite sign.
    const Collision2D& g = gp->firstEnter;
    EXPECT_EQ(g.collider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(g.rigidbody, ball->GetComponent<Rigidbody2D>());
    EXPECT_EQ(g.gameObject, ball);
    EXPECT_NEAR(g.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(g.relativeVelocity.y, -b.relativeVelocity.y, 1e-5f);
}

// Speed at first touch is the free-fall speed sqrt(2 g h), taken before the solver stops
// the ball: well below 0.1 when placed on the ground, between 0.1 and 1 for a short drop,
// above 1 for a real fall.
TEST_F(PhysicsContact, ImpactSpeedIsTheSpeedBeforeTheSolverActs) {
    // Here lo is inclusive and hi exclusive. A drop of 0.03 m gives sqrt(2 * 9.81 * 0.03) = 0.77
    // m/s and one of 1.5 m gives 5.4 m/s, each inside its band.
    struct Case { float height; float lo, hi; };
    const Case cases[] = {{0.0f, 0.0f, 0.1f}, {0.03f, 0.1f, 1.0f}, {1.5f, 1.0f, 100.0f}, {4.0f, 1.0f, 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // The ground and ball of the case before must be gone, or the new ball would start inside
        // the old one.
        Scene::Current().Clear();
        Ground();
        GameObject* ball = Ball({0, 0.5f + c.height});
        auto* probe = ball->AddComponent<ContactProbe>();
        Steps(80);
        ASSERT_GE(probe->collisionEnter, 1);
        // Had the speed been read after the solver stopped the ball, it would be near 0 even for
        // the 4 m drop, where about 8.9 is expected.
        float speed = glm::length(probe->firstEnter.relativeVelocity);
        EXPECT_GE(speed, c.lo);
        EXPECT_LT(speed, c.hi);
        float expected = std::sqrt(2.0f * 9.81f * c.height);
        // One fixed step of gravity is the resolution of a discrete fall.
        EXPECT_NEAR(speed, expected, 9.81f * Time::fixedDeltaTime + 0.02f);
    }
}

TEST_F(PhysicsContact, TriggersReportToBothSidesAndNoCollision) {
    Ground(-10);
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({0, 0, 0});
    auto* box = zone->AddComponent<BoxCollider2D>();
    // The zone spans y from -0.5 to 0.5. The ball passes right through it, so both sides get one
    // trigger Enter and one Exit, and the only solid contact is the ground below.
    box->SetSize({4, 1});
    box->SetIsTrigger(true);
    auto* zp = zone->AddComponent<ContactProbe>();
    GameObject* ball = Ball({0, 2});
    auto* bp = ball->AddComponent<ContactProbe>();
    Steps(120);
    EXPECT_EQ(zp->triggerEnter, 1);
    EXPECT_EQ(zp->triggerExit, 1);
    EXPECT_EQ(zp->lastTriggerOther, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(bp->triggerEnter, 1);
    EXPECT_EQ(bp->triggerExit, 1);
    EXPECT_EQ(bp->lastTriggerOther, box);
    EXPECT_EQ(zp->collisionEnter, 0);
    EXPECT_LT(Pos(ball).y, -5.0f); // fell through the trigger onto the low ground
    EXPECT_EQ(bp->collisionEnter, 1);
}

TEST_F(PhysicsContact, ChildColliderReportsToItsObjectAndItsBodysObject) {
    Ground();
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({0, 2, 0});
    body->AddComponent<Rigidbody2D>();
    GameObject* part = GameObject::Create("Part", body->transform());
    part->transform()->SetLocalPosition({0, -0.5f, 0});
    // The part has a collider but no body of its own, so its shape belongs to the parent's body,
    // and an event goes to the part as well as to the object with the body.
    part->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    GameObject* bystander = GameObject::Create("Other", body->transform());
    auto* bodyProbe = body->AddComponent<ContactProbe>();
    auto* partProbe = part->AddComponent<ContactProbe>();
    auto* otherProbe = bystander->AddComponent<ContactProbe>();
    Steps(80);
    EXPECT_EQ(part->GetComponent<CircleCollider2D>()->attachedRigidbody(), body->GetComponent<Rigidbody2D>());
    EXPECT_EQ(bodyProbe->collisionEnter, 1);
    EXPECT_EQ(partProbe->collisionEnter, 1);
    // The sibling has no collider in the contact, so being a child of the same body must not bring
    // it any events.
    EXPECT_EQ(otherProbe->collisionEnter, 0);
    // The part rests on the ground: the shape sits 0.5 below the body's origin.
    EXPECT_NEAR(Pos(body).y, 0.8f, 0.03f);
}

TEST_F(PhysicsContact, ColliderOfManyShapesEntersOnce) {
    Ground();
    GameObject* capsule = GameObject::Create("Capsule");
    capsule->transform()->SetPosition({0, 2, 0});
    capsule->AddComponent<Rigidbody2D>();
    auto* cap = capsule->AddComponent<CapsuleCollider2D>();
    cap->SetSize({3, 0.6f});
    cap->SetDirection(CapsuleDirection2D::Horizontal);
    auto* cp = capsule->AddComponent<ContactProbe>();

    GameObject* ell = GameObject::Create("L");
    ell->transform()->SetPosition({6, 2, 0});
    ell->AddComponent<Rigidbody2D>();
    ell->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}});
    auto* lp = ell->AddComponent<ContactProbe>();
    Steps(120);
    // The shapes of a collider can touch the ground separately, but the callbacks count pairs of
    // colliders: one Enter for the first touching shape, and no Exit while another still touches.
    EXPECT_EQ(cap->shapeCount(), 3);
    EXPECT_GT(ell->GetComponent<PolygonCollider2D>()->shapeCount(), 1);
    EXPECT_EQ(cp->collisionEnter, 1);
    EXPECT_EQ(cp->collisionExit, 0);
    EXPECT_EQ(lp->collisionEnter, 1);
    EXPECT_EQ(lp->collisionExit, 0);
    EXPECT_NEAR(Pos(capsule).y, 0.3f, 0.03f);
}

TEST_F(PhysicsContact, KinematicMeetsNoStaticButTheDrivenDynamicFistDoes) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({5, 0, 0});
    // The wall is 10 high and spans x from 4.5 to 5.5, so it stands in the way of all three balls
    // at y = 2, 0 and -2.
    wall->AddComponent<BoxCollider2D>()->SetSize({1, 10});
    auto* wp = wall->AddComponent<ContactProbe>();

    GameObject* kinematic = Ball({0, 2}, "Kinematic");
    kinematic->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    kinematic->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    GameObject* sensor = Ball({0, -2}, "KinematicTrigger");
    sensor->GetComponent<Rigidbody2D>()->SetIsKinematic(true);
    sensor->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    sensor->GetComponent<CircleCollider2D>()->SetIsTrigger(true);

    GameObject* fist = Ball({0, 0}, "Fist");
    auto* rb = fist->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    fist->AddComponent<Driver>()->velocity = {10, 0};
    auto* fp = fist->AddComponent<ContactProbe>();

    Steps(60);
    // Box2D makes no contact between a kinematic and a static body, not even for a trigger. In 1.2
    // s at 10 m/s both balls travel 12 m, past the wall.
    EXPECT_GT(Pos(kinematic).x, 8.0f); // went straight through
    EXPECT_GT(Pos(sensor).x, 8.0f);
    EXPECT_EQ(wp->triggerEnter, 0);
    EXPECT_EQ(fp->collisionEnter, 1);
    EXPECT_EQ(wp->collisionEnter, 1);
    EXPECT_EQ(wp->firstEnter.gameObject, fist);
    // The wall's face at 4.5 and the radius of 0.5 stop the fist's centre near 4.0. It is driven
    // on at full speed, yet this remains one lasting contact with one Enter.
    EXPECT_LT(Pos(fist).x, 4.6f); // stopped by the wall
}

TEST_F(PhysicsContact, IgnoredLayersPassThroughAndTheMatrixChangesLive) {
    GameObject* ground = Ground();
    ground->layer = Layers::Ground;
    GameObject* ball = Ball({0, 0.5f});
    ball->layer = Layers::Ragdoll;
    auto* bp = ball->AddComponent<ContactProbe>();
    Steps(20);
    EXPECT_EQ(bp->collisionEnter, 1);
    EXPECT_NEAR(Pos(ball).y, 0.5f, 0.03f);

    Physics2D::IgnoreLayerCollision(Layers::Ragdoll, Layers::Ground);
    // The pair was set as (Ragdoll, Ground) and is read the other way round: the matrix is
    // symmetric.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Layers::Ground, Layers::Ragdoll));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(Layers::Ground, Layers::Default));
    Steps(30);
    // A touch that exists when the layers become ignored is ended with a proper Exit. Thirty steps
    // of fall then take the ball from 0.5 to about -1.3.
    EXPECT_EQ(bp->collisionExit, 1);
    EXPECT_LT(Pos(ball).y, -1.0f);

    Physics2D::IgnoreLayerCollision(Layers::Ragdoll, Layers::Ground, false);
    // The first ball is already below the ground's surface, so a new one has to show that the pair
    // collides again.
    GameObject* second = Ball({3, 2}, "Second");
    second->layer = Layers::Ragdoll;
    Steps(60);
    EXPECT_NEAR(Pos(second).y, 0.5f, 0.03f);
}

// ---- changes made from inside callbacks ------------------------------------------------------

enum class Act { DisableOwnCollider, DestroyOwnCollider, DestroyImmediateOwnCollider, DestroyOwnObject, DestroyImmediateOwnObject };
// GoogleTest uses this to print the parameter. The names are indexed by the enum's value, so they
// must stay in the order of its members.
void PrintTo(Act a, std::ostream* os) {
    static const char* const names[] = {"DisableOwnCollider", "DestroyOwnCollider", "DestroyImmediateOwnCollider",
                                        "DestroyOwnObject", "DestroyImmediateOwnObject"};
    *os << names[static_cast<int>(a)];
}

// Runs the same landing once for each listed way of removing the ball or its collider.
class CallbackChanges : public PhysicsFixture, public ::testing::WithParamInterface<Act> {};

// The hook below changes the ball in the middle of event delivery. Whichever change it makes, the
// ground must see as many Exits as Enters.
TEST_P(CallbackChanges, AreSafeAndKeepEnterAndExitBalanced) {
    GameObject* ground = Ground();
    auto* gp = ground->AddComponent<ContactProbe>();
    GameObject* ball = Ball({0, 1.5f});
    auto* bp = ball->AddComponent<ContactProbe>();
    Act act = GetParam();
    bp->onCollisionEnter = [ball, act](const Collision2D&) {
        auto* col = ball->GetComponent<CircleCollider2D>();
        switch (act) {
        case Act::DisableOwnCollider: col->SetEnabled(false); break;
        // Destroy leaves the collider in place until later, while DestroyImmediate removes it
        // during the callback, with the ground's own Enter possibly still waiting.
        case Act::DestroyOwnCollider: Object::Destroy(col); break;
        case Act::DestroyImmediateOwnCollider: Object::DestroyImmediate(col); break;
        case Act::DestroyOwnObject: Object::Destroy(ball); break;
        case Act::DestroyImmediateOwnObject: Object::DestroyImmediate(ball); break;
        }
    };
    // The reference turns false once the object is destroyed, so it can be tested where the raw
    // pointer could not.
    Ref<GameObject> ballRef(ball);
    Steps(60);
    EXPECT_EQ(gp->collisionEnter, gp->collisionExit);
    // The ground may get no Enter at all if the ball vanished before its turn came, so 0 and 1 are
    // both accepted.
    EXPECT_LE(gp->collisionEnter, 1);
    bool objectGone = act == Act::DestroyOwnObject || act == Act::DestroyImmediateOwnObject;
    EXPECT_EQ(static_cast<bool>(ballRef), !objectGone);
    // The probe and the ball may be used only while the object exists; after it is destroyed both
    // raw pointers dangle.
    if (!objectGone) {
        EXPECT_EQ(bp->collisionEnter, 1);
        EXPECT_LT(Pos(ball).y, -1.0f); // without its collider it falls through the ground
    }
    if (act == Act::DisableOwnCollider || act == Act::DestroyOwnCollider) {
        // The collider was still there when the Enter went round: both sides saw the Exit.
        EXPECT_EQ(bp->collisionExit, 1);
        EXPECT_EQ(gp->collisionEnter, 1);
    }
}

// A new member of the enum is run only if it is added to this list too.
INSTANTIATE_TEST_SUITE_P(PhysicsContact, CallbackChanges,
                         ::testing::Values(Act::DisableOwnCollider, Act::DestroyOwnCollider, Act::DestroyImmediateOwnCollider,
                                           Act::DestroyOwnObject, Act::DestroyImmediateOwnObject));

TEST_F(PhysicsContact, ObjectDestroyedInAnothersCallbackIsSkippedSafely) {
    GameObject* ground = Ground();
    auto* gp = ground->AddComponent<ContactProbe>();
    // Two balls land in the same step; the ground destroys the other ball at its first Enter.
    GameObject* a = Ball({-2, 1.5f}, "A");
    GameObject* b = Ball({2, 1.5f}, "B");
    Ref<GameObject> ra(a), rb(b);
    auto* ap = a->AddComponent<ContactProbe>();
    auto* bpr = b->AddComponent<ContactProbe>();
    gp->onCollisionEnter = [&](const Collision2D& c) {
        // The check on both references makes the hook act once, at the first landing, and it
        // destroys the ball that the event does not name.
        if (ra && rb) Object::DestroyImmediate(c.gameObject == a ? b : a);
    };
    Steps(60);
    // The destroyed ball's Enter, due later in the same delivery, never reached the ground.
    EXPECT_EQ(gp->collisionEnter, 1);
    // The ground never got an Enter for the destroyed ball, so it must not get an Exit for it
    // either.
    EXPECT_EQ(gp->collisionExit, 0);
    // Exactly one ball is left. Which one depends on the order of delivery, so the test accepts
    // either and picks the probe by its live reference.
    ASSERT_NE(static_cast<bool>(ra), static_cast<bool>(rb));
    ContactProbe* survivor = ra ? ap : bpr;
    EXPECT_EQ(survivor->collisionEnter, 1);
    survivor->GetComponent<Rigidbody2D>()->SetVelocity({0, 5});
    Steps(5);
    EXPECT_EQ(gp->collisionExit, 1);
    EXPECT_EQ(survivor->collisionExit, 1);
}

TEST_F(PhysicsContact, ExitOfADestroyedPartnerStillNamesIt) {
    GameObject* ground = Ground();
    auto* gp = ground->AddComponent<ContactProbe>();
    GameObject* ball = Ball({0, 0.5f});
    Steps(10);
    ASSERT_EQ(gp->collisionEnter, 1);
    // The deferred removal gives its Exit by the next step, and the partner's name must still be
    // readable in that callback.
    Object::Destroy(ball); // removed at the end of this frame
    Steps(1);
    EXPECT_EQ(gp->collisionExit, 1);
    EXPECT_EQ(gp->lastExitOtherName, "Ball");

    GameObject* second = Ball({3, 0.5f}, "Second");
    Steps(10);
    ASSERT_EQ(gp->collisionEnter, 2);
    Object::DestroyImmediate(second);
    // No step runs in between: DestroyImmediate delivers the Exit before it returns.
    EXPECT_EQ(gp->collisionExit, 2);
    EXPECT_EQ(gp->lastExitOtherName, "Second");
}

TEST_F(PhysicsContact, BodyThatStopsSimulatingEndsItsContacts) {
    GameObject* ground = Ground();
    auto* gp = ground->AddComponent<ContactProbe>();
    GameObject* ball = Ball({0, 0.5f});
    Steps(10);
    ASSERT_EQ(gp->collisionEnter, 1);
    // Switching simulation off ends the touch as if the ball had left, so the ground gets its
    // Exit. Moving the ball into the ground afterwards must not start a new one.
    ball->GetComponent<Rigidbody2D>()->SetSimulated(false);
    Steps(1);
    EXPECT_EQ(gp->collisionExit, 1);
    ball->transform()->SetPosition({0, 0, 0}); // right into the ground: nothing
    Steps(10);
    EXPECT_EQ(gp->collisionEnter, 1);
}

} // namespace
