#pragma once
// Random input over every screen of the game: taps anywhere and on the buttons a finger can
// press (so that it gets past the first screens), launches from the joystick in any
// direction (so that stages end, in clears too), drags, two and three fingers at once,
// points off the screen, cancelled touches and the back key. It never presses a button that
// ends the game, nor the back key where that quits. Call BeforeFrame before every frame; it
// ends the run (false) once it has sent its events.
#include "AutoPlayer.h"

#include "engine/scene/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

class Monkey {
public:
    struct Settings {
        uint32_t seed = 1;
        long long events = 100000;  // touches and key presses to send
        // Per stage load: the AutoPlayer plays it by its stored plan until its result, so
        // that clears (and the screens after them) come up; random input resumes there.
        double helpChance = 0.3;
        std::string plansDir;
    };
    struct Stats {
        long long frames = 0, events = 0;
        long long taps = 0, buttonTaps = 0, launches = 0, drags = 0, multiFinger = 0, offScreen = 0, cancels = 0, backKeys = 0;
        long long quitAvoided = 0;
        long long stagesHelped = 0, helpedFrames = 0;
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
    bool Help();

    Settings settings_;
    std::mt19937 rng_;
    Stats stats_;
    std::vector<Step> steps_;  // of the gesture under way, by frame
    std::vector<bool> down_ = std::vector<bool>(4, false);
    long long frame_ = 0;
    std::unique_ptr<AutoPlayer> helper_;
    const void* stageSeen_ = nullptr;
    bool helping_ = false;
    long long helpUntil_ = 0;
};
