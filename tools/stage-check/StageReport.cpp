/*
 * Turns the findings for one stage into a verdict, a text for people and a tab-separated record
 * for the summary. Passed decides the verdict, and Record carries it along with the plan.
 * ParseRecord reads that record back, so the two must agree on the number and order of the fields.
 * Line is for reading only and is not parsed here.
 */
#include "StageReport.h"

#include "PlanStore.h"

#include <fmt/format.h>

#include <cstdlib>
#include <sstream>

// A clear in 7 of 8 random starts passes only with the mark. With no seed tries, 0 < 0 makes
// Lucky() false, so a clear whose luck was not measured needs none.
bool StageReport::Passed() const {
    return loaded && loadErrors.empty() && settled && diedAtLoad == 0 && cleared && (!Lucky() || luckMarked) && layout.empty() &&
           (!straightShotSuffices || id.test());
}

// Capitals set what fails the stage apart from plain notes: "LUCK" without the mark, "luck" with
// it. The text spans several lines when there are load errors.
std::string StageReport::Line() const {
    std::string s = id.name + ": ";
    if (!loaded) {
        s += "NOT CLEARED, loads with errors";
    } else if (cleared) {
        s += fmt::format("cleared with {} of {} launch{}: {}", plan.size(), missiles, missiles == 1 ? "" : "es", DescribePlan(plan));
        if (straightShotSuffices) s += id.test() ? "; straight shot suffices" : "; STRAIGHT SHOT SUFFICES (a stage needs steering)";
    } else {
        s += fmt::format("NOT CLEARED (best: {} of {} {} with {})", bestDead, enemies, rescue ? "persons rescued" : "enemies",
                         DescribePlan(plan));
    }
    if (source == Source::NoStored) s += "; no stored plan, searched";
    if (source == Source::StaleStored) s += "; the stored plan no longer clears, searched";
    if (cleared && Lucky())
        s += fmt::format("; {}: clears in {} of {} random starts{}", luckMarked ? "luck" : "LUCK", seedClears, seedTries,
                         luckMarked ? " (marked)" : " (fix the stage, or mark it in the plans file)");
    if (difficulty >= 0) {
        std::string shares;
        // Shares of 9/32 and 10/32 multiply to about 0.0879, shown as "difficulty 0.088 (9/32,
        // 10/32)".
        for (const auto& [ok, of] : launchShares) shares += fmt::format("{}{}/{}", shares.empty() ? "" : ", ", ok, of);
        s += fmt::format("; difficulty {:.3f} ({})", difficulty, shares);
    }
    if (layoutChecked) {
        if (layout.empty()) {
            s += "; layout ok";
        } else {
            s += "; LAYOUT: ";
            for (size_t i = 0; i < layout.size(); ++i) s += (i ? ", " : "") + layout[i];
        }
    }
    if (loaded && !loadErrors.empty()) s += "; loads with errors";
    if (loaded && !settled) s += fmt::format("; not at rest {:.1f} s after the start", settleSeconds);
    if (diedAtLoad > 0) s += fmt::format("; {} enem{} died on {} own at load", diedAtLoad, diedAtLoad == 1 ? "y" : "ies",
                                         diedAtLoad == 1 ? "its" : "their");
    for (const std::string& e : loadErrors) s += "\n    error: " + e;
    return s;
}

std::string StageReport::Record() const {
    // A stale or absent stored plan also led to a search, so only Stored counts as not searched.
    const bool searched = source != Source::Stored;
    // The "-" for an empty plan keeps the last field from being empty: getline yields nothing
    // after a final tab, and ParseRecord would then count nine fields and refuse the line.
    return fmt::format("{}{}\t{}\t{}\t{}\t{}\t{}\t{:.6f}\t{}\t{}\t{}", kRecordTag, id.name, id.mode, id.group, id.number,
                       Passed() ? 1 : 0, searched ? 1 : 0, difficulty, plan.size(), missiles,
                       plan.empty() ? "-" : FormatPlan(plan));
}

// Returns false for a line without the tag, so records can be picked out of other output. Use the
// result only on true: an unreadable plan is found last, when the other fields are already filled
// in.
bool ParseRecord(const std::string& line, StageRecord& out) {
    const std::string tag = StageReport::kRecordTag;
    if (line.compare(0, tag.size(), tag) != 0) return false;
    std::vector<std::string> f;
    std::istringstream in(line.substr(tag.size()));
    for (std::string part; std::getline(in, part, '\t');) f.push_back(part);
    if (f.size() != 10) return false;
    out.name = f[0];
    out.mode = std::atoi(f[1].c_str());
    out.group = std::atoi(f[2].c_str());
    out.number = std::atoi(f[3].c_str());
    out.passed = f[4] == "1";
    out.searched = f[5] == "1";
    out.difficulty = std::atof(f[6].c_str());
    out.launches = std::atoi(f[7].c_str());
    out.missiles = std::atoi(f[8].c_str());
    out.plan.clear();
    if (f[9] != "-" && !ParsePlan(f[9], out.plan)) return false;
    return true;
}
