// The analytics bridge: errors and exceptions of the engine log become one "Exception"
// design event each; other lines send nothing.
#include "MetaFixture.h"

#include "meta/GAManager.h"
#include "services/GameAnalytics.h"

using namespace meta_test;

namespace {

class GAManagerTest : public MetaFixture {};

TEST_F(GAManagerTest, StartsTheServiceBeforeItsFirstFrame) {
    Configure();
    GameObject::Create("GA")->AddComponent<GAManager>();
    EXPECT_FALSE(GameAnalytics::IsStarted());
    Frames(1);
    EXPECT_TRUE(GameAnalytics::IsStarted());
}

TEST_F(GAManagerTest, OnlyErrorsAndExceptionsAreReported) {
    Configure();
    GameObject* go = GameObject::Create("GA");
    go->AddComponent<GAManager>();
    Frames(1);
    struct Case {
        LogType type;
        int events;
    };
    const Case cases[] = {{LogType::Info, 0}, {LogType::Warning, 0}, {LogType::Error, 1}, {LogType::Exception, 1}};
    for (const Case& c : cases) {
        int before = ServiceLog::Count("GameAnalytics", "DesignEvent");
        Log::Write(c.type, "something happened");
        EXPECT_EQ(ServiceLog::Count("GameAnalytics", "DesignEvent") - before, c.events) << static_cast<int>(c.type);
    }
    ServiceEvent e;
    ASSERT_TRUE(ServiceLog::Last("GameAnalytics", "DesignEvent", e));
    EXPECT_EQ(e.Arg("id"), "Exception");
    EXPECT_FALSE(e.HasArg("message")); // the text is not sent

    // Gone with its object: nothing more is reported.
    Object::Destroy(go);
    Frames(1);
    int before = ServiceLog::Count("GameAnalytics", "DesignEvent");
    Log::Error("after");
    EXPECT_EQ(ServiceLog::Count("GameAnalytics", "DesignEvent"), before);
}

} // namespace
