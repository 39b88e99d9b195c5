// The service log: one JSON line per call in events.jsonl, and the in-memory tail.
#include "ServiceFixture.h"

#include "services/Haptics.h"
#include "services/LocalNotifications.h"
#include "services/Qv.h"

#include <nlohmann/json.hpp>

using namespace service_test;

namespace {

// Checks that service calls land both in events.jsonl and in the in-memory tail. Each test calls
// Configure first, which points the log at the test's folder and empties the tail, then makes
// calls and reads either side back. The file is read while the log is still in use, so a line must
// have reached the disk by the time its call returns. The later tests cover restarts, a large
// file, bytes that are not text and a file that cannot be opened.
class ServiceLogTest : public ServiceFixture {
protected:
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the next line runs.
    static void WriteFile(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(ServiceLogTest, EachCallIsOneJsonLine) {
    Configure();
    // Moves the clock to frame 3, or 0.05 seconds, so the frame and time fields are checked
    // against something other than zero.
    Frames(3);
    Qv::CoreManager().ChannelName();
    Qv::ADManager().IsReady("box_mfzs");
    LocalNotifications::Send("Noti_Title_Day1", "Noti_Desc_Day1", "Channel_1", 90000);
    Haptics::MediumImpact();

    auto lines = Lines(ReadFile(dir / "events.jsonl"));
    // Exactly four also means that Configure and the empty frames add no lines of their own.
    ASSERT_EQ(lines.size(), 4u);
    struct Expect {
        const char* service;
        const char* call;
    };
    const Expect expected[] = {{"Qv", "ChannelName"}, {"Qv", "IsReady"}, {"Notifications", "Send"}, {"Haptics", "MediumImpact"}};
    for (size_t i = 0; i < lines.size(); ++i) {
        // With exceptions turned off, a bad line gives a discarded value, and the next check can
        // print the line itself.
        auto j = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << lines[i];
        EXPECT_EQ(j["service"], expected[i].service) << lines[i];
        EXPECT_EQ(j["call"], expected[i].call) << lines[i];
        EXPECT_EQ(j["frame"], 3) << lines[i];
        EXPECT_NEAR(j["t"].get<double>(), 3.0 / 60.0, 1e-6) << lines[i];
        EXPECT_TRUE(j["args"].is_object()) << lines[i];
    }
    auto send = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(send["args"]["delay"], 90000); // numbers stay numbers
    EXPECT_EQ(send["args"]["channel"], "Channel_1");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["args"]["placement"], "box_mfzs");
}

TEST_F(ServiceLogTest, TheTailAnswersContainsCountAndLast) {
    Configure();
    EXPECT_FALSE(ServiceLog::Contains("Qv", "CustomEvent"));
    Qv::StatisticsManager().CustomEvent("app_home_show");
    Qv::StatisticsManager().CustomEvent("ad_video_ready", "ad_pos", "box_mfzs");
    EXPECT_TRUE(ServiceLog::Contains("Qv", "CustomEvent"));
    EXPECT_EQ(ServiceLog::Count("Qv", "CustomEvent"), 2);
    ServiceEvent last;
    ASSERT_TRUE(ServiceLog::Last("Qv", "CustomEvent", last));
    EXPECT_EQ(last.Arg("event"), "ad_video_ready");
    // The middle argument does not become an argument name in the event; the third one is found
    // under "value".
    EXPECT_EQ(last.Arg("ad_pos"), "");
    EXPECT_EQ(last.Arg("value"), "box_mfzs");
    // Two events are in the tail, so a size of one shows that the limit is applied.
    EXPECT_EQ(ServiceLog::Recent(1).size(), 1u);
}

TEST_F(ServiceLogTest, ItAppendsAcrossRuns) {
    Configure();
    Haptics::MediumImpact();
    // This empties the tail but must keep the file, so the lines are counted on disk.
    Configure(); // a second start of the game on the same data folder
    Haptics::MediumImpact();
    EXPECT_EQ(Lines(ReadFile(dir / "events.jsonl")).size(), 2u);
}

// The events of earlier runs do not pile up forever: a file past a megabyte is set aside
// (one older file is kept beside it) when the next run starts.
TEST_F(ServiceLogTest, EventsOfEarlierRunsAreSetAsideOnceTheFileIsBig) {
    // One byte more than 1,048,576, the smallest size past the megabyte. It is made of newlines
    // only, which Lines() skips, so old content left in the file would show up in the comparisons
    // of the files and not in the line count.
    const std::string earlier(1024 * 1024 + 1, '\n');
    WriteFile(dir / "events.jsonl", earlier);
    WriteFile(dir / "events.jsonl.1", "older");
    WriteFile(dir / "events.jsonl.2", "oldest");
    Configure();
    Haptics::MediumImpact();
    EXPECT_EQ(Lines(ReadFile(dir / "events.jsonl")).size(), 1u);
    // Each file moves up one place: the big file becomes .1, the former .1 becomes .2, and the
    // text "oldest" drops out instead of becoming .3.
    EXPECT_EQ(ReadFile(dir / "events.jsonl.1"), earlier);
    EXPECT_EQ(ReadFile(dir / "events.jsonl.2"), "older");
    EXPECT_FALSE(fs::exists(dir / "events.jsonl.3"));
}

TEST_F(ServiceLogTest, TextThatIsNotUtf8StillMakesALine) {
    Configure();
    // The bytes FF and FE cannot occur in UTF-8, and nlohmann::json throws on such text by default
    // when it writes it out. The call must still produce one line that parses.
    Qv::ADManager().IsReady(std::string("bad\xff\xfe"));
    auto lines = Lines(ReadFile(dir / "events.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(nlohmann::json::parse(lines[0], nullptr, false).is_discarded());
}

TEST_F(ServiceLogTest, AnUnwritableFileKeepsTheTail) {
    // A folder of that name makes the open fail whatever rights the user running the tests has.
    fs::create_directories(dir / "events.jsonl"); // a folder where the file should be
    Configure();
    EXPECT_TRUE(Logged("events.jsonl: cannot be opened for appending"));
    Haptics::MediumImpact();
    EXPECT_TRUE(ServiceLog::Contains("Haptics", "MediumImpact"));
    // The call does its own work although the file is missing. The exact count also means that
    // impulses of earlier tests in the same process must not carry over.
    EXPECT_EQ(Haptics::impulseCount(), 1);
}

} // namespace
