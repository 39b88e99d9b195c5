#pragma once
// Plays a stage of the booted game the way a player does: StageManager loads it, the finger
// goes down on the HUD joystick at its resting place, drags past the launch threshold in the
// launch direction, moves to steer, and lifts when the fist is back. There is no snapshot of
// a scene, so every plan is played from a fresh load.
//
// What counts:
//   - cleared: every enemy of the stage is dead, or, in a rescue stage (one with persons),
//     every person is rescued (checked every frame, so it also works in the test list, where
//     the stage itself never declares a clear);
//   - failed: the player or a person died, a launch was refused, or the plan's launches are
//     used and, after the last flight, nothing more died or was rescued for a second with the
//     scene at rest (three seconds at most).
// Progress ("dead" below) is the enemies killed, or in a rescue stage the persons rescued;
// for the search a launch that only fires switches (opens a door, lets liquid go) is progress
// too.
#include "LaunchPlan.h"
#include "StageId.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Stage;

class StageRunner {
public:
    struct LoadReport {
        bool loaded = false;
        std::vector<std::string> errors; // error lines logged while it loaded
        bool settled = false;            // at rest before the first launch
        float settleSeconds = 0;         // from the stage's creation to the last frame anything moved
        int diedAtLoad = 0;              // enemies (and persons) dead before any launch
        int enemies = 0;                 // what must be done: enemies, or persons to rescue
        bool rescue = false;             // a rescue stage
    };

    struct Outcome {
        LoadReport load;
        int enemies = 0; // enemies, or persons in a rescue stage
        int dead = 0;    // of them killed, or rescued
        bool rescue = false;
        int bombs = 0;
        int bombsExploded = 0;
        float moved = 0; // how far the loose pieces went, summed (each counted up to 2 units)
        int switches = 0;      // switches of the stage
        int switchesFired = 0; // of them fired at some moment of the play
        bool cleared = false;
        bool playerDied = false; // the player or a person died: the stage fails
        bool refused = false; // a launch did not start
        int launches = 0;     // launches made
        std::vector<int> contactFrame; // per launch: frame of the fist's first contact, -1 when none
        // Progress for the search: kills first, then switches fired, bombs set off, things moved.
        float Score() const;
    };

    // Moments at which the observer (screenshots) is called: the stage at rest before the first
    // launch, and the frame of a launch's first contact.
    enum class Moment { AtRest, Contact };
    std::function<void(Moment moment, int launch)> observer;
    // Called after every frame the runner steps (a film of a play).
    std::function<void(long long frame)> frameObserver;

    // Starts the game headless (fixed 1/60 s frames, no sound, a fresh data folder) and waits
    // for the first launch's stage to be up. False with a message when it cannot.
    static bool Boot(std::string& error);
    static void Shutdown();
    // The stages of the stage table, in table order, then the test list.
    static std::vector<StageId> ShippedStages();

    LoadReport Load(const StageId& stage);
    // Plays the plan on the stage just loaded; the scene is left as the plan leaves it (at
    // rest unless the caps were reached), ready for a further launch.
    Outcome Play(const Plan& plan);
    Outcome Run(const StageId& stage, const Plan& plan);

    long long frames() const { return frames_; }
    // The random seed each load starts from.
    void SetSeed(uint32_t seed) { seed_ = seed; }
    uint32_t seed() const { return seed_; }
    // Lets the game run on (pictures of what follows a plan).
    void StepFrames(int n) { Step(n); }

    // Frames of one flight and of the wait after it; a plan never runs longer.
    static constexpr int kMaxFlightFrames = 360;
    static constexpr int kQuietFrames = 60;     // nothing died for a second...
    static constexpr int kMaxQuietFrames = 180; // ... at rest, or three seconds whatever moves
    static constexpr int kMaxAfterFrames = 600;

private:
    void Step(int n = 1);
    bool JoystickShown() const;
    bool JoystickGeometry(float& x, float& y, float& radius) const;
    bool RescueStage() const;
    int DeadEnemies() const;
    int Rescued() const;
    // Enemies killed, or in a rescue stage persons rescued.
    int Progress() const;
    int Goals() const;
    bool AllDead() const; // every goal reached
    bool AtRest() const;
    bool PlayerDead() const;
    bool LaunchOne(const LaunchPlan& launch, int index, Outcome& out);
    // Waits after a flight until nothing more dies (see the top of this file).
    void Aftermath();
    void Tally(Outcome& out) const;

    long long frames_ = 0;
    uint32_t seed_ = 1;
};
