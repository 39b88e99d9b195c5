#pragma once
// Plays the game as a patient player would, through touches only (so that a recording of
// its run replays exactly): on a stage it makes the launches of the stage checker's stored
// plan with the real joystick, and on the screens between stages it presses what moves on
// (continue, next, retry, play, close), sometimes skip. Call BeforeFrame before every frame.
//
// It reads the game's state to decide, and never changes it: every effect goes through
// Input. Screens it does not know get a named-button guess (close, ok, continue...) after a
// short wait, and any button but the quit button after a long one.
#include "LaunchPlan.h"
#include "PlanStore.h"

#include "engine/scene/Math.h"

#include <cstdint>
#include <random>
#include <string>

class AutoPlayer {
public:
    struct Settings {
        std::string plansDir;     // the stage checker's plans
        uint32_t seed = 1;        // of the player's own choices (skips), not the game's
        double skipChance = 0.1;  // per stage played: skip it instead
    };
    struct Stats {
        long long frames = 0;
        int stages = 0;    // stage loads seen
        int launches = 0;
        int taps = 0;
        int skips = 0;     // skip pressed
        int nexts = 0;     // continue or next pressed on a clear
        int retries = 0;
    };

    explicit AutoPlayer(Settings settings);
    // Reads the plans; false with a message.
    bool Load(std::string& error);
    // Looks at the screen and injects this frame's touches. Always true (the run goes on).
    bool BeforeFrame();
    const Stats& stats() const { return stats_; }
    // A tap or a launch is under way (its finger is down, or about to be).
    bool Busy() const { return gesture_ != Gesture::None; }
    // The plan key of the stage being played ("Mode_1/Group_1/Stage_3"), empty when none.
    static std::string CurrentStageName();

private:
    enum class Gesture { None, Tap, Launch };
    void Tap(Vector2 at, int settleFrames);
    void StepTap();
    void StartLaunch();
    void StepLaunch();
    bool PlayStage();
    bool BetweenStages();

    Settings settings_;
    PlanStore plans_;
    std::mt19937 rng_;
    Stats stats_;

    Gesture gesture_ = Gesture::None;
    int gestureFrame = 0;
    int cooldown_ = 0;
    Vector2 tapAt_{0, 0};
    int settle_ = 0;

    // The launch in flight.
    LaunchPlan launch_;
    Vector2 centre_{0, 0}, finger_{0, 0};
    float radius_ = 0;
    float held_ = 0;
    int flightFrame_ = 0;
    bool sawWeapon_ = false;

    // The stage load being played.
    const void* stage_ = nullptr;
    Plan plan_;
    size_t nextLaunch_ = 0;
    bool skipThis_ = false;
    int waitOnStage_ = 0;
    int idle_ = 0;       // frames on a screen nothing was pressed on
};
