// Recording (InputRecorder) and playing back (the input script): a recorded run's touches
// and keys come back on the same frames at the very same pixels, whatever the screen size,
// events the input held over a frame included; a recording cut short still plays.
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// The scene, input, clock, screen size and log capture are shared by the whole process, so SetUp
// brings them to a known state before a test runs, and TearDown stops the recorder and puts back
// the screen size that was found.
class RecorderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Current().Clear();
        Input::Reset();
        InputSystem::EnsureRegistered();
        Time::SetFixedFrameMode(true);
        oldW = Screen::width();
        oldH = Screen::height();
        Log::SetCapture(true);
        Log::ClearCaptured();
        // The process id keeps test processes running side by side apart, and the counter gives
        // each test in one process its own file.
        path = fs::temp_directory_path() / fmt::format("fistline-rec-{}-{}.json", ::getpid(), counter++);
    }
    void TearDown() override {
        // A failed ASSERT leaves a test before its own Stop, so the recorder is stopped here too,
        // ahead of the file's removal. After a normal run this is a second Stop, and in the test
        // whose Start fails there is nothing to stop.
        InputRecorder::Stop();
        Input::Reset();
        Screen::SetSize(oldW, oldH);
        Log::SetCapture(false);
        std::error_code ec;
        // With the error code overload a failed removal does not throw out of TearDown; the result
        // is ignored on purpose.
        fs::remove(path, ec);
    }
    static void Frame() { Scene::Current().RunFrame(1.0 / 60.0); }

    // What the game reads on each of `frames` frames, `inject` running before each.
    static std::vector<std::string> Trace(int frames, const std::function<void(int)>& inject) {
        std::vector<std::string> out;
        for (int f = 1; f <= frames; ++f) {
            // Injected events are seen from the next input phase, so they go in ahead of the frame
            // that should read them. Playback passes nullptr, which leaves the loaded script as
            // the only source.
            if (inject) inject(f);
            Frame();
            std::string line = fmt::format("{}:", f);
            // Positions are written as hexadecimal floats, which keep the exact value. Comparing
            // two lines therefore compares positions to the last bit, where decimal rounding could
            // hide a small drift.
            for (const Touch& t : Input::touches())
                line += fmt::format(" [{} {} {:a} {:a}]", t.fingerId, static_cast<int>(t.phase), t.position.x, t.position.y);
            // Only the keys that Play presses are traced. A key added there must be added here as
            // well, or its playback goes unchecked.
            for (KeyCode k : {KeyCode::Escape, KeyCode::Space})
                line += fmt::format(" {}{}{}", Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k));
            out.push_back(line);
        }
        return out;
    }
    std::string Read() const {
        // Binary mode here and in Write keeps the text byte for byte, so the offsets used to cut a
        // recording match the file.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream is closed at the end of the statement, so the text is on file before
    // the next line loads it. Opening it this way also drops whatever the file held before.
    void Write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }

    int oldW = 0, oldH = 0;
    fs::path path;
    // A new fixture object is made for each test, so the counter has to be static to go on
    // counting between them.
    static inline int counter = 0;
};

// Fingers down, moving, lifted, cancelled, two at once; keys; a press and release of the
// same finger in one frame (the release waits a frame); odd pixel positions.
void Play(int f) {
    // Frames without a case inject nothing: frame 8 then shows only the release of finger 2 held
    // over from frame 7, and from frame 11 on the input is idle.
    switch (f) {
    case 2: Input::InjectTouchDown(0, {101.37f, 877.01f}); break;
    case 3: Input::InjectTouchMove(0, {333.333f, 12.5f}); break;
    case 4:
        Input::InjectTouchDown(1, {699.9f, 1243.9f});
        Input::InjectKey(KeyCode::Escape, true);
        break;
    case 5:
        Input::InjectTouchMove(1, {0.1f, 0.2f});
        // Escape is down since frame 4, so frame 5 reads this release and frame 6 the new press;
        // the release in case 7 ends that second press.
        Input::InjectKey(KeyCode::Escape, false);
        Input::InjectKey(KeyCode::Escape, true); // held over to frame 6
        break;
    case 6: Input::InjectTouchCancel(1); break;
    case 7:
        // One third and two thirds have no finite decimal or binary form, so a recording that
        // rounded its numbers would show up in the trace.
        Input::InjectTouchUp(0, {1.0f / 3.0f, 2.0f / 3.0f});
        Input::InjectTouchDown(2, {350, 622});
        Input::InjectTouchUp(2, {351, 623}); // the same finger's second change: next frame
        Input::InjectKey(KeyCode::Escape, false);
        break;
    case 9: Input::InjectKey(KeyCode::Space, true); break;
    case 10: Input::InjectKey(KeyCode::Space, false); break;
    default: break;
    }
}

TEST_F(RecorderFixture, RecordedRunPlaysBackOnTheSameFramesAndPixels) {
    // The first size is the design size, where coordinates scale by 1. The other two scale by
    // uneven factors, such as 700 / 1080, so a pixel must survive the way to the file and back.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{700, 1244}, std::pair{333, 777}}) {
        SCOPED_TRACE(fmt::format("{}x{}", w, h));
        Screen::SetSize(w, h);
        // The clock and the input are reset here and again before playback, so that both runs
        // count from the same first frame with no finger or key left down.
        Time::Reset();
        Input::Reset();
        ASSERT_TRUE(InputRecorder::Start(path.string(), 77, {"--lang", "en"}));
        // The last event falls on frame 10; the four idle frames after it are part of the
        // recording too, which is why its frame count is 14.
        const auto live = Trace(14, Play);
        InputRecorder::Stop();

        InputRecordingInfo info;
        std::vector<std::string> errors;
        ASSERT_TRUE(InputScript::ReadRecordingInfo(Read(), "rec", info, errors)) << ::testing::PrintToString(errors);
        EXPECT_EQ(info.seed, 77u);
        EXPECT_EQ(info.options, (std::vector<std::string>{"--lang", "en"}));
        EXPECT_EQ(info.frames, 14);

        Time::Reset();
        Input::Reset();
        ASSERT_TRUE(Input::LoadScript(path.string()));
        EXPECT_EQ(Trace(14, nullptr), live);
    }
}

TEST_F(RecorderFixture, RecordingCutShortPlaysUpToItsLastWholeEvent) {
    Screen::SetSize(1080, 1920);
    Time::Reset();
    ASSERT_TRUE(InputRecorder::Start(path.string(), 1, {}));
    Trace(12, Play);
    InputRecorder::Stop();
    const std::string whole = Read();
    // The closing comma keeps the search from matching frame 50 and the like. The search relies on
    // the recorder writing one event to a line with exactly this spacing.
    const size_t fifth = whole.find("\"frame\": 5,");  // the first event of frame 5
    ASSERT_NE(fifth, std::string::npos);
    const size_t lineStart = whole.rfind('\n', fifth) + 1;
    // The cuts move forward through the text: without the comma and line break, with the comma,
    // with both, and four characters into the next event's frame field, which leaves a broken word
    // at the end.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"after a whole event", whole.substr(0, lineStart - 2)},  // before ",\n"
        {"after its comma", whole.substr(0, lineStart - 1)},
        {"after its line", whole.substr(0, lineStart)},
        {"inside the next event", whole.substr(0, fifth + 4)},
    };
    Time::Reset();
    Input::Reset();
    // The expected trace comes from a live run that injects nothing from frame 5 on. Both fingers
    // and Escape are down by then and stay held to frame 12, so a cut recording must not release
    // them either.
    const auto upToFrame4 = Trace(12, [](int f) {
        if (f < 5) Play(f);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.text);
        // Without this the message logged for an earlier cut would satisfy the check for a later
        // one.
        Log::ClearCaptured();
        Time::Reset();
        Input::Reset();
        ASSERT_TRUE(Input::LoadScript(path.string()));
        EXPECT_TRUE(Log::CapturedContains("a recording cut short"));
        EXPECT_EQ(Trace(12, nullptr), upToFrame4);
    }
    // Cut inside its first line nothing can be made of it.
    Write(whole.substr(0, 20));
    EXPECT_FALSE(Input::LoadScript(path.string()));
    EXPECT_TRUE(Log::CapturedContains("not valid JSON"));
}

TEST_F(RecorderFixture, BadRecordingFieldsNameTheFile) {
    // The seed bounds are those of an unsigned 32 bit number: -1 lies just below the range and
    // 4294967296 just above it.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"seed": -1, "events": []})", "'seed' must be a whole number from 0 to 4294967295"},
        {R"({"seed": 4294967296, "events": []})", "'seed' must be a whole number"},
        {R"({"seed": "7", "events": []})", "'seed' must be a whole number"},
        {R"({"options": ["--lang", 2], "events": []})", "'options' must be a list of command line words"},
        {R"({"options": "--lang en", "events": []})", "'options' must be a list of command line words"},
        {R"({"frames": 1.5, "events": []})", "'frames' must be a whole number from 0"},
        {R"({"seeds": 1, "events": []})", "unknown field 'seeds'"},
    };
    for (const Case& c : cases) {
        Log::ClearCaptured();
        // The same text goes through both ways in, loading for playback and reading the
        // recording's fields, and both must refuse it.
        EXPECT_FALSE(Input::LoadScriptText(c.text, "rec.json")) << c.text;
        EXPECT_TRUE(Log::CapturedContains(std::string("rec.json: ") + c.message)) << c.text;
        InputRecordingInfo info;
        std::vector<std::string> errors;
        EXPECT_FALSE(InputScript::ReadRecordingInfo(c.text, "rec.json", info, errors)) << c.text;
    }
    // A plain list of events has no recording fields.
    InputRecordingInfo info;
    std::vector<std::string> errors;
    // A script written by hand as a bare list is still valid here: the call succeeds and leaves
    // the seed, frame count and options unset.
    ASSERT_TRUE(InputScript::ReadRecordingInfo(R"([{"frame": 1, "type": "cancel"}])", "s.json", info, errors));
    EXPECT_FALSE(info.seed || info.frames);
    EXPECT_TRUE(info.options.empty());
}

TEST_F(RecorderFixture, RecorderThatCannotWriteSaysSo) {
    // The folder does not exist and Start does not make it, so it must return false and leave no
    // recording running.
    EXPECT_FALSE(InputRecorder::Start("/nonexistent-folder/rec.json", 1, {}));
    EXPECT_FALSE(InputRecorder::recording());
    EXPECT_TRUE(Log::CapturedContains("Recording /nonexistent-folder/rec.json: cannot be created"));
}

} // namespace
