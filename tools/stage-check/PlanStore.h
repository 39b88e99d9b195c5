#pragma once
// The known clearing plans, one file per mode in tools/stage-check/plans/ ("Mode_1.txt",
// "Mode_Test.txt"), one line per stage:
//
//   Mode_1/Group_1/Stage_3  330/51:192,310/15:240
//   Mode_Test/Stage_1       229,280/21:30,316  luck
//
// The plan is written as the --plan option takes it. "luck" marks a stage whose clear is
// allowed to depend on the random start (written by hand: it is a design decision). Lines
// starting with '#' are comments. The checker replays these plans instead of searching;
// `stage-check --search --write-plans` rewrites the lines of the stages it searched and keeps
// the others (and their marks) as they are.
#include "LaunchPlan.h"

#include <map>
#include <string>
#include <vector>

class PlanStore {
public:
    struct Entry {
        Plan plan;
        bool luck = false;
    };

    explicit PlanStore(std::string dir) : dir_(std::move(dir)) {}

    // Reads every plans file of the folder; false with a message naming the file and line of a
    // line that does not read (the good lines are kept).
    bool Load(std::string& error);
    const Entry* Find(const std::string& stage) const;
    // Sets a stage's plan, keeping its mark.
    void Set(const std::string& stage, const Plan& plan);
    // Writes the files of the given stages' modes; every stage of such a mode that has an
    // entry gets its line, in the order of `order` (the table's). False with a message.
    bool Save(const std::vector<std::string>& order, std::string& error) const;

    // "Mode_1/Group_1/Stage_3" -> "Mode_1.txt"; "Mode_Test/Stage_1" -> "Mode_Test.txt".
    static std::string FileFor(const std::string& stage);
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::map<std::string, Entry> entries_;
};

// "330/51:192,310/15:240": a plan as ParsePlan reads it.
std::string FormatPlan(const Plan& plan);
