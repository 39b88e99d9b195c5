#pragma once
// Random input over every screen of the game: taps anywhere and on the buttons a finger can
// press (so that it gets past the first screens), drags, two and three fingers at once,
// points off the screen, cancelled touches and the back key. It never presses a button that
// ends the game, nor the back key where that quits. Call BeforeFrame before every frame; it
// ends the run (false) once it has sent its events.
#include "engine/scene/Math.h"

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

class Monkey {
public:
    struct Settings {
        uint32_t seed = 1;
        long long events = 100000;  // touches and key presses to send
    };
    struct Stats {
        long long frames = 0, events = 0;
        long long taps = 0, buttonTaps = 0, drags = 0, multiFinger = 0, offScreen = 0, cancels = 0, backKeys = 0;
        long long quitAvoided = 0;
        std::set<std::string> buttonsSeen, buttonsPressed;
        std::map<std::string, long long> screens;  // frames each screen was up
    };

    explicit Monkey(Settings settings);
    bool BeforeFrame();
    const Stats& stats() const { return stats_; }

private:
    enum class Act { Down, Move, Up, Cancel, KeyDown, KeyUp };
    struct Step {
        long long frame;
        Act act;
        int finger;
        Vector2 at;
    };
    void NextGesture();
    void Emit(const Step& s);
    Vector2 AnyPoint(bool allowOffScreen);
    Vector2 SafePoint(Vector2 p);
    void NoteScreens();

    Settings settings_;
    std::mt19937 rng_;
    Stats stats_;
    std::vector<Step> steps_;  // of the gesture under way, by frame
    std::vector<bool> down_ = std::vector<bool>(4, false);
    long long frame_ = 0;
};
