// Delayed and keyed tasks, including the quirks of the remembered host.
#include "core/DelayTimer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

namespace {

class Host : public Behaviour {};

class DelayTimerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        // The timer's host, task entries and stop keys are static, so they are cleared before and
        // after each test.
        DelayTimer::Reset();
        a = GameObject::Create("A")->AddComponent<Host>();
        b = GameObject::Create("B")->AddComponent<Host>();
    }
    void TearDown() override {
        Scene::Current().Clear();
        DelayTimer::Reset();
        // A paused clock would carry over into later tests, so the scale goes back to 1 here.
        Time::timeScale = 1;
    }
    void Seconds(float s) {
        // Rounds to the nearest frame; plain truncation could lose one when a product such as 0.6
        // * 60 lands just under a whole number.
        int n = static_cast<int>(s * 60 + 0.5f);
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    }
    Host* a = nullptr;
    Host* b = nullptr;
};

TEST_F(DelayTimerFixture, RealTimeRunsWhilePausedGameTimeWaits) {
    int real = 0, game = 0;
    Time::timeScale = 0;
    // The last argument picks the clock: true counts real time, which runs on at a time scale of
    // 0, and false counts game time.
    DelayTimer::Schedule(a, 1.0f, [&] { ++real; }, true);
    DelayTimer::Schedule(a, 1.0f, [&] { ++game; }, false);
    Seconds(1.1f);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    Time::timeScale = 1;
    Seconds(1.1f);
    EXPECT_EQ(game, 1);
}

// Covers both ways of losing a host, one on each clock: a is only deactivated while b is
// destroyed.
TEST_F(DelayTimerFixture, TaskOfADeactivatedOrDestroyedHostNeverRuns) {
    int n = 0;
    DelayTimer::Schedule(a, 0.5f, [&] { ++n; }, false);
    DelayTimer::Schedule(b, 0.5f, [&] { ++n; }, true);
    a->gameObject()->SetActive(false);
    Object::Destroy(b->gameObject());
    Seconds(1.0f);
    EXPECT_EQ(n, 0);
}

TEST_F(DelayTimerFixture, UntilRunsOnceWhenTheConditionHolds) {
    bool flag = false;
    int n = 0;
    DelayTimer::Schedile_Untils(a, [&] { return flag; }, [&] { ++n; });
    Seconds(0.5f);
    EXPECT_EQ(n, 0);
    flag = true;
    // The flag stays true for about 30 frames, so a count of 1 shows that the wait ends after its
    // first run.
    Seconds(0.5f);
    EXPECT_EQ(n, 1);
}

TEST_F(DelayTimerFixture, RepeatingTaskRepeatsUntilStopped) {
    int n = 0;
    DelayTimer::StartSchedule(a, 0.5f, [&] { ++n; }, "tick", true);
    // Runs fall at about 0.5, 1.0 and 1.5 s; the extra 0.1 s absorbs the frame rounding of each
    // wait.
    Seconds(1.6f);
    EXPECT_EQ(n, 3);
    DelayTimer::StopSchedule(a, "tick");
    Seconds(1.0f);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(DelayTimer::CanStopTaskDic.count("tick"), 0u);
}

TEST_F(DelayTimerFixture, StoppedThroughAnotherHostEndsAtItsNextWakeUp) {
    int n = 0;
    DelayTimer::StartSchedule(a, 0.5f, [&] { ++n; }, "tick", true);
    Seconds(0.6f);
    EXPECT_EQ(n, 1);
    DelayTimer::StopSchedule(b, "tick"); // b did not start it: the routine keeps waiting on a
    // Stopping a known key makes the caller the remembered host even though it never started the
    // task. With an unknown key, as tested below, the host stays as it was.
    EXPECT_EQ(DelayTimer::monoBehaviour.get(), b);
    Seconds(1.0f);
    EXPECT_EQ(n, 1); // woke up, found no entry, ended without running
}

TEST_F(DelayTimerFixture, StopOfAnUnknownKeyChangesNothing) {
    DelayTimer::Schedule(a, 10.0f, [] {}, false);
    DelayTimer::StopSchedule(b, "nothing");
    EXPECT_EQ(DelayTimer::monoBehaviour.get(), a);
    EXPECT_TRUE(DelayTimer::StopKeys.empty());
}

TEST_F(DelayTimerFixture, RepeatsOnTheMostRecentHostAndStopsWhenItIsInactive) {
    int n = 0;
    DelayTimer::StartSchedule(a, 0.5f, [&] { ++n; }, "tick", true);
    DelayTimer::Schedule(b, 100.0f, [] {}, false); // b becomes the remembered host
    Seconds(0.6f);
    EXPECT_EQ(n, 1); // ran on a, restarted on b
    b->gameObject()->SetActive(false); // the restarted routine dies with b
    // Long enough for two more runs, near 1.0 and 1.5 s, had the repeat still been alive on either
    // host.
    Seconds(1.0f);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(DelayTimer::CanStopTaskDic.count("tick"), 1u); // the entry stays
}

TEST_F(DelayTimerFixture, OneShotKeyedTaskRunsOnceAndItsEntryLingers) {
    int n = 0;
    DelayTimer::StartSchedule(a, 0.5f, [&] { ++n; }, "once", false);
    Seconds(2.0f);
    EXPECT_EQ(n, 1);
    // An entry in CanStopTaskDic is therefore no proof that a task is still waiting: a finished
    // one-shot keeps its key, while StopSchedule removes it.
    EXPECT_EQ(DelayTimer::CanStopTaskDic.count("once"), 1u);
}

} // namespace
