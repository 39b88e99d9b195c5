/*
 * Boots the game headless once per suite into a throwaway data folder, then lets tests drive it by
 * whole frames and injected touches. One process-wide state record holds the folder, the boot
 * options and the flags that carry work from one hook to the next. The suite setup fills it, and
 * the per-test setup empties the settings and loads the start scene from it. The per-test teardown
 * empties the scene again and restores altered services. Touches go through the engine's input
 * queue, so they take effect only as frames are stepped.
 */
#include "GameHarness.h"

#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "services/Services.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {
struct HarnessState {
    fs::path dir;
    GameOptions options;
    bool booted = false;
    bool sceneFresh = false; // the scene of the boot has not been used by a test yet
    bool servicesChanged = false; // a test configured its own services
    std::string bootError;
};

// Built on first use and shared by every suite in the process, so the suite hooks must reset what
// they leave in it.
HarnessState& H() {
    static HarnessState s;
    return s;
}
} // namespace

const fs::path& GameHarness::dataDir() { return H().dir; }
const GameOptions& GameHarness::options() { return H().options; }

void GameHarness::SetUpTestSuite() {
    HarnessState& h = H();
    // mkdtemp overwrites the six X characters in place, so the string must be writable; afterwards
    // it holds the created folder's path.
    std::string tmpl = (fs::temp_directory_path() / "fistline-game-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        h.booted = false;
        h.bootError = "cannot make a temporary data folder";
        return;
    }
    h.dir = tmpl;
    GameOptions o;
    o.engine.headless = true;
    o.engine.audio = false;
    o.dataDir = h.dir.string();
    o.services.dataDir = o.dataDir;
    o.services.presenter = "countdown"; // a test that wants the ads on screen reconfigures
    o.logLevel = "error"; // the console; the capture keeps every line
    h.options = o;
    Log::SetCapture(true);
    Log::ClearCaptured();
    // The engine stays up between suites (quitting it would end the manager lookups for the
    // rest of the process); make sure its drawing and UI are open in case another test closed them.
    if (Engine::initialized() && !RenderModule::IsOpen()) RenderModule::Init(o.engine);
    h.booted = Boot::Start(o);
    // Follows a successful boot only; after a failed one, SetUp stops each test with bootError.
    if (h.booted) UiModule::Init(o.engine);
    h.bootError = h.booted ? "" : "Boot::Start failed (see the log above)";
    h.sceneFresh = h.booted;
}

void GameHarness::TearDownTestSuite() {
    HarnessState& h = H();
    Boot::ResetForNextRun();
    // The store and the log file are closed before the folder is deleted below.
    SettingsStore::Main().Close();
    Log::CloseFile();
    Log::SetCapture(false);
    // With an error code, remove_all reports failure by value instead of throwing out of the
    // teardown.
    std::error_code ec;
    if (!h.dir.empty()) fs::remove_all(h.dir, ec);
    h.dir.clear();
    h.booted = false;
}

void GameHarness::SetUp() {
    HarnessState& h = H();
    ASSERT_TRUE(h.booted) << h.bootError;
    // A first launch again: nothing saved, the start scene anew (the boot's own scene is
    // replaced too, so that every test can prepare the save before the scene loads).
    if (h.sceneFresh) Boot::ResetForNextRun();
    // Later tests skip the reset above, because TearDown has already emptied the scene.
    h.sceneFresh = false;
    SettingsStore::Main().DeleteAll();
    SettingsStore::Main().Save();
    BeforeSceneLoads();
    Time::SetFixedFrameMode(true);
    Log::ClearCaptured();
    ASSERT_TRUE(Prefab::LoadScene(h.options.scene)) << "the start scene did not load";
}

void GameHarness::TearDown() {
    Boot::ResetForNextRun();
    HarnessState& h = H();
    // Runs after the scene reset, and only when a test changed the services.
    if (h.servicesChanged) Services::Configure(h.options.services);
    h.servicesChanged = false;
}

// The change is applied to a copy, so h.options keeps the suite's own services for TearDown to
// restore.
void GameHarness::ConfigureServices(const std::function<void(ServiceOptions&)>& change) {
    HarnessState& h = H();
    ServiceOptions o = h.options.services;
    change(o);
    Services::Configure(o);
    h.servicesChanged = true;
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) Engine::Frame();
}

// Rounds up to whole frames: 0.5 s gives 30, 0.51 s (30.6) gives 31. The small subtraction keeps a
// product that float rounding left just above a whole number from costing an extra frame.
void GameHarness::StepSeconds(float seconds) {
    Step(static_cast<int>(std::ceil(seconds * 60.0f - 1e-4f)));
}

bool GameHarness::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    // The condition is tested once more after the last frame, so one that comes true on frame
    // maxFrames still counts.
    return done();
}

GameObject* GameHarness::Find(const std::string& path) { return Scene::Current().FindByPath(path); }

// A missing object counts as inactive and records no failure, unlike Text.
bool GameHarness::IsActive(const std::string& path) {
    GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}

std::string GameHarness::Text(const std::string& path) {
    GameObject* go = Find(path);
    if (!go) {
        ADD_FAILURE() << "no object at '" << path << "'";
        return "";
    }
    // The leading :: is needed because inside this class Text names the method, not the component.
    auto* t = go->GetComponent<::Text>();
    if (!t) {
        ADD_FAILURE() << "'" << path << "' has no Text";
        return "";
    }
    return t->text;
}

Vector2 GameHarness::DesignToScreen(Vector2 design) { return InputScript::DesignToScreen(design); }

// Returns false and leaves `screen` untouched for null, a non-UI object or one without a canvas
// above it.
bool GameHarness::ScreenCentreOf(GameObject* go, Vector2& screen) {
    auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
    Canvas* canvas = go ? go->GetComponentInParent<Canvas>() : nullptr;
    if (!rt || !canvas) return false;
    // Brings the layout up to date first, so objects created or moved since the last frame are
    // measured where they will be drawn.
    Canvas::ForceUpdateCanvases();
    const Rect r = rt->rect();
    // The rectangle is in local space: x -120 and width 240 give a centre x of 0, whatever the
    // pivot.
    const Vector3 world = rt->TransformPoint(Vector3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0));
    screen = canvas->WorldToScreenPoint(world);
    return true;
}

::testing::AssertionResult GameHarness::Tap(const std::string& path) {
    GameObject* go = Find(path);
    if (!go) return ::testing::AssertionFailure() << "Tap: no object at '" << path << "'";
    return Tap(go);
}

::testing::AssertionResult GameHarness::Tap(GameObject* go) {
    if (!go) return ::testing::AssertionFailure() << "Tap: no object";
    const std::string path = go->name;
    if (!dynamic_cast<RectTransform*>(go->transform())) return ::testing::AssertionFailure() << "Tap: '" << path << "' is not a UI object";
    Vector2 p;
    if (!ScreenCentreOf(go, p)) return ::testing::AssertionFailure() << "Tap: '" << path << "' is not on a canvas";
    // Checked before the tap: a button may well close its own panel.
    bool active = go->activeInHierarchy();
    Input::InjectTouchDown(0, p);
    // Press and release get a frame each, so the UI sees them as separate events.
    Step();
    Input::InjectTouchUp(0, p);
    Step();
    if (!active)
        return ::testing::AssertionFailure() << "Tap: '" << path << "' is inactive; the tap at (" << p.x << ", " << p.y
                                             << ") went to what is drawn there";
    return ::testing::AssertionSuccess();
}

void GameHarness::Drag(Vector2 from, Vector2 to, int frames) {
    // Zero or negative counts become one move straight to the end, which also keeps the division
    // below from dividing by zero.
    frames = frames < 1 ? 1 : frames;
    Input::InjectTouchDown(0, DesignToScreen(from));
    Step();
    for (int i = 1; i <= frames; ++i) {
        // Runs from 1/frames to exactly 1: from y 560 to 760 in 10 frames, the moves land on 580,
        // 600 and so on to 760. The whole drag takes frames + 2 frames.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Input::InjectTouchMove(0, DesignToScreen(from + (to - from) * t));
        Step();
    }
    Input::InjectTouchUp(0, DesignToScreen(to));
    Step();
}

::testing::AssertionResult GameHarness::Screenshot(const std::string& path) {
    if (RenderSystem::Instance().SaveScreenshot(path)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Screenshot: could not write '" << path << "'";
}
