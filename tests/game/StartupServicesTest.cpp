// The real start-up, headless: the services are configured before the start scene, the
// publisher kit is polled until it is up and the mediation started, the save data's hooks
// reach the kit, and the service log is written in the data folder.
//
// The boot runs in a child process: quitting the engine ends the manager lookups for the
// rest of the process, which the other tests here still need.
#include "MetaFixture.h"

#include "app/Boot.h"
#include "data/UserDataManager.h"

#include <cstdio>
#include <sstream>

using namespace meta_test;

namespace {

// Boots, runs, and reports each failed check on stderr; the exit code is the failure count.
int BootAndCheck(const fs::path& dataDir) {
    int failed = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "check failed: %s\n", what);
            ++failed;
        }
    };
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    };
    GameOptions o;
    o.engine.headless = true;
    o.engine.audio = false;
    o.dataDir = dataDir.string();
    o.services.dataDir = o.dataDir;
    o.services.channel = "oppo";
    o.services.remote = {"RvTest_Case=3"};
    o.logLevel = "quiet";
    if (!Boot::Start(o)) {
        std::fprintf(stderr, "check failed: Boot::Start\n");
        return 100;
    }
    frames(10);
    check(Log::CapturedContains("OnInitialized_MarloKit OnInitialized_MarloKit AA"), "AA logged at InitGame");
    check(!Log::CapturedContains("OnInitialized_MarloKit OnInitialized_MarloKit BB"), "no BB before the kit is up");
    frames(30);
    check(Log::CapturedContains("OnInitialized_MarloKit OnInitialized_MarloKit BB"), "BB once the kit is up");
    check(Log::CapturedContains("InitializeAds"), "the mediation is started");
    frames(5);
    check(Log::CapturedContains("AppLovin WhenInitialized"), "the mediation reports that it is up");
    check(ServiceLog::Contains("Localization", "ParseTable"), "the string table is parsed");
    check(ServiceLog::Contains("Notifications", "CancelAll"), "the notification plan starts");

    PlayerConfig config;
    check(static_cast<bool>(UserDataManager::remoteConfigReader), "remote config hook set");
    if (UserDataManager::remoteConfigReader) UserDataManager::remoteConfigReader(config);
    check(config.RvTest_Case == 3, "remote config reaches the save data");
    check(static_cast<bool>(UserDataManager::analyticsEvent), "analytics hook set");
    if (UserDataManager::analyticsEvent) UserDataManager::analyticsEvent("RvTest_Case", {{"CaseType", "3"}});
    ServiceEvent e;
    check(ServiceLog::Last("MarloKit", "LogEvent", e) && e.Arg("name") == "RvTest_Case" && e.Arg("CaseType") == "3",
          "save data events reach the kit");

    std::ifstream in(dataDir / "events.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    check(text.str().find("\"call\":\"IsInitialized\"") != std::string::npos, "events.jsonl has the kit polls");
    check(fs::exists(dataDir / "services.json"), "services.json written");
    Boot::Stop();
    return failed;
}

class StartupServices : public MetaFixture {};

TEST_F(StartupServices, TheKitIsPolledUntilItIsUpThenTheMediationStarts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fs::path data = dir / "game";
    EXPECT_EXIT(std::exit(BootAndCheck(data)), ::testing::ExitedWithCode(0), "");
}

} // namespace
