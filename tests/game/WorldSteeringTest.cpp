// The launched weapon's flight and return: one arm-line point per frame, the 0.3-per-frame
// heading blend towards the joystick, the return eating the line, the hand's slow return.
#include "WorldFixture.h"

#include "world/Punch.h"

#include <cmath>

namespace world_test {
namespace {

// Flies a single weapon under a scripted joystick and compares its pose and arm line with values
// worked out here for each frame. The line is the shared state: flight appends points to it, and
// the return takes them off again from the end until the weapon reaches the start and is
// destroyed. Expected distances rest on 60 frames a second, so 12 units a second is 0.2 a frame.
// The helpers turn headings, directions and rotations into angles that can be compared within a
// tolerance.
class WorldSteering : public WorldFixture {
protected:
    // Heading in degrees from straight up, counter-clockwise, in (-180, 180].
    static float Heading(const Transform* t) {
        Vector3 up = t->up();
        // The minus on x makes left positive: an up vector of (-1, 0) gives 90, and (1, 0) gives
        // -90.
        return std::atan2(-up.x, up.y) * Mathf::Rad2Deg;
    }
    // The inverse of Heading() for a stick direction: (0, 1) gives no turn, and (1, 0) gives -90
    // degrees about forward, a turn to the right.
    static Quaternion Toward(Vector2 d) { return Quat::AngleAxis(-std::atan2(d.x, d.y) * Mathf::Rad2Deg, Vec::forward); }
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // A quaternion and its negative are the same rotation, hence the absolute value. Rounding
        // can push the dot product slightly above 1, where acos would return NaN, hence the limit.
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
    }
};

TEST_F(WorldSteering, FlyingAddsOnePointPerFrameAtTheWeaponsPlace) {
    MissileMovement* m = SpawnFist({0, 0, 0});
    ASSERT_TRUE(m);
    LineRenderer* line = m->lineRenderer.get();
    ASSERT_TRUE(line);
    ASSERT_EQ(line->positionCount(), 1);
    Vector3 last = m->transform()->position();
    for (int frame = 1; frame <= 12; ++frame) {
        Frames(1);
        Vector3 at = m->transform()->position();
        // The launch point has index 0, so after frame n the newest point has index n. The
        // assertion also keeps GetPosition() below within the line.
        ASSERT_EQ(line->positionCount(), frame + 1);
        Vector3 p = line->GetPosition(frame);
        EXPECT_FLOAT_EQ(p.x, at.x);
        EXPECT_FLOAT_EQ(p.y, at.y);
        EXPECT_FLOAT_EQ(p.z, -0.25f);
        EXPECT_FLOAT_EQ(at.z, MissileMovement::Depth);
        EXPECT_NEAR(Vec::Distance(at, last), m->speed / 60.0f, 1e-4f);
        last = at;
    }
    EXPECT_NEAR(last.x, 0.0f, 1e-5f); // no joystick input: straight up
}

TEST_F(WorldSteering, HeadingBlendsTowardsTheJoystickByAThirdEachFrame) {
    MissileMovement* m = SpawnFist({0, 0, 0});
    ASSERT_TRUE(m);
    stick->Set({1, 0});
    Quaternion expected = Quat::Identity();
    const Quaternion target = Toward({1, 0});
    for (int frame = 0; frame < 6; ++frame) {
        Frames(1);
        // Each step blends from the previous result and not from the start, so the turn slows as
        // it nears the target: about 26 of the 90 degrees in the first frame, about 19 in the
        // second.
        expected = Quat::Lerp(expected, target, 0.3f);
        EXPECT_LT(Angle(m->transform()->rotation(), expected), 0.05f) << "frame " << frame;
    }
    EXPECT_EQ(m->Dir(), Vector3(1, 0, 0));
}

TEST_F(WorldSteering, ReleasingTheJoystickKeepsTheHeading) {
    MissileMovement* m = SpawnFist({0, 0, 0});
    ASSERT_TRUE(m);
    stick->Set({0.6f, 0.8f});
    // Four frames are too few to finish the turn, so the heading is still short of the stick's
    // direction. That is what gives the test its point: after the release the rotation must freeze
    // there, although Dir() keeps the last input.
    Frames(4);
    stick->Set({0, 0});
    const Quaternion held = m->transform()->rotation();
    Vector3 before = m->transform()->position();
    Frames(10);
    EXPECT_LT(Angle(m->transform()->rotation(), held), 1e-3f);
    EXPECT_NEAR(m->Dir().x, 0.6f, 1e-6f);
    EXPECT_NEAR(m->Dir().y, 0.8f, 1e-6f);
    // It flew on along that heading.
    Vector3 moved = m->transform()->position() - before;
    Vector3 up = m->transform()->up();
    EXPECT_NEAR(moved.x / Vec::Magnitude(moved), up.x, 1e-4f);
}

TEST_F(WorldSteering, AnOppositeDirectionTurnsThroughTheBlend) {
    MissileMovement* m = SpawnFist({0, 0, 0});
    ASSERT_TRUE(m);
    stick->Set({0, -1});
    Frames(1);
    // Straight down is 180 or -180 depending on rounding, so the size of the angle is compared
    // without its sign.
    float first = std::fabs(Heading(m->transform()));
    // One frame turns by 2 atan(0.3 / 0.7), about 46 degrees, not by 180.
    EXPECT_NEAR(first, 2.0f * std::atan(0.3f / 0.7f) * Mathf::Rad2Deg, 0.1f);
    float previous = first;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        float now = std::fabs(Heading(m->transform()));
        EXPECT_GT(now, previous);
        previous = now;
    }
    Frames(30);
    EXPECT_GT(std::fabs(Heading(m->transform())), 179.0f);
}

TEST_F(WorldSteering, ALaunchWeaponFliesStraightWhateverTheJoystick) {
    MissileMovement* m = SpawnFist({0, 0, 0}, 90);
    ASSERT_TRUE(m);
    m->isLaunch = true;
    stick->Set({0, 1});
    Frames(20);
    EXPECT_NEAR(Heading(m->transform()), 90.0f, 1e-3f);
    EXPECT_NEAR(m->transform()->position().y, 0.0f, 1e-4f);
    // The weapon starts out facing left. Twenty frames at 12 units a second take it 4 units that
    // way, and the limit leaves some room for the prefab's speed.
    EXPECT_LT(m->transform()->position().x, -3.5f);
    EXPECT_EQ(m->Dir(), Vector3(0));
}

// A hand-made path: the weapon at the top, points 0.3, 0.6 and 0.9 below it, the launch
// point 3 below. A return step of 1.0 passes two points in one frame and then moves only the
// 0.1 left over, measured from where the weapon still was.
TEST_F(WorldSteering, AReturnStepLargerThanSeveralPointsEatsThemAllInOneFrame) {
    MissileMovement* m = SpawnFist({0, -3, 0});
    ASSERT_TRUE(m);
    m->isLaunch = true;
    m->backSpeed = 60; // 1.0 per frame
    LineRenderer* line = m->lineRenderer.get();
    // Points run from the launch point at index 0 to the weapon at index 4. They must be in place
    // before StartReturn(), since curBack is expected to be the last index.
    line->SetPositions(std::vector<Vector3>{{0, -3, -0.25f}, {0, -0.9f, -0.25f}, {0, -0.6f, -0.25f}, {0, -0.3f, -0.25f}, {0, 0, -0.25f}});
    m->transform()->SetPosition(Vector3(0, 0, MissileMovement::Depth));
    m->StartReturn(WeaponType::Punch);
    EXPECT_TRUE(m->IsBack());
    EXPECT_EQ(m->curBack, 4);
    Frames(1);
    EXPECT_EQ(line->positionCount(), 3);
    // Worked through: 1.0 - 0.3 - 0.6 leaves 0.1, too little for the 0.9 to the next point. Two
    // points are used up, so the count drops from 5 to 3 and curBack from 4 to 2.
    EXPECT_EQ(m->curBack, 2);
    EXPECT_NEAR(m->transform()->position().y, -0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(m->transform()->position().z, MissileMovement::Depth);
    Frames(1); // passes -0.9 (0.8 away), then moves the 0.2 left towards -3
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(m->transform()->position().y, -0.3f, 1e-4f);
    // A Ref tests false once its object is destroyed; the raw pointer m would dangle by then.
    Ref<GameObject> weapon(m->gameObject());
    EXPECT_EQ(FramesUntil([&] { return !weapon; }), 3) << "2.7 left at 1.0 a frame: arrives and goes in the third";
}

TEST_F(WorldSteering, TheReturnRetracesTheFlownPathAndEndsAtTheStart) {
    MissileMovement* m = SpawnFist({1, 2, 0});
    ASSERT_TRUE(m);
    stick->Set({1, 0});
    Frames(25);
    m->StartReturn(WeaponType::Punch);
    int count = m->lineRenderer->positionCount();
    EXPECT_EQ(m->curBack, count - 1);
    Ref<GameObject> weapon(m->gameObject());
    int frames = FramesUntil([&] { return !weapon; });
    // About 5 units of path at 0.5 a frame take some 10 frames, well inside both limits.
    EXPECT_LT(frames, 25) << "30 units a second against 12 out";
    EXPECT_GT(frames, 5);
}

TEST_F(WorldSteering, AHandComesBackAtATenthOfAUnitPerSecond) {
    MissileMovement* m = SpawnFist({0, 0, 0});
    ASSERT_TRUE(m);
    Frames(30); // 6 units out
    m->weaponType = WeaponType::Hand;
    m->backSpeed = 30;
    m->StartReturn(WeaponType::Hand);
    Vector3 from = m->transform()->position();
    Frames(60);
    // The hand ignores the backSpeed of 30 set above, with which it would long have been home.
    EXPECT_NEAR(Vec::Distance(from, m->transform()->position()), 0.1f, 2e-3f);
    EXPECT_TRUE(m->gameObject()->activeInHierarchy());
}

TEST_F(WorldSteering, ArrivalPutsTheCharactersArmBackAndShowsTheFist) {
    Player* p = SpawnPlayer();
    ASSERT_TRUE(p);
    Frames(20);
    // Taken before the launch, because launching turns the arm to the aim; the arrival must bring
    // back this same rotation.
    const Quaternion rest = p->rotateArm->transform()->rotation();
    ASSERT_TRUE(p->LaunchJoystick(300));
    MissileMovement* m = p->MissileMove();
    ASSERT_TRUE(m);
    EXPECT_FALSE(p->launchPos->activeSelf());
    EXPECT_GT(Angle(p->rotateArm->transform()->rotation(), rest), 10.0f);
    Frames(10);
    m->StartReturn(WeaponType::Punch);
    FramesUntil([&] { return p->MissileMove() == nullptr; });
    EXPECT_TRUE(p->launchPos->activeSelf());
    EXPECT_LT(Angle(p->rotateArm->transform()->rotation(), rest), 0.01f);
}

} // namespace
} // namespace world_test
