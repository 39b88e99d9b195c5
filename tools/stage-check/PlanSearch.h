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
#include "StageReport.h"
#include "StageRunner.h"

#include <string>
#include <vector>

class PlanSearch {
public:
    struct Options {
        bool verbose = false;
        std::string screenshotDir; // when set, pictures of the winning plan go here
        int verifySteered = 16;    // steered plans played per launch
        int verifyStraight = 24;   // straight ones
        bool tolerance = false;    // also measure how forgiving the clear is (slow)
    };

    PlanSearch(StageId id, Options options);
    StageReport Search();
    // Plays one given plan (the --plan option) and reports on it.
    StageReport Replay(const Plan& plan);

private:
    struct Candidate {
        LaunchPlan launch;
        FlightPredictor::Prediction prediction;
    };

    // Other draws of the random start a clear is played again with.
    static constexpr int kConfirmSeeds = 2;

    bool LoadFirst();
    // How many of the other draws the plan clears too.
    int Confirm(const Plan& plan);
    // Prints how many plans on a grid around the clear's last launch clear too.
    void Tolerance(const Plan& plan);
    StageRunner::Outcome Try(const Plan& plan);
    // The next launch's candidates on the stage as `prefix` leaves it (loaded afresh and played
    // unless `reload` is false and the stage was just loaded).
    void Propose(const Plan& prefix, bool reload, std::vector<Candidate>& straight, std::vector<Candidate>& steered);
    // Plans with two turns, the second straight at a target; a fallback when one turn does not
    // reach anything.
    void ProposeTwoTurns(const Plan& prefix, std::vector<Candidate>& steered);
    // Loads the stage and plays `prefix` (no load when it is empty and `reload` is false);
    // false when the prefix already ends the stage.
    bool Reach(const Plan& prefix, bool reload);
    // What a fist would aim at on the stage as it stands: the bodies and heads of live enemies,
    // and bombs.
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
// time, and prints their lines in stage order. Returns the number of stages that failed.
int RunInChildren(const std::vector<StageId>& stages, const PlanSearch::Options& options, int jobs);
