#pragma once
// What the checker found for one stage, and the line it prints for it.
#include "LaunchPlan.h"
#include "StageId.h"

#include <string>
#include <utility>
#include <vector>

struct StageReport {
    // Where the plan came from.
    enum class Source { Searched, Stored, StaleStored, NoStored };

    StageId id;
    bool loaded = false;
    std::vector<std::string> loadErrors;
    bool settled = true;
    float settleSeconds = 0;
    int diedAtLoad = 0;
    int enemies = 0;     // or persons, in a rescue stage
    bool rescue = false; // cleared by rescuing every person
    int missiles = 0;

    bool cleared = false;
    Plan plan;                    // the clear, or the best plan found
    Source source = Source::Searched;
    int bestDead = 0;             // enemies the best plan killed (persons it rescued) when not cleared
    bool straightShotSuffices = false;
    int seedClears = 0;           // of seedTries plays with different random starts, how many cleared
    int seedTries = 0;
    bool luckMarked = false;      // the plans file allows the clear to depend on the random start
    // Difficulty: per launch of the plan, of `samples` sampled launches made after the plan's
    // launches before it, how many did what the plan's launch does (killed as many, or
    // cleared); the share is their product. -1 when not measured.
    std::vector<std::pair<int, int>> launchShares;
    double difficulty = -1;
    bool layoutChecked = false;
    std::vector<std::string> layout; // the layout's faults
    int attempts = 0;             // plans played
    long long frames = 0;         // frames run
    double seconds = 0;

    bool Lucky() const { return seedClears < seedTries; }
    // A shipped stage passes when it loads cleanly, settles, loses no enemy on its own, can be
    // cleared, whatever the random start (or is marked), needs steering (a straight shot that
    // clears is a note in the test list only), and nothing it needs is under the HUD or off
    // screen.
    bool Passed() const;
    // "Mode_1/Group_1/Stage_3: cleared with 2 of 3 launches: [45°, 300° turning to 250° at
    // frame 40]; difficulty 0.088 (9/32, 10/32); layout ok"
    std::string Line() const;
    // A machine-readable line for the summary (see ParseRecord), starting with kRecordTag.
    std::string Record() const;
    static constexpr const char* kRecordTag = "@stage\t";
};

// What the summary needs of one stage, read back from its record line.
struct StageRecord {
    std::string name;
    int mode = 0, group = 0, number = 0;
    bool passed = false;
    bool searched = false; // the plan came from a search (to be stored with --write-plans)
    double difficulty = -1;
    int launches = 0, missiles = 0;
    Plan plan;
};
bool ParseRecord(const std::string& line, StageRecord& out);
