#pragma once
// What the checker found for one stage, and the line it prints for it.
#include "LaunchPlan.h"
#include "StageId.h"

#include <string>
#include <vector>

struct StageReport {
    StageId id;
    bool loaded = false;
    std::vector<std::string> loadErrors;
    bool settled = true;
    float settleSeconds = 0;
    int diedAtLoad = 0;
    int enemies = 0;
    int missiles = 0;

    bool cleared = false;
    Plan plan;                    // the clear, or the best plan found
    int bestDead = 0;             // enemies the best plan killed when not cleared
    bool straightShotSuffices = false;
    int seedClears = 0;           // of seedTries plays with different random starts, how many cleared
    int seedTries = 0;
    int attempts = 0;             // plans played
    long long frames = 0;         // frames run
    double seconds = 0;

    // A shipped stage passes when it loads cleanly, settles, loses no enemy on its own and
    // can be cleared. A straight shot that clears is a design note, not a failure.
    bool Passed() const;
    // "Mode_1/Group_1/Stage_3: cleared with 2 launches: [45°, 300° turning to 250° at frame 40]"
    std::string Line() const;
};
