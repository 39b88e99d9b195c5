// Routines: waits in game and real time, nesting, stopping, and their end with the host.
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <ostream>

#include <memory>

namespace {

class Host : public Behaviour {};

// Gives each test an empty scene with one active host. TearDown clears the scene only after the
// test's locals are gone, so a routine that writes to a local when destroyed must be ended inside
// the test body.
class RoutineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override { Scene::Current().Clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    }
    Host* host = nullptr;
};

// The counter tells how far the routine got: 1 at the start, 2 and 3 after one and two waits. The
// coroutine frame keeps only the pointer, so the int must outlive it.
Routine Mark(int* counter) {
    ++*counter;
    co_await NextFrame();
    ++*counter;
    co_await NextFrame();
    ++*counter;
}

TEST_F(RoutineFixture, RunsToFirstWaitAtStartThenOncePerFrame) {
    int n = 0;
    host->StartCoroutine(Mark(&n));
    EXPECT_EQ(n, 1);
    Frames(1);
    EXPECT_EQ(n, 2);
    Frames(1);
    EXPECT_EQ(n, 3);
    Frames(3);
    EXPECT_EQ(n, 3);
    // The frame that made the third mark also finished the routine, and a finished routine is
    // taken off the scene's count.
    EXPECT_EQ(Scene::Current().RoutineCount(), 0u);
}

// Stores the number of the frame in which the wait ended; if it does not end, the caller's
// starting value stays.
Routine WaitThenSet(float seconds, bool real, long long* frameDone) {
    if (real) co_await WaitForSecondsRealtime(seconds);
    else co_await WaitForSeconds(seconds);
    *frameDone = Time::frameCount();
}

struct WaitCase {
    float seconds;
    bool real;
    float timeScale;
    long long expectedFrame; // -1: never within the run
};
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.seconds << " s of " << (c.real ? "real" : "game") << " time at scale " << c.timeScale;
}

// Takes the host and clock from RoutineFixture and the wait from the parameter.
class WaitTimes : public RoutineFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTimes, EndOnFirstFrameWithEnoughTime) {
    const WaitCase c = GetParam();
    Time::timeScale = c.timeScale;
    long long done = -1;
    host->StartCoroutine(WaitThenSet(c.seconds, c.real, &done));
    // 120 frames are two seconds of real time, well past the latest expected end at frame 60.
    Frames(120);
    EXPECT_EQ(done, c.expectedFrame);
}

// At half speed a frame brings 1/120 s of game time, so 0.5 s takes 60 frames. A wait of 0.01 s is
// shorter than one frame of about 0.0167 s and ends on the first.
INSTANTIATE_TEST_SUITE_P(Routine, WaitTimes,
                         ::testing::Values(WaitCase{0.5f, false, 1.0f, 30},   // 30 frames of 1/60 s
                                           WaitCase{0.5f, false, 0.5f, 60},   // half speed
                                           WaitCase{0.5f, false, 0.0f, -1},   // paused game time
                                           WaitCase{0.5f, true, 0.0f, 30},    // real time ignores the pause
                                           WaitCase{0.0f, false, 1.0f, 1},    // zero still waits a frame
                                           WaitCase{0.01f, false, 1.0f, 1}));

TEST_F(RoutineFixture, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    int checks = 0;
    bool done = false;
    // The coroutine reaches its captures through the closure object, so the lambda must be a named
    // local that outlives the routine; a temporary would be gone by the first resume.
    auto r = [&]() -> Routine {
        co_await WaitUntil([&] {
            ++checks;
            return flag;
        });
        done = true;
    };
    host->StartCoroutine(r());
    Frames(3);
    // Three frames, three checks: the condition is not tried when the routine starts, only in the
    // frames after.
    EXPECT_EQ(checks, 3);
    EXPECT_FALSE(done);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);
}

Routine Inner(std::vector<int>* log) {
    log->push_back(1);
    co_await NextFrame();
    log->push_back(2);
}

// Awaiting a routine starts it at once, and its end resumes this one in the same frame, so nesting
// costs no extra frame.
Routine Outer(std::vector<int>* log) {
    log->push_back(0);
    co_await Inner(log);
    log->push_back(3);
    co_await Inner(log); // nested again
    log->push_back(4);
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    std::vector<int> log;
    host->StartCoroutine(Outer(&log));
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    Frames(1);
    // One frame finishes the first Inner (2), goes on in Outer (3) and starts the second Inner
    // (1).
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 1}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 1, 2, 4}));
}

// Counts how many times it is destroyed, to prove frames are freed.
struct Probe {
    int* destroyed;
    ~Probe() { ++*destroyed; }
};

// The loop has no exit, so the Probe is destroyed only when the coroutine frame itself is freed.
// Ticks are one at the start plus one for each frame run.
Routine Forever(int* ticks, int* destroyed) {
    Probe p{destroyed};
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineFixture, EndsWhenHostIsDeactivatedOrDestroyed) {
    int ticks = 0, destroyed = 0;
    host->StartCoroutine(Forever(&ticks, &destroyed));
    Frames(2);
    EXPECT_EQ(ticks, 3);
    host->gameObject()->SetActive(false);
    // No frame has run since SetActive(false): deactivating the object frees its routines at once.
    EXPECT_EQ(destroyed, 1);
    host->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(ticks, 3); // a deactivated host's routine does not come back

    host->StartCoroutine(Forever(&ticks, &destroyed));
    // Destroy is deferred, so the routine ends during the frames that follow and not at this call.
    Object::Destroy(host->gameObject());
    Frames(2);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Scene::Current().RoutineCount(), 0u);
}

TEST_F(RoutineFixture, DisablingTheBehaviourKeepsItsRoutines) {
    int ticks = 0, destroyed = 0;
    host->StartCoroutine(Forever(&ticks, &destroyed));
    host->SetEnabled(false);
    Frames(2);
    // One tick at the start and two from the frames: a disabled behaviour still has its routines
    // resumed, unlike one on an inactive object.
    EXPECT_EQ(ticks, 3);
    Scene::Current().Clear(); // the routine's frame points at this test's locals
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineFixture, StopCoroutineAndStopAll) {
    int a = 0, b = 0, da = 0, db = 0;
    Coroutine ca = host->StartCoroutine(Forever(&a, &da));
    host->StartCoroutine(Forever(&b, &db));
    host->StopCoroutine(ca);
    EXPECT_EQ(da, 1);
    Frames(1);
    // `a` keeps the tick from its start, while `b` gained one in the frame.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    host->StopAllCoroutines();
    EXPECT_EQ(db, 1);
    host->StopCoroutine(ca); // stopping twice is harmless
}

TEST_F(RoutineFixture, RoutineThatDestroysItsHostImmediatelyIsSafe) {
    int after = 0;
    auto r = [&](Host* h) -> Routine {
        co_await NextFrame();
        // The routine is running while its host goes, so its own frame has to survive until the
        // next co_await, where it ends.
        Object::DestroyImmediate(h->gameObject());
        ++after; // the host's memory stays valid for the rest of the frame
        co_await NextFrame();
        ++after; // never reached: the routine ended with its host
    };
    host->StartCoroutine(r(host));
    Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Scene::Current().RoutineCount(), 0u);
}

TEST_F(RoutineFixture, CannotStartOnInactiveObject) {
    host->gameObject()->SetActive(false);
    int n = 0;
    Coroutine c = host->StartCoroutine(Mark(&n));
    // The handle is empty and the body did not run even to its first wait.
    EXPECT_FALSE(c);
    EXPECT_EQ(n, 0);
}

TEST_F(RoutineFixture, TenThousandRoutinesAllAdvance) {
    int ticks = 0, destroyed = 0;
    for (int i = 0; i < 10000; ++i) host->StartCoroutine(Forever(&ticks, &destroyed));
    Frames(1);
    // 10000 ticks at the starts and 10000 in the single frame.
    EXPECT_EQ(ticks, 20000);
    Scene::Current().Clear();
    EXPECT_EQ(destroyed, 10000);
}

} // namespace
