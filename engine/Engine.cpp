/*
 * Brings the engine modules up in a fixed order, runs frames and takes the modules down in
 * reverse. Init keeps a copy of the options, which the desktop Run reads again for its pacing and
 * its stop rule. Both forms of Run end up in Frame, which advances the current scene and then the
 * settings store. The desktop form loops by itself, while the browser form hands the page a
 * callback.
 */
#include "engine/Engine.h"

#include "engine/EngineTypes.h"
#include "engine/anim/AnimModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Application.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiModule.h"

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
EngineOptions g_options;
bool g_initialized = false;
// Start of the previous frame. Init sets it last, so the time spent on start-up does not count in
// the first frame's step.
std::chrono::steady_clock::time_point g_last;
} // namespace

bool Engine::Init(const EngineOptions& options) {
    if (g_initialized) return true;
    g_options = options;
    Application::headless = options.headless;
    if (options.headless) Time::SetFixedFrameMode(true);
    RegisterEngineTypes();
    // A failure here leaves g_initialized false, so a later Init tries again and Shutdown does
    // nothing.
    if (!RenderModule::Init(options)) return false;
    InputModule::Init(options);
    AudioModule::Init(options);
    PhysicsModule::Init(options);
    AnimModule::Init(options);
    UiModule::Init(options);
    g_last = std::chrono::steady_clock::now();
    g_initialized = true;
    return true;
}

void Engine::Shutdown() {
    if (!g_initialized) return;
    // The scene goes first, while the modules are still up.
    Scene::Current().Shutdown();
    UiModule::Shutdown();
    AnimModule::Shutdown();
    PhysicsModule::Shutdown();
    AudioModule::Shutdown();
    InputModule::Shutdown();
    RenderModule::Shutdown();
    g_initialized = false;
}

const EngineOptions& Engine::options() { return g_options; }

bool Engine::initialized() { return g_initialized; }

void Engine::Frame() {
    double dt = 1.0 / 60.0;
    auto now = std::chrono::steady_clock::now();
    if (!Time::fixedFrameMode()) {
        dt = std::chrono::duration<double>(now - g_last).count();
        if (dt > 0.25) dt = 0.25; // a stall (debugger, window drag) is not game time
    }
    // Kept current in fixed-frame mode too, so a switch to measured time starts from the last
    // frame.
    g_last = now;
    Scene::Current().RunFrame(dt);
    SettingsStore::Main().Update();
}

#ifdef __EMSCRIPTEN__
namespace {
long long g_browserFrames = 0;
long long g_browserMaxFrames = 0;
std::function<bool()> g_browserBeforeFrame;

void BrowserFrame() {
    // beforeFrame is asked last, so it is not called once a quit or the frame limit has ended the
    // run.
    if (Application::quitRequested() || (g_browserMaxFrames > 0 && g_browserFrames >= g_browserMaxFrames) ||
        (g_browserBeforeFrame && !g_browserBeforeFrame())) {
        emscripten_cancel_main_loop();
        return;
    }
    Engine::Frame();
    ++g_browserFrames;
}
} // namespace

// The browser owns the loop: one frame per animation frame of the page, which paces it to
// the display. Control never comes back (the page lives on), so nothing after Run runs.
void Engine::Run(long long maxFrames, const std::function<bool()>& beforeFrame) {
    g_browserMaxFrames = maxFrames;
    g_browserBeforeFrame = beforeFrame;
    // BrowserFrame takes no arguments, so the limit and the hook reach it through the globals set
    // above.
    emscripten_set_main_loop(BrowserFrame, 0, 1);
}
#else
void Engine::Run(long long maxFrames, const std::function<bool()>& beforeFrame) {
    using Clock = std::chrono::steady_clock;
    long long frames = 0;
    long long lastScreenshot = 0;
    for (const auto& shot : g_options.screenshots) lastScreenshot = std::max(lastScreenshot, shot.first);
    auto next = Clock::now();
    while (!Application::quitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        if (beforeFrame && !beforeFrame()) break;
        Frame();
        ++frames;
        // Headless, nobody reads the message on the screen: end once the screenshots asked
        // for are taken (a window stays open until the player closes it).
        if (g_options.headless && Application::hasFatalError() && Time::frameCount() >= lastScreenshot) break;
        if (!g_options.headless && Application::targetFrameRate > 0) {
            // Each deadline builds on the previous one, not on the current time: at a target of 60
            // they lie 16,666,666 ns apart, and a frame 5 ms late shortens the next wait. More
            // than 100 ms behind, the schedule restarts from now, or a burst of unpaced frames
            // would follow.
            next += std::chrono::nanoseconds(1000000000LL / Application::targetFrameRate);
            auto now = Clock::now();
            if (next > now) std::this_thread::sleep_until(next);
            else if (now - next > std::chrono::milliseconds(100)) next = now;
        }
    }
}
#endif
