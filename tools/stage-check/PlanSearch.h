#pragma once
// The search for a clear of one stage within its launches.
//
// Launch by launch (greedy): the stage is played with the launches chosen so far, the flight
// predictor looks at the scene they leave and proposes the next launch: first straight ones
// (a sweep of angles every degree), then steered ones (launched at one angle, the held
// direction turned to another at a frame of the flight), and, when those kill nothing, ones
// that turn twice. The promising ones are played for real from a fresh load with the launches
// before them. A clear that two other random starts repeat ends the search; otherwise the
// launch that did most (kills, then bombs set off, then pieces moved) is kept and the next
// launch is searched after it.
#include "FlightPredictor.h"
#include "PlanStore.h"
#include "StageReport.h"
#include "StageRunner.h"

#include <string>
#include <vector>

class PlanSearch {
public:
    struct Options {
        bool verbose = false;
        std::string screenshotDir; // when set, pictures of the winning plan go here
        int film = 0;              // with screenshotDir: also a picture every `film` frames of it
        int verifySteered = 16;    // steered plans played per launch
        int verifyStraight = 24;   // straight ones
        bool tolerance = false;    // also measure how forgiving the clear is (slow)
        int samples = 32;          // sampled launches per launch of the plan (difficulty); 0: none
        bool search = false;       // search even when a plan is stored
        std::string plansDir;      // where the stored plans are
    };

    PlanSearch(StageId id, Options options);
    // Searches for a clear, then measures it (luck, difficulty) and the layout.
    StageReport Search();
    // What CI runs: replays the stored plan (searching only when there is none, or it no longer
    // clears), then measures as Search does.
    StageReport Check(const PlanStore::Entry* stored);
    // Plays one given plan (the --plan option) and reports on it.
    StageReport Replay(const Plan& plan);

    // The sampled launch number `index` of a stage's difficulty sample for its launch number
    // `launch`: the plan's launch `around` as a hand on a joystick might make it, its angle
    // within kSampleAngle degrees, each turn within kSampleFrames frames and kSampleTurnAngle
    // degrees (uniform). The same stage name and numbers give the same launch on every machine.
    static LaunchPlan SampleLaunch(const std::string& stage, int launch, int index, const LaunchPlan& around);
    static constexpr int kSampleAngle = 6;
    static constexpr int kSampleFrames = 6;
    static constexpr int kSampleTurnAngle = 10;

private:
    struct Candidate {
        LaunchPlan launch;
        FlightPredictor::Prediction prediction;
    };

    // Other draws of the random start a clear is played again with.
    static constexpr int kConfirmSeeds = 4;

    bool LoadFirst();
    // The search proper, on the stage LoadFirst loaded.
    void SearchLoaded();
    // Luck (when the search has not measured it) and difficulty of the clear.
    void Measure();
    // Moves each number of the plan (angles, turn frames), launch by launch, to the middle of
    // the run of values around it that still clear.
    Plan Centre(const Plan& plan);
    static constexpr int kCentreAngle = 32;  // degrees either way at most
    static constexpr int kCentreFrames = 24; // frames either way at most
    void Difficulty(const Plan& plan);
    // How many of the other draws the plan clears too.
    int Confirm(const Plan& plan);
    // Prints how many plans on a grid around the clear's last launch clear too.
    void Tolerance(const Plan& plan);
    StageRunner::Outcome Try(const Plan& plan);
    // The next launch's candidates on the stage as `prefix` leaves it (loaded afresh and played
    // unless `reload` is false and the stage was just loaded).
    void Propose(const Plan& prefix, bool reload, std::vector<Candidate>& straight, std::vector<Candidate>& steered);
    // The straight launches worth playing, best first (`swept`: how many were predicted).
    std::vector<Candidate> StraightCandidates(const FlightPredictor& predictor, size_t& swept) const;
    // Whether one straight launch, of those the predictor finds promising, clears the stage.
    bool StraightShotClears();
    // Plans with two turns, the second straight at a target; a fallback when one turn does not
    // reach anything.
    void ProposeTwoTurns(const Plan& prefix, std::vector<Candidate>& steered);
    // Loads the stage and plays `prefix` (no load when it is empty and `reload` is false);
    // false when the prefix already ends the stage.
    bool Reach(const Plan& prefix, bool reload);
    // What a fist would aim at on the stage as it stands: the bodies and heads of live enemies,
    // bombs, persons still to rescue and the pickups.
    std::vector<Vector2> Targets();
    std::vector<Candidate> PickDiverse(std::vector<Candidate>& all, int count) const;
    void PrintCandidates(const char* what, size_t launch, const std::vector<Candidate>& list, size_t predicted) const;
    void Finish();
    void SaveScreenshots(const Plan& plan);

    StageId id_;
    Options options_;
    StageRunner runner_;
    StageReport report_;
    double started_ = 0;
};

// Runs each stage in a child process of this program (`exe --child --stage NAME`), `jobs` at a
// time, and prints their lines in stage order; their records go to `records`. Returns the
// number of stages that failed.
int RunInChildren(const std::vector<StageId>& stages, const PlanSearch::Options& options, int jobs,
                  std::vector<StageRecord>& records);
