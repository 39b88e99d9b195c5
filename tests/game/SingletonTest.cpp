// The manager bases: lookup, creation by name, duplicates, and the end of creation at quit.
#include "core/GameManager.h"
#include "core/Immortal.h"
#include "core/SceneSingleton.h"
#include "core/Singleton.h"
#include "data/UserDataManager.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "services/Haptics.h"

#include <gtest/gtest.h>

#include <ostream>

namespace singleton_test {

class CounterManager : public SceneSingleton<CounterManager> {
public:
    int inits = 0;
    int value = 0;
    // The base Init runs first and the count follows only for the primary instance, so inits shows
    // how often the surviving manager was set up, not how many components were added.
    void Init() override {
        SceneSingleton::Init();
        if (!IsPrimary()) return;
        ++inits;
    }
};

class Forever : public Immortal<Forever> {
public:
    int onInits = 0;

protected:
    void OnInit() override { ++onInits; }
};

// Has no component base, to show that Singleton works on an ordinary struct without a scene
// object.
struct Plain {
    int n = 0;
};
} // namespace singleton_test

namespace {
using singleton_test::CounterManager;
using singleton_test::Forever;
using singleton_test::Plain;

class SingletonFixture : public ::testing::Test {
protected:
    // canCreate is a static flag for each manager type, and a test that quits or clears it would
    // leave it off for the next one, so it is set before and after each test.
    void SetUp() override {
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        CounterManager::canCreate = true;
        Forever::canCreate = true;
        Log::SetCapture(true);
        Log::ClearCaptured();
    }
    void TearDown() override {
        Scene::Current().Clear();
        // Shutdown marks the scene as quitting; the flag is static too and must be cleared for
        // later tests.
        Scene::quitting = false;
        CounterManager::canCreate = true;
        Forever::canCreate = true;
        Log::SetCapture(false);
    }
};

TEST_F(SingletonFixture, LookupCreatesAnObjectNamedAfterTheType) {
    EXPECT_FALSE(CounterManager::IsInstance());
    CounterManager* m = CounterManager::instance();
    ASSERT_TRUE(m);
    // The name includes the namespace, so moving or renaming the type means changing this string.
    EXPECT_EQ(m->gameObject()->name, "singleton_test::CounterManager");
    EXPECT_EQ(m->inits, 1);
    EXPECT_EQ(CounterManager::instance(), m);
    EXPECT_TRUE(CounterManager::IsInstance());
}

TEST_F(SingletonFixture, LookupFindsOneInTheSceneAndInitsItOnce) {
    auto* go = GameObject::Create("Placed");
    auto* placed = go->AddComponent<CounterManager>();
    EXPECT_EQ(CounterManager::instance(), placed);
    // Adding the component and looking it up must together run Init once, not once each.
    EXPECT_EQ(placed->inits, 1);
}

TEST_F(SingletonFixture, SecondInstanceRemovesItsOwnObject) {
    auto* first = GameObject::Create("First")->AddComponent<CounterManager>();
    first->value = 42;
    GameObject* second = GameObject::Create("Second");
    // The Ref is taken before the component is added, because that call destroys the object and
    // leaves the raw pointer dangling. The Ref then tests false.
    Ref<GameObject> secondRef(second);
    second->AddComponent<CounterManager>();
    EXPECT_FALSE(secondRef); // destroyed at once
    EXPECT_EQ(CounterManager::instance(), first);
    EXPECT_EQ(CounterManager::instance()->value, 42);
}

TEST_F(SingletonFixture, AfterQuitNothingIsCreated) {
    ASSERT_TRUE(CounterManager::instance());
    Scene::Current().Shutdown(); // quitting: OnApplicationQuit, then everything goes
    EXPECT_FALSE(CounterManager::canCreate);
    EXPECT_EQ(CounterManager::instance(), nullptr);
    EXPECT_TRUE(Log::CapturedContains("SceneSingleton Instance Init ERROR - "));
}

TEST_F(SingletonFixture, ImmortalCallsOnInitOnceAndSurvivesLoads) {
    Forever* f = Forever::instance();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->onInits, 1);
    EXPECT_TRUE(f->gameObject()->dontDestroyOnLoad);
    // Creation is switched off by hand here, without a quit. With it on, the lookup after the
    // destroy could make a new object instead of returning null. f must not be used after the
    // destroy.
    Forever::canCreate = false;
    Object::DestroyImmediate(f->gameObject());
    EXPECT_EQ(Forever::instance(), nullptr);
    EXPECT_TRUE(Log::CapturedContains("Immortal Instance Init ERROR - "));
}

TEST(PlainSingleton, CreatedOnceOnFirstAccess) {
    Plain* a = Singleton<Plain>::instance();
    a->n = 5;
    EXPECT_EQ(Singleton<Plain>::instance()->n, 5);
}

// gap is the time in seconds between two Vibrate calls, vibration the user's setting (0 is off),
// expected the impulses counted after both.
struct VibrateCase {
    float gap;
    int vibration;
    int expected;
};
// gtest finds this by argument lookup and prints the case in words instead of raw bytes.
void PrintTo(const VibrateCase& c, std::ostream* os) {
    *os << "gap " << c.gap << " s, vibration " << (c.vibration ? "on" : "off");
}

class VibrateGaps : public SingletonFixture, public ::testing::WithParamInterface<VibrateCase> {};

TEST_P(VibrateGaps, AtMostOneImpulsePerTenthOfASecond) {
    auto c = GetParam();
    GameManager* gm = GameObject::Create("GM")->AddComponent<GameManager>();
    UserDataManager* user = GameObject::Create("User")->AddComponent<UserDataManager>();
    user->vibration = c.vibration;
    Haptics::ResetCount();
    // Real time moves with the frames in fixed-frame mode: run to 1 s, vibrate, wait the gap.
    for (int i = 0; i < 60; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    gm->Vibrate();
    // One frame as long as the gap. At 0.05 s the second call falls within the tenth of a second
    // and the count stays 1; at 0.15 s it passes and the count is 2.
    Scene::Current().RunFrame(c.gap);
    gm->Vibrate();
    EXPECT_EQ(Haptics::impulseCount(), c.expected);
}

// The last case has the same gap as the second, so its 0 can come only from the setting being off.
INSTANTIATE_TEST_SUITE_P(GameManager, VibrateGaps,
                         ::testing::Values(VibrateCase{0.05f, 1, 1}, VibrateCase{0.15f, 1, 2}, VibrateCase{0.15f, 0, 0}));

} // namespace
