// The publisher SDK stand-in: ad results on later frames, readiness, the simulated viewer,
// one full-screen ad at a time, native slots waiting for an ad, the splash, core values.
#include "ServiceFixture.h"

#include "services/Qv.h"
#include "services/ServiceConfig.h"

#include <optional>

using namespace service_test;

namespace {

// Drives the ad manager through simulated frames of 1/60 second. A test usually builds options,
// calls Configure, opens a placement with a callback that fills an Outcome, and then runs frames
// until the answer arrives. The result stays empty until the callback runs, which lets a test tell
// "no answer yet" from a failed ad. Configure has to come before Open, because it sets the ad
// length and the lists of unready or early-closed placements. The later tests cover the presenter,
// native slots, the splash and the configured values through the same services.
struct Outcome {
    std::optional<ADResult> result;
    QvAdParams params;
    long long frame = -1;
};

class QvTest : public ServiceFixture {
protected:
    // The lambda keeps a reference, so the Outcome must outlive the frame on which the answer
    // arrives. The frame number is taken inside the callback, which lets a test compare it with
    // the frame of the Open call.
    QvAdCallback Into(Outcome& o) {
        return [&o](ADResult r, const QvAdParams& p) {
            o.result = r;
            o.params = p;
            o.frame = Time::frameCount();
        };
    }
    // Frames are fixed at 1/60 second, so 3 ad seconds take 180 frames, while 0 lets the ad end
    // within the next few.
    ServiceOptions Options(float adSeconds) {
        ServiceOptions o;
        o.adSeconds = adSeconds;
        return o;
    }
};

struct VideoCase {
    const char* name;
    const char* placement;
    // Both lists hold placement names and go straight into the options. A name other than the
    // opened placement must leave the result alone.
    std::vector<std::string> unready, closedEarly;
    ADResult expected;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as VideoCase.
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class QvVideo : public QvTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(QvVideo, AnswersOnALaterFrame) {
    const VideoCase& c = GetParam();
    ServiceOptions o = Options(0);
    o.adsUnready = c.unready;
    o.videoClosedEarly = c.closedEarly;
    Configure(o);
    Outcome out;
    // Taken before Open, so the strict comparison below fails if the answer comes on the same
    // frame.
    long long opened = Time::frameCount();
    Qv::ADManager().Open(c.placement, Into(out));
    EXPECT_FALSE(out.result.has_value()) << "answered inside Open";
    Frames(3);
    ASSERT_TRUE(out.result.has_value());
    EXPECT_EQ(*out.result, c.expected);
    EXPECT_GT(out.frame, opened);
    EXPECT_EQ(out.params.at("placement"), c.placement);
    EXPECT_TRUE(Qv::ADManager().Showing().empty());
}

// The last two rows are the subtle ones: an early close listed for double_mfzs does not touch
// box_mfzs, and an interstitial reports Success even when it is listed itself. The name of a row
// becomes part of the test name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Qv, QvVideo,
    ::testing::Values(VideoCase{"Watched", "box_mfzs", {}, {}, ADResult::Success},
                      VideoCase{"NotReady", "box_mfzs", {"box_mfzs"}, {}, ADResult::NotReady},
                      VideoCase{"ClosedEarly", "box_mfzs", {}, {"box_mfzs"}, ADResult::Failed},
                      VideoCase{"OtherPlacementClosedEarly", "box_mfzs", {}, {"double_mfzs"}, ADResult::Success},
                      VideoCase{"InterstitialClosesAsSuccess", "game_in", {}, {"game_in"}, ADResult::Success}),
    [](const ::testing::TestParamInfo<VideoCase>& i) { return std::string(i.param.name); });

TEST_F(QvTest, TheVideoRunsItsCountdownInRealTime) {
    Configure(Options(3));
    Time::timeScale = 0; // a paused game does not stop the ad
    Outcome out;
    Qv::ADManager().Open("double_mfzs", Into(out));
    EXPECT_EQ(Qv::ADManager().Showing(), "double_mfzs");
    // 170 frames are about 2.83 seconds, just short of the three; the next 20 bring it to about
    // 3.17.
    Frames(170);
    EXPECT_FALSE(out.result.has_value());
    Frames(20);
    ASSERT_TRUE(out.result.has_value());
    EXPECT_EQ(*out.result, ADResult::Success);
    EXPECT_EQ(out.params.at("watched"), "1");
    // The time scale is shared by the whole process, so it is put back for the tests that follow.
    Time::timeScale = 1;
}

TEST_F(QvTest, ASecondFullScreenAdFailsWhileOneIsShown) {
    Configure(Options(1));
    Outcome first, second;
    Qv::ADManager().Open("box_mfzs", Into(first));
    Qv::ADManager().Open("game_in", Into(second));
    // Two frames are enough for the refusal, while the first ad still has most of its 60 frames to
    // run. The 60 frames after that carry it past its end.
    Frames(2);
    ASSERT_TRUE(second.result.has_value());
    EXPECT_EQ(*second.result, ADResult::Failed);
    EXPECT_FALSE(first.result.has_value());
    Frames(60);
    EXPECT_EQ(first.result, ADResult::Success);
}

TEST_F(QvTest, ClosingTheShownVideoFailsIt) {
    Configure(Options(3));
    Outcome out;
    Qv::ADManager().Open("box_mfzs", Into(out));
    Frames(1);
    Qv::ADManager().Close("box_mfzs");
    // Close only settles the outcome; the callback still waits for the next frame, as it does
    // after Open.
    EXPECT_FALSE(out.result.has_value());
    Frames(1);
    EXPECT_EQ(out.result, ADResult::Failed);
}

TEST_F(QvTest, AnOnScreenPresenterDecidesAndItsAnswerStillWaitsAFrame) {
    struct Presenter : AdPresenter {
        std::string placement;
        bool rewarded = false;
        float seconds = -1;
        // Kept instead of being called in Show, so the test picks the moment when the ad ends.
        Closed closed;
        std::vector<std::string> slots;
        void Show(const std::string& p, bool r, float s, Closed c) override {
            placement = p;
            rewarded = r;
            seconds = s;
            closed = std::move(c);
        }
        void Close() override {
            // Closing from outside counts as not watched to the end. The check covers a Close that
            // comes before any Show, when there is no function to call.
            if (closed) closed(false);
        }
        void ShowSlot(const std::string& p, const AdSlotRect&) override { slots.push_back(p); }
    };
    // Shared ownership lets the test go on reading the recorded values after handing the presenter
    // to the services. The fixture's TearDown takes it out again.
    auto presenter = std::make_shared<Presenter>();
    Services::SetAdPresenter(presenter);
    Configure(Options(3));
    Outcome out;
    Qv::ADManager().Open("gift_mfzs", Into(out));
    EXPECT_EQ(presenter->placement, "gift_mfzs");
    EXPECT_TRUE(presenter->rewarded);
    EXPECT_FLOAT_EQ(presenter->seconds, 3);
    presenter->closed(false); // the player tapped close before the end
    EXPECT_FALSE(out.result.has_value());
    Frames(1);
    EXPECT_EQ(out.result, ADResult::Failed);

    Qv::ADManager().Open("banner");
    // A banner reaches the presenter through ShowSlot rather than Show, and it counts as open
    // without any closing answer.
    EXPECT_EQ(presenter->slots, std::vector<std::string>{"banner"});
    EXPECT_TRUE(Qv::ADManager().IsSlotOpen("banner"));
}

TEST_F(QvTest, ANativeSlotWaitsForItsAd) {
    ServiceOptions o = Options(0);
    o.adsUnready = {"mini_video"};
    Configure(o);
    Qv::ADManager().OpenNativeInSlotWhenReady(AdSlotRect{0, 0, 100, 100}, "mini_video");
    Frames(5);
    EXPECT_FALSE(Qv::ADManager().IsSlotOpen("mini_video"));
    EXPECT_TRUE(Qv::ADManager().IsSlotWaiting("mini_video"));
    // The waiting request is remembered by placement, so turning the placement ready opens the
    // slot on the next frame without a second call.
    Qv::ADManager().SetReady("mini_video", true);
    Frames(1);
    EXPECT_TRUE(Qv::ADManager().IsSlotOpen("mini_video"));
    Qv::ADManager().Close("mini_video");
    EXPECT_FALSE(Qv::ADManager().IsSlotOpen("mini_video"));

    // Without "when ready" an unready slot stays empty.
    Qv::ADManager().SetReady("load_msg", false);
    Qv::ADManager().OpenNativeInSlot(AdSlotRect{}, "load_msg");
    // Readiness that comes after the request must not open the slot, because this call left
    // nothing waiting.
    Qv::ADManager().SetReady("load_msg", true);
    Frames(2);
    EXPECT_FALSE(Qv::ADManager().IsSlotOpen("load_msg"));
}

TEST_F(QvTest, TheSplashClosesOnceAMomentAfterStartUp) {
    Configure();
    std::vector<SplashState> states;
    Qv::ADManager().SetSplashCallback([&](SplashState s, const std::string&) { states.push_back(s); });
    // 50 frames are about 0.83 seconds and 70 about 1.17, so the two checks lie on either side of
    // the one-second default. The 120 frames at the end would show a repeated close.
    Frames(50);
    EXPECT_TRUE(states.empty());
    Frames(20); // past the default second
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], SplashState::Close);
    Frames(120);
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(QvTest, PlacementKindsFollowThePublisherTable) {
    EXPECT_EQ(QvADManager::KindOf("box_mfzs"), QvAdKind::RewardedVideo);
    // The kind does not hang on the _mfzs ending: skin lacks it and is still a rewarded video.
    EXPECT_EQ(QvADManager::KindOf("skin"), QvAdKind::RewardedVideo);
    EXPECT_EQ(QvADManager::KindOf("game_out"), QvAdKind::Interstitial);
    EXPECT_EQ(QvADManager::KindOf("banner"), QvAdKind::Banner);
    EXPECT_EQ(QvADManager::KindOf("load_msg"), QvAdKind::Native);
}

TEST_F(QvTest, CoreValuesComeFromTheConfiguration) {
    // Written before Configure, which reads the file. The rule "4-" means level 4 and up, so level
    // 3 is closed and level 4 open.
    WriteConfig(R"({"channel": "vivo_cn", "switches": {"vlogo": "0"}, "config": {"Email": "help@example.com"},
                    "supportsExitPage": true, "interstitialLevels": "4-"})");
    Configure();
    EXPECT_EQ(Qv::CoreManager().ChannelName(), "vivo_cn");
    EXPECT_EQ(Qv::CoreManager().RemoteSwitch("vlogo"), "0");
    // An unknown switch answers with an empty string rather than an error.
    EXPECT_EQ(Qv::CoreManager().RemoteSwitch("nothing"), "");
    EXPECT_EQ(Qv::CoreManager().ConfigValue("Email"), "help@example.com");
    EXPECT_TRUE(Qv::PayManager().SupportsExitPage());
    EXPECT_FALSE(Qv::ADManager().MayOpenInLevel("game_in", 3));
    EXPECT_TRUE(Qv::ADManager().MayOpenInLevel("game_in", 4));
    EXPECT_FALSE(Application::quitRequested());
    Qv::ToolManager().ExitApplication();
    EXPECT_TRUE(Application::quitRequested());
}

} // namespace
