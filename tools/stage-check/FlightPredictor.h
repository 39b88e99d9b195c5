#pragma once
// Where a launch would go, worked out on the stage as it stands (at rest, before the launch)
// without playing it: the fist's flight is stepped frame by frame as the fist steers itself
// (constant speed, turning towards the held direction by a normalised blend of 0.3 a frame),
// and at each step the physics world is asked what a fist of that size overlaps. The first
// contact, and what the fist's blast and any bomb it sets off would reach from there, give a
// score. The search plays only promising plans for real, so the prediction ranks plans and
// never decides a result.
//
// Pickups on the way change the fist as the game does: a glove widens it and its blast; a
// hand catches the first person it touches (a rescue) and explodes at anything else; a drill
// passes through everything but enemies, bombs, shields, walls, persons and the player
// (digging through breakable ground). A blast or a fist that reaches a person counts as
// harming it, which fails the stage.
//
// Switches count too: a lever (a switch's trigger) the fist flies through, and a button or a
// motor it strikes, fire (what they set off is not followed: the search plays it out).
#include "LaunchPlan.h"

#include "core/GameEnums.h"
#include "engine/scene/Math.h"

#include <vector>

class Collider2D;

class FlightPredictor {
public:
    enum class Hit { None, Enemy, Bomb, Loose, Static, Shield, Player, Person, Rescue };

    struct Prediction {
        Hit hit = Hit::None;
        int frame = -1;       // flight frame of the contact
        Vector2 point{0, 0};  // the fist's centre at the contact
        float score = 0;      // what the contact would do: kills, bombs, pieces pushed
        bool hurtsPlayer = false; // or a person
        Collider2D* collider = nullptr; // what it touches first
        int switches = 0;     // switches it would fire on the way and at the contact
    };

    // The fist as the launched weapon resources make it.
    static constexpr float kSpeed = 12.0f;        // world units a second
    static constexpr float kRadius = 0.28f;       // its circle collider
    static constexpr float kTurnBlend = 0.3f;     // per frame
    static constexpr int kSolidFrame = 8;         // before this it passes through solid things
    static constexpr float kPunchBlast = 0.7f;    // radius of the fist's blast collider
    static constexpr float kBombBlast = 1.6f;     // radius of a bomb's blast collider
    static constexpr float kGloveBlast = 1.3f;    // a glove's (the pickup changes the fist in flight)
    static constexpr float kGloveDamage = 3.0f;
    static constexpr int kMaxFrames = 150;
    static constexpr float kSwitchScore = 60.0f; // a switch fired: worth less than a kill

    // The fist in flight: where it is and where it faces after `frame` frames.
    struct State {
        Vector2 p{0, 0};
        Quaternion rot{1, 0, 0, 0};
        int frame = 0;
        WeaponType weapon = WeaponType::Punch; // the weapon of the last pickup it flew through
        float radius = kRadius;
    };

    // Reads the player's arm on the loaded stage; false when there is no player.
    bool Prepare();
    // At the wrist, launched at `angle`, before its first frame.
    State Start(float angle) const;
    // Flies on from `s` as the plan holds the joystick, to the first contact. With `trace`, the
    // state after every frame flown is appended to it.
    Prediction Fly(const LaunchPlan& plan, State s, std::vector<State>* trace = nullptr) const;
    Prediction Predict(const LaunchPlan& plan) const { return Fly(plan, Start(plan.angle)); }

private:
    // What the fist (carrying `weapon`) overlaps at `p` in flight frame `frame`: the contact
    // kind, or None.
    Hit Touches(Vector2 p, float radius, int frame, WeaponType weapon, Collider2D** what) const;
    float Blast(Vector2 p, bool glove, bool& hurtsPlayer) const;
    // A pickup the fist overlaps changes its weapon from then on (a glove its size too).
    void Pickups(State& s) const;
    // Levers (armed switches' triggers) the fist overlaps at `s`, added to `fired`.
    void Levers(const State& s, std::vector<const void*>& fired) const;

    Vector2 pivot_{0, 0};
    Vector3 wristLocal_{0, 0, 0};
    bool rescue_ = false; // a rescue stage: kills count for little, rescues for everything
};
