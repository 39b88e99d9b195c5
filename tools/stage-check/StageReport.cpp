#include "StageReport.h"

#include <fmt/format.h>

bool StageReport::Passed() const { return loaded && loadErrors.empty() && settled && diedAtLoad == 0 && cleared; }

std::string StageReport::Line() const {
    std::string s = id.name + ": ";
    if (!loaded) {
        s += "NOT CLEARED, loads with errors";
    } else if (cleared) {
        s += fmt::format("cleared with {} launch{}: {}", plan.size(), plan.size() == 1 ? "" : "es", DescribePlan(plan));
        if (straightShotSuffices) s += "; straight shot suffices";
        if (seedClears < seedTries) s += fmt::format("; luck: clears in {} of {} random starts", seedClears, seedTries);
    } else {
        s += fmt::format("NOT CLEARED (best: {} of {} enemies with {})", bestDead, enemies, DescribePlan(plan));
    }
    if (loaded && !loadErrors.empty()) s += "; loads with errors";
    if (loaded && !settled) s += fmt::format("; not at rest {:.1f} s after the start", settleSeconds);
    if (diedAtLoad > 0) s += fmt::format("; {} enem{} died on {} own at load", diedAtLoad, diedAtLoad == 1 ? "y" : "ies",
                                         diedAtLoad == 1 ? "its" : "their");
    for (const std::string& e : loadErrors) s += "\n    error: " + e;
    return s;
}
