#pragma once
// Brings the engine modules up and down and drives the frame loop.
#include "engine/EngineOptions.h"

#include <functional>

class Engine {
public:
    // Registers types and loaders, opens the window (or the headless surface), sound, input
    // and physics. False when the display cannot be opened.
    static bool Init(const EngineOptions& options);
    static void Shutdown();
    static const EngineOptions& options();

    // One frame: in fixed-frame mode exactly 1/60 s, else the time since the last frame.
    static void Frame();
    // Frames until the window closes, Application::Quit() is called, or `maxFrames` (> 0) ran.
    // Windowed runs are paced to Application::targetFrameRate. `beforeFrame`, when given, runs
    // before each frame (a tool playing the game) and ends the run by returning false. In the
    // browser the page calls a frame at each of its animation frames instead and Run never
    // returns.
    static void Run(long long maxFrames, const std::function<bool()>& beforeFrame = {});
    static bool initialized();
};
