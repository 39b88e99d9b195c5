#pragma once
// How the engine runs: in a window or headless, the window size, sound.
#include <string>
#include <utility>
#include <vector>

struct EngineOptions {
    bool headless = false;
    // Window size in pixels; the game is laid out for 1080 x 1920 and scaled to fit.
    int windowWidth = 540;
    int windowHeight = 960;
    // Size of the headless frame (the command line's --window sets it too).
    int renderWidth = 1080;
    int renderHeight = 1920;
    bool audio = true;
    std::string title = "fistline";
    // Frame (1-based) and PNG path of each headless screenshot to save.
    std::vector<std::pair<long long, std::string>> screenshots;
    // Safe area of the simulated device in pixels (x, y, w, h); w = 0 means the whole screen.
    int safeX = 0, safeY = 0, safeW = 0, safeH = 0;
    bool physicsDebugDraw = false;
};
