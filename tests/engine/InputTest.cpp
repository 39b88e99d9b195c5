// Input: touch phases and per-frame flags from injected events, keys, the script file
// format (good files and each kind of bad entry), drag expansion and the y flip.
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/store/SettingsStore.h"

#include <fmt/format.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Tests inject events or load a script, run frames one by one and read the result through Input.
// The clock is reset for each test, so the frame numbers in a script count from the test's first
// Frame call.
class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        Input::Reset();
        InputSystem::EnsureRegistered();
        // The size is read before SetSize changes it, because TearDown restores it for the tests
        // that follow in the same process.
        oldW = Screen::width();
        oldH = Screen::height();
        Screen::SetSize(540, 960); // half the design size: script coordinates scale by 0.5
        Log::SetCapture(true);
        Log::ClearCaptured();
    }
    void TearDown() override {
        Input::Reset();
        Screen::SetSize(oldW, oldH);
        Log::SetCapture(false);
    }
    // Each frame lasts a sixtieth of a second, which is how a script time turns into a frame: 0.5
    // s is reached on frame 30.
    static void Frame() { Scene::Current().RunFrame(1.0 / 60.0); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    int oldW = 0, oldH = 0;
};

// One finger is followed from press to lift. Finger 0 also drives mouse button 0 and the mouse
// position, so both views are checked on the same frames.
TEST_F(InputFixture, TouchPhasesAndMouseButtonFlagsLastOneFrame) {
    Input::InjectTouchDown(0, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0); // seen from the next input phase
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));

    Frame();
    // Nothing was injected for this frame: a finger that is down and gets no event turns
    // Stationary, and only the held flag stays on.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // Two moves in one frame merge into one: from (10, 20) by way of (13, 24) to (15, 25) gives a
    // delta of (5, 5). The raw position stays where the finger went down.
    Input::InjectTouchMove(0, {13, 24});
    Input::InjectTouchMove(0, {15, 25});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 5)); // both moves of the frame
    EXPECT_EQ(Input::GetTouch(0).rawPosition, Vector2(10, 20));

    // The lift carries a position of its own, which replaces the last move's (15, 25).
    Input::InjectTouchUp(0, {16, 25});
    Frame();
    // A lifted finger stays in the list for one more frame, so that the game can read its Ended
    // phase; the frame after that drops it.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(16, 25));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(16, 25, 0)); // where the finger left
}

// If both changes landed on one frame, code that looks at the held state once a frame would miss a
// quick tap. The second change to the same finger or key therefore waits for the next frame.
TEST_F(InputFixture, PressAndReleaseInOneFrameAreSpreadOverTwo) {
    Input::InjectTouchDown(0, {1, 1});
    Input::InjectTouchUp(0, {2, 2});
    Input::InjectKey(KeyCode::Space, true);
    Input::InjectKey(KeyCode::Space, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The release that waited keeps its own position, (2, 2), and not that of the press.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(2, 2));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputFixture, KeysHoldAndReleaseAndRepeatsAreIgnored) {
    Input::InjectKey(KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    Input::InjectKey(KeyCode::Escape, true); // a second press while held changes nothing
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::InjectKey(KeyCode::Escape, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    // On the release frame the key already counts as not held, although its up flag is still set.
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputFixture, TwoFingersMakeAPinch) {
    Input::InjectTouchDown(0, {100, 100});
    Input::InjectTouchDown(1, {200, 100});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The free id is the lowest one not in use: 2 while fingers 0 and 1 are down, and 1 again once
    // the cancelled finger has left the list.
    EXPECT_EQ(Input::FreeFingerId(), 2);
    Input::InjectTouchMove(1, {300, 100});
    Frame();
    // A move of one finger leaves the other's phase alone, so the two can differ in the same
    // frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Vec::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position), 200);
    Input::InjectTouchCancel(1);
    Frame();
    // A cancelled finger is listed for one frame, as a lifted one is, and is gone on the next.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::FreeFingerId(), 1);
    // Out of range is logged, not a crash.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(Log::CapturedContains("GetTouch(5)"));
}

TEST_F(InputFixture, DesignPixelsAreScaledAndFlipped) {
    // 540 x 960 screen: design (100, 200) from the top left is (50, 960 - 100) from the bottom left.
    EXPECT_EQ(InputScript::DesignToScreen({100, 200}), Vector2(50, 860));
    // The corners show the flip: the layout's top left has the greatest screen y, 960, and its
    // bottom right has y 0.
    EXPECT_EQ(InputScript::DesignToScreen({0, 0}), Vector2(0, 960));
    EXPECT_EQ(InputScript::DesignToScreen({1080, 1920}), Vector2(540, 0));
}

TEST_F(InputFixture, ScriptDeliversOnItsFramesAndTimes) {
    // The script mixes events placed by frame and by time. A key event without a down field is a
    // press followed by a release on the next frame, while one with down set to true presses and
    // holds. Key names may be in lower case, as f5 is.
    ASSERT_TRUE(Input::LoadScriptText(R"({"events": [
        {"frame": 2, "type": "down", "x": 100, "y": 200},
        {"frame": 3, "type": "move", "x": 120, "y": 200},
        {"frame": 4, "type": "up", "x": 120, "y": 220},
        {"time": 0.5, "type": "key", "key": "Escape"},
        {"frame": 40, "type": "key", "key": "f5", "down": true},
        {"frame": 41, "type": "down", "x": 0, "y": 0, "finger": 3}]})", "test.json"));
    Frame(); // frame 1: nothing yet
    EXPECT_EQ(Input::touchCount(), 0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 860));
    Frame();
    // The script moves by 20 design pixels, which is 10 on this half size screen.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // 120 and 220 are halved to 60 and 110, and the flip makes y 960 - 110 = 850.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(60, 850));
    // Four frames have run, so 25 more stop one short of frame 30, to show that the timed key does
    // not come early.
    Frames(25); // frame 29
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Frame(); // frame 30: 0.5 s after loading
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    // The entries for frames 40 and 41 are still waiting, so the script is not finished even
    // though nothing is happening now.
    EXPECT_FALSE(Input::scriptFinished());
    Frames(9); // frame 40
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F5));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::F5)); // "down": true only presses
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 960));
    // Finished means that the last entry has been delivered; finger 3 and F5 are still down at
    // this point.
    EXPECT_TRUE(Input::scriptFinished());
}

TEST_F(InputFixture, DragExpandsIntoDownMovesAndUp) {
    std::vector<InputScriptEntry> entries;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse(R"([{"frame": 5, "type": "drag", "from": [100, 100], "to": [100, 500], "frames": 4, "finger": 1}])",
                                   "d.json", entries, errors));
    ASSERT_EQ(entries.size(), 1u);
    std::vector<InputScriptEntry::Step> steps;
    // A drag is one entry whose steps are worked out by index, so the test collects them through
    // StepAt.
    for (size_t i = 0; i < entries[0].StepCount(); ++i) steps.push_back(entries[0].StepAt(i));
    // Four frames of dragging make six steps: the press, four moves and the lift.
    ASSERT_EQ(steps.size(), 6u);
    using K = InputEvent::Kind;
    EXPECT_EQ(steps[0].event.kind, K::TouchDown);
    EXPECT_EQ(steps[0].frameOffset, 0);
    // Each move covers a quarter of the way, (500 - 100) / 4 = 100, so y runs 200, 300, 400, 500.
    // Steps are still in design pixels here; scaling and flipping come later, on delivery.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(steps[static_cast<size_t>(i)].event.kind, K::TouchMove);
        EXPECT_EQ(steps[static_cast<size_t>(i)].frameOffset, i);
        EXPECT_EQ(steps[static_cast<size_t>(i)].event.position, Vector2(100, 100 + 100 * i));
    }
    EXPECT_EQ(steps[5].event.kind, K::TouchUp);
    // The lift gets a frame of its own after the last move, so a drag of n frames ends n + 1
    // frames after its press.
    EXPECT_EQ(steps[5].frameOffset, 5);
    EXPECT_EQ(steps[5].event.id, 1);

    // Played: Began on frame 5, moving on 6..9, Ended on 10.
    ASSERT_TRUE(Input::LoadScriptText(R"([{"frame": 5, "type": "drag", "from": [100, 100], "to": [100, 500], "frames": 4}])", "d.json"));
    // Parse above only filled the list and no frame has run yet, so these five frames end on the
    // drag's press.
    Frames(5);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    for (int f = 6; f <= 9; ++f) {
        Frame();
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved) << f;
        // A step of 100 design pixels is 50 on this screen, and it is negative because screen y
        // grows upward.
        EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, -50)) << f; // down the layout is down the screen
    }
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, InputScript::DesignToScreen({100, 500}));
}

TEST_F(InputFixture, LongDragIsMadeAsItPlays) {
    // A day of frames: stored up front it would take hundreds of megabytes.
    const std::string text = fmt::format(R"([{{"frame": 1, "type": "drag", "from": [0, 0], "to": [1080, 0], "frames": {}}}])",
                                         InputScript::kMaxFrame);
    std::vector<InputScriptEntry> entries;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse(text, "long.json", entries, errors));
    ASSERT_EQ(entries.size(), 1u);
    // Nothing may be stored for a drag: its length must not decide how much memory an entry takes.
    EXPECT_EQ(entries[0].steps.capacity(), 0u);
    // The extra two are the press and the lift around one move for each frame.
    ASSERT_EQ(entries[0].StepCount(), static_cast<size_t>(InputScript::kMaxFrame) + 2);
    // For a move the step index is also its frame offset, so half the frames lie half way along: x
    // is 1080 / 2 = 540.
    auto middle = entries[0].StepAt(static_cast<size_t>(InputScript::kMaxFrame / 2));
    EXPECT_EQ(middle.event.kind, InputEvent::Kind::TouchMove);
    EXPECT_EQ(middle.frameOffset, InputScript::kMaxFrame / 2);
    EXPECT_FLOAT_EQ(middle.event.position.x, 540);
    EXPECT_EQ(entries[0].StepAt(entries[0].StepCount() - 1).event.kind, InputEvent::Kind::TouchUp);

    ASSERT_TRUE(Input::LoadScriptText(text, "long.json"));
    // The press comes on frame 1 and moves on frames 2 and 3. Each move is only about 0.0001
    // screen pixels long, yet it must still be reported as Moved.
    Frames(3);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FALSE(Input::scriptFinished());
}

TEST_F(InputFixture, BadScriptEntriesNameTheFileAndTheEntry) {
    // The message is a part of the expected error. Several entries sit just past a bound, such as
    // frame 5184001, time 86401, y -100001 and finger 100, so a limit that shifts by one is
    // noticed. The frame limit is a day at 60 frames a second: 86400 * 60 = 5184000.
    struct Case {
        const char* entry;
        const char* message;
    } cases[] = {
        {R"({"frame": 1, "x": 1, "y": 2})", "missing 'type'"},
        {R"({"frame": 1, "type": "tap", "x": 1, "y": 2})", "unknown type 'tap'"},
        {R"({"type": "down", "x": 1, "y": 2})", "exactly one of 'frame' and 'time'"},
        {R"({"frame": 1, "time": 1, "type": "down", "x": 1, "y": 2})", "exactly one of 'frame' and 'time'"},
        {R"({"frame": -1, "type": "down", "x": 1, "y": 2})", "'frame' must be a whole number"},
        {R"({"frame": 1.5, "type": "down", "x": 1, "y": 2})", "'frame' must be a whole number"},
        {R"({"time": "soon", "type": "down", "x": 1, "y": 2})", "'time' must be a number"},
        {R"({"frame": 1, "type": "down", "y": 2})", "missing 'x'"},
        {R"({"frame": 1, "type": "move", "x": "left", "y": 2})", "'x' must be a number"},
        {R"({"frame": 1, "type": "up", "x": 1, "y": 2, "finger": -2})", "'finger' must be a whole number from 0"},
        {R"({"frame": 1, "type": "down", "x": 1, "y": 2, "key": "A"})", "field 'key' does not belong to a 'down' event"},
        {R"({"frame": 1, "type": "drag", "from": [1, 2]})", "missing 'to'"},
        {R"({"frame": 1, "type": "drag", "from": [1], "to": [1, 2]})", "'from' must be [x, y]"},
        {R"({"frame": 1, "type": "drag", "from": [1, 2], "to": [1, 2], "frames": 0})", "'frames' must be a whole number from 1"},
        // Bounds: a day of frames or seconds, coordinates near the screen, a hundred fingers.
        {R"({"frame": 1, "type": "drag", "from": [1, 2], "to": [1, 2], "frames": 1000000000})", "'frames' must be a whole number from 1 to 5184000"},
        {R"({"frame": 5184001, "type": "down", "x": 1, "y": 2})", "'frame' must be a whole number from 0 to 5184000"},
        {R"({"frame": 9223372036854775808, "type": "down", "x": 1, "y": 2})", "'frame' must be a whole number"},
        {R"({"time": 86401, "type": "down", "x": 1, "y": 2})", "'time' must be a number of seconds from 0 to 86400"},
        {R"({"frame": 1, "type": "down", "x": 1e30, "y": 2})", "'x' must be a number from -100000 to 100000"},
        {R"({"frame": 1, "type": "move", "x": 1, "y": -100001})", "'y' must be a number from -100000 to 100000"},
        {R"({"frame": 1, "type": "drag", "from": [1, 2], "to": [1, 2e9]})", "'to' must be [x, y], each from -100000 to 100000"},
        {R"({"frame": 1, "type": "drag", "from": [1, 2], "to": [1, 2], "finger": 100})", "'finger' must be a whole number from 0 to 99"},
        {R"({"frame": 1, "type": "key"})", "missing 'key'"},
        {R"({"frame": 1, "type": "key", "key": "Esc"})", "unknown key"},
        {R"({"frame": 1, "type": "key", "key": "Escape", "down": 1})", "'down' must be true or false"},
        {R"(7)", "an event is an object"},
    };
    for (const Case& c : cases) {
        Log::ClearCaptured();
        // A good entry is put in front, so the bad one is entry 1 counting from 0. This shows that
        // the error gives the position of the faulty entry and not simply the first.
        std::string text = std::string("[{\"frame\": 1, \"type\": \"key\", \"key\": \"Space\"}, ") + c.entry + "]";
        EXPECT_FALSE(Input::LoadScriptText(text, "bad.json")) << c.entry;
        bool found = false;
        // File, entry and message must be found in the same log line; three separate searches
        // could be met by three unrelated lines.
        for (auto& line : Log::Captured())
            found = found || (line.find("bad.json: entry 1") != std::string::npos && line.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << c.entry << " should log " << c.message;
    }
    // Nothing of a bad file plays, not even its good entries.
    EXPECT_TRUE(Input::scriptFinished());
    Frames(3);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    // These texts fail as a whole, before there is an entry to name, so only the message is looked
    // for.
    struct FileCase {
        const char* text;
        const char* message;
    } files[] = {
        {"[{", "not valid JSON"},
        {R"({"evts": []})", "expected a list of events"},
        {R"("down")", "expected a list of events"},
    };
    for (const FileCase& f : files) {
        Log::ClearCaptured();
        EXPECT_FALSE(Input::LoadScriptText(f.text, "bad.json")) << f.text;
        EXPECT_TRUE(Log::CapturedContains(f.message)) << f.text;
    }
}

TEST_F(InputFixture, ScriptFileFromDisk) {
    auto path = std::filesystem::temp_directory_path() / ("fistline-input-" + std::to_string(::getpid()) + ".json");
    // The temporary stream is closed at the end of this statement, which puts the text on file
    // before LoadScript reads it.
    std::ofstream(path) << R"([{"frame": 1, "type": "down", "x": 540, "y": 960}])";
    ASSERT_TRUE(Input::LoadScript(path.string()));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The middle of the layout, (540, 960), is the middle of the screen, where the flip changes
    // nothing: 960 - 480 = 480.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(270, 480));
    // The file is removed first so that the second load meets a path that no longer exists.
    std::filesystem::remove(path);
    EXPECT_FALSE(Input::LoadScript(path.string()));
    EXPECT_TRUE(Log::CapturedContains(path.string() + ": cannot be read"));
}

TEST(InputKeyCode, NamesRoundTrip) {
    // Value 0 is left out, and Count only marks the end. A key added to the enum without a name
    // that reads back to it fails here.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        auto k = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    }
    // Names are matched without regard to case, and some keys answer to a second name: Back gives
    // Escape and Enter gives Return. An unknown name gives None, which callers have to check for.
    EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyCodeFromName("Back"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("Enter"), KeyCode::Return);
    EXPECT_EQ(KeyCodeFromName("Hyper"), KeyCode::None);
}

} // namespace

namespace {
// The settings file's own value of `key`, its journal left out (as a power cut may leave it).
std::string SavedInFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    // With immutable set, SQLite takes the file as unchanging and does not look at its write-ahead
    // log. What is read is therefore only what has reached the main file, even while the store has
    // it open.
    const std::string uri = "file:" + path + "?immutable=1";
    // The value stays empty when the file cannot be opened, the table is missing or the key has no
    // row, so the caller sees a mismatch and not an error.
    std::string value;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The text belongs to the statement and is valid only until it is finalized, so it is
            // copied into the string first.
            if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        // If preparing failed, the statement is still null, and finalizing null does nothing.
        sqlite3_finalize(st);
    }
    // SQLite usually hands out a connection even when opening fails, so it is closed on both
    // paths.
    sqlite3_close(db);
    return value;
}
} // namespace

// The game's writes wait for no disk on the frame; leaving the game (to the background,
// minimised, hidden, another window) is when they go into the settings file for good.
TEST(InputSystemEvents, LeavingTheGameSavesTheSettingsFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("fistline-input-save-" + std::to_string(::getpid()));
    // Files left by an earlier run with the same process id would otherwise supply old values.
    // Open then has to make the folder itself, as nothing here does.
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "settings.db").string();
    SettingsStore& store = SettingsStore::Main();
    ASSERT_TRUE(store.Open(path));
    // The window event only counts when the type is SDL_WINDOWEVENT; the two application events
    // leave it at 0.
    struct Case {
        const char* name;
        Uint32 type;
        Uint8 windowEvent;
    };
    const Case cases[] = {{"background", SDL_APP_WILLENTERBACKGROUND, 0},
                          {"terminating", SDL_APP_TERMINATING, 0},
                          {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
                          {"hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN},
                          {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST}};
    for (const Case& c : cases) {
        // Each case stores its own name, so a value left in the file by the case before cannot
        // pass for this one.
        store.SetString("GameData", c.name);
        store.Commit();
        // The commit has reached only the journal so far. Without this check a store that wrote
        // straight to the main file would pass, and the event would prove nothing.
        ASSERT_NE(SavedInFile(path, "GameData"), c.name) << "saved before leaving";
        SDL_Event e{};
        // SDL_Event is a union whose members all begin with the type, so setting the window's
        // event field afterwards leaves the type intact.
        e.type = c.type;
        e.window.event = c.windowEvent;
        // The event is handed over directly, without SDL's queue. The file is read on the next
        // line, so the saving must be complete when Handle returns.
        InputSystem::Instance().Handle(e);
        EXPECT_EQ(SavedInFile(path, "GameData"), c.name);
    }
    // Any other window event leaves the checkpoint for later.
    store.SetString("GameData", "moved");
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MOVED;
    InputSystem::Instance().Handle(e);
    // The file still holds the value of the last case in the list; adding a case after it means
    // changing this name.
    EXPECT_EQ(SavedInFile(path, "GameData"), "focus lost");
    // The store is closed before its folder is removed, so that no open database is left pointing
    // at deleted files.
    store.Close();
    std::filesystem::remove_all(dir);
}
