// stage-check: proves that every shipped stage can be cleared, and measures it.
//
//   stage-check [--stage Mode_1/Group_1/Stage_3 ...] [--mode M ...] [--search] [--write-plans]
//               [--samples N] [--plans DIR] [--verbose] [--screenshot DIR]
//               [--plan "A[/F:B...],..."] [--tolerance] [--jobs N] [--list]
//
// By default each stage's stored plan (tools/stage-check/plans/) is replayed, and searched for
// only when there is none or it no longer clears; --search always searches. Every clear is
// then measured: luck (other random starts), difficulty (sampled launches) and layout. One
// line per stage, then a summary per mode (the difficulty curve) and the time taken; exit
// status 0 only when every stage passes and each fully checked mode grows harder. With several
// stages and more than one job, each stage runs in a child process of this program (--child).
// See tools/stage-check/README.md.
#include "PlanSearch.h"
#include "PlanStore.h"
#include "StageRunner.h"

#include <fmt/format.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifndef STAGE_CHECK_PLANS_DIR
// Used when the build does not define its own path. It is relative, so it resolves against the
// directory the program is started in; --plans replaces it at run time.
#define STAGE_CHECK_PLANS_DIR "tools/stage-check/plans"
#endif

namespace {

// The command line as Parse leaves it. Empty stages and modes together mean every shipped stage,
// an empty plan means none was given, and film 0 means no film. Parse overwrites only what an
// option names, so the initial values here are the defaults.
struct Args {
    std::vector<std::string> stages;
    std::vector<int> modes;
    bool verbose = false;
    std::string screenshotDir;
    std::string plan;
    // 0 stands for one job per usable core; main resolves it just before starting the children.
    int jobs = 0;
    bool child = false;
    bool list = false;
    bool tolerance = false;
    bool search = false;
    bool writePlans = false;
    int samples = 32;
    int film = 0;
    std::string plansDir = STAGE_CHECK_PLANS_DIR;
};

// The cores this process may run on (a CI runner's share, not the machine's).
int UsableCores() {
    cpu_set_t set;
    // Counts the cores in the process's affinity mask. The fallback below may return 0 when the
    // number is unknown, which main raises to 1.
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

void Usage() {
    std::fprintf(stderr,
                 "usage: stage-check [--stage NAME ...] [--mode M ...] [--search] [--write-plans] [--samples N]\n"
                 "                   [--plans DIR] [--verbose] [--screenshot DIR] [--plan PLAN] [--jobs N] [--list] [--tolerance]\n"
                 "                   [--film N]\n"
                 "  NAME  Mode_1/Group_1/Stage_3 or Mode_Test/Stage_1 (default: every shipped stage)\n"
                 "  M     every stage of table mode M (0: the test list)\n"
                 "  --search       search for a clear even when a plan is stored (the authoring tool)\n"
                 "  --write-plans  store the plans that were searched for in the plans files\n"
                 "  --samples N    sampled launches per launch of the plan for the difficulty (default 32)\n"
                 "  PLAN  launches separated by commas, each ANGLE or ANGLE/FRAME:ANGLE... (degrees\n"
                 "        counter-clockwise from straight up), e.g. \"330/40:200,15\": plays it instead of searching\n"
                 "  --tolerance  also plays the plans around the clear and tells how many clear too\n"
                 "  --film N     with --screenshot: also a picture every N frames of the winning plan\n");
}

// Reads the options left to right; --stage and --mode add up when repeated, while for the other
// options with a value the last one wins. An unknown option, a missing value or a bad number gives
// false, on which main prints the usage and exits with 2.
bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so the outer loop
        // does not read the value as an option. False when the option is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        // Accepts only a whole decimal from 0 to 100000. "12x" fails because parsing stops at the
        // x, and an empty argument needs its own test because strtol would read it as 0 with
        // nothing left over. A number too big for long is clamped by strtol and then fails the
        // range test.
        auto number = [&](int& out) {
            std::string v;
            if (!value(v)) return false;
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < 0 || n > 100000) return false;
            out = static_cast<int>(n);
            return true;
        };
        std::string v;
        int n = 0;
        if (s == "--stage") {
            if (!value(v)) return false;
            a.stages.push_back(v);
        } else if (s == "--mode") {
            if (!number(n)) return false;
            a.modes.push_back(n);
        } else if (s == "--verbose" || s == "-v") {
            a.verbose = true;
        } else if (s == "--screenshot") {
            if (!value(a.screenshotDir)) return false;
        } else if (s == "--film") {
            // An explicit 0 is refused, since 0 is the value that means no film was asked for.
            if (!number(a.film) || a.film == 0) return false;
        } else if (s == "--plan") {
            if (!value(a.plan)) return false;
        } else if (s == "--plans") {
            if (!value(a.plansDir)) return false;
        } else if (s == "--jobs" || s == "-j") {
            if (!number(a.jobs)) return false;
        } else if (s == "--samples") {
            if (!number(a.samples)) return false;
        } else if (s == "--child") {
            a.child = true;
        } else if (s == "--list") {
            a.list = true;
        } else if (s == "--tolerance") {
            a.tolerance = true;
        } else if (s == "--search") {
            a.search = true;
        } else if (s == "--write-plans") {
            a.writePlans = true;
        } else {
            return false;
        }
    }
    return true;
}

// Spearman's rank correlation (ties get their mean rank).
double RankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
    // Sorts indices instead of values so each rank can be written back at its value's own
    // position. For {5, 3, 5} the 3 gets rank 0 and both fives, at sorted positions 1 and 2, get
    // 1.5.
    auto ranks = [](const std::vector<double>& v) {
        std::vector<size_t> order(v.size());
        for (size_t i = 0; i < v.size(); ++i) order[i] = i;
        // The order among equal values is unspecified here, which does no harm because the loop
        // below gives them all the same rank.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
        std::vector<double> r(v.size());
        // Each pass handles one run of equal values, sorted positions i to j, and then jumps past
        // it.
        for (size_t i = 0; i < order.size();) {
            size_t j = i;
            while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
            for (size_t k = i; k <= j; ++k) r[order[k]] = (static_cast<double>(i) + static_cast<double>(j)) / 2.0;
            i = j + 1;
        }
        return r;
    };
    // Both vectors must have the same length: the loops below index ry by the size of x.
    const std::vector<double> rx = ranks(x), ry = ranks(y);
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        mx += rx[i] / n;
        my += ry[i] / n;
    }
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxy += (rx[i] - mx) * (ry[i] - my);
        sxx += (rx[i] - mx) * (rx[i] - mx);
        syy += (ry[i] - my) * (ry[i] - my);
    }
    // When either side is constant its variance is 0 and the quotient would be undefined, so the
    // result is 0. Summary asks for a negative value, so a mode whose stages all measure the same
    // counts as not falling.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

// The summary: stages per mode and, for each ordinary mode checked whole, its difficulty
// curve, which must fall on the whole: the rank correlation of the difficulty with the stage
// number is negative and the last group is harder than the first. Returns the modes that fail.
int Summary(const std::vector<StageRecord>& records, const std::vector<StageId>& all) {
    std::map<int, std::vector<StageRecord>> byMode;
    int searched = 0;
    for (const StageRecord& r : records) {
        byMode[r.mode].push_back(r);
        if (r.searched) ++searched;
    }
    std::string counts;
    for (const auto& [mode, list] : byMode)
        counts += fmt::format("{}{}: {}", counts.empty() ? "" : ", ", mode == 0 ? std::string("test list") : fmt::format("mode {}", mode),
                              list.size());
    std::printf("summary: %zu stages (%s)", records.size(), counts.c_str());
    if (searched) std::printf("; %d searched for (no stored plan, or it no longer clears: store with --search --write-plans)", searched);
    std::printf("\n");
    int failures = 0;
    for (auto& [mode, list] : byMode) {
        // The test list is counted in the line above but has no curve to judge.
        if (mode == 0) continue;
        // The printed curve follows the stage numbers, whatever order the records came in.
        std::sort(list.begin(), list.end(), [](const StageRecord& a, const StageRecord& b) { return a.number < b.number; });
        // The mode is copied into m because a structured binding cannot be captured directly in
        // C++17.
        const size_t inMode = static_cast<size_t>(std::count_if(all.begin(), all.end(), [m = mode](const StageId& s) { return s.mode == m; }));
        // A mode is judged only when it was run whole: three records for a mode of ten stages
        // print their numbers but cannot fail it. A negative difficulty marks a stage without a
        // measurement and also rules out the verdict.
        bool measured = list.size() == inMode;
        for (const StageRecord& r : list) measured = measured && r.difficulty >= 0;
        // Per group, the sum of the difficulties and how many were added. An entry appears only
        // with its first measured stage, so the divisions below never meet a count of 0.
        std::map<int, std::pair<double, int>> groups;
        std::string curve;
        std::vector<double> x, y;
        for (const StageRecord& r : list) {
            if (r.difficulty < 0) continue;
            groups[r.group].first += r.difficulty;
            groups[r.group].second += 1;
            curve += fmt::format(" {:.3f}", r.difficulty);
            x.push_back(r.number);
            y.push_back(r.difficulty);
        }
        std::string byGroup;
        for (const auto& [g, sum] : groups) byGroup += fmt::format("{}{}: {:.3f}", byGroup.empty() ? "" : ", ", g, sum.first / sum.second);
        std::printf("mode %d difficulty (share of sampled plans that clear) by group: %s\n  by stage:%s\n", mode, byGroup.c_str(),
                    curve.c_str());
        // One point makes no curve. Skipping the mode here adds no failure.
        if (!measured || x.size() < 2) {
            std::printf("  (not every stage of the mode measured: the curve is not judged)\n");
            continue;
        }
        const double rho = RankCorrelation(x, y);
        // The map is sorted by group number, so its two ends are the first and last group. At
        // least two measured stages got this far, so it is not empty.
        const double first = groups.begin()->second.first / groups.begin()->second.second;
        const double last = groups.rbegin()->second.first / groups.rbegin()->second.second;
        // The difficulty is the share of sampled plans that clear, so a lower value is a harder
        // stage. Shares 0.5, 0.4, 0.3 for stages 1, 2, 3 give a correlation of -1. With a single
        // group there is nothing to compare, and the correlation decides alone.
        const bool falls = rho < 0 && (groups.size() < 2 || last < first);
        std::printf("  rank correlation with the stage number %+.2f, first group %.3f, last group %.3f: %s\n", rho, first, last,
                    falls ? "falls" : "DOES NOT FALL");
        if (!falls) ++failures;
    }
    return failures;
}

} // namespace

// Exit status 2 means the run could not be carried out (bad arguments, plans that cannot be read
// or saved, a failed boot), 1 that a stage or mode failed, and 0 success.
int main(int argc, char** argv) {
    Args args;
    if (!Parse(argc, argv, args)) {
        Usage();
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    PlanStore store(args.plansDir);
    std::string error;
    // The plans are read before the game boots, so a failure here needs no Shutdown. After a
    // successful boot, each early return calls it.
    if (!store.Load(error)) {
        std::fprintf(stderr, "stage-check: %s\n", error.c_str());
        return 2;
    }
    if (!StageRunner::Boot(error)) {
        std::fprintf(stderr, "stage-check: %s\n", error.c_str());
        return 2; // the data folder stays, for its log
    }
    std::vector<StageId> all = StageRunner::ShippedStages();
    std::vector<StageId> chosen;
    if (args.stages.empty() && args.modes.empty()) chosen = all;
    for (int mode : args.modes) {
        // The size before the loop shows whether this mode added anything; a mode without stages
        // is an error, not an empty run.
        size_t before = chosen.size();
        for (const StageId& id : all)
            if (id.mode == mode) chosen.push_back(id);
        if (chosen.size() == before) {
            std::fprintf(stderr, "stage-check: no stage in mode %d\n", mode);
            StageRunner::Shutdown();
            return 2;
        }
    }
    for (const std::string& name : args.stages) {
        bool found = false;
        for (const StageId& id : all)
            if (id.name == name) {
                chosen.push_back(id);
                found = true;
            }
        if (!found) {
            std::fprintf(stderr, "stage-check: no stage %s (not in the stage table nor the test list)\n", name.c_str());
            StageRunner::Shutdown();
            return 2;
        }
    }
    if (args.list) {
        for (const StageId& id : chosen) std::printf("%s\n", id.name.c_str());
        StageRunner::Shutdown();
        return 0;
    }

    PlanSearch::Options options;
    options.verbose = args.verbose;
    options.screenshotDir = args.screenshotDir;
    options.tolerance = args.tolerance;
    options.film = args.film;
    options.samples = args.samples;
    options.search = args.search;
    options.plansDir = args.plansDir;
    int failures = 0;
    std::vector<StageRecord> records;
    // Shared by the paths that play in this process. A child prints its record as an extra line
    // and keeps none, because it exits before the summary; otherwise the record is parsed back
    // from its text form and kept.
    auto report = [&](const StageReport& r) {
        std::printf("%s\n", r.Line().c_str());
        if (args.child) std::printf("%s\n", r.Record().c_str());
        StageRecord rec;
        if (!args.child && ParseRecord(r.Record(), rec)) records.push_back(rec);
        // Output to a pipe is buffered in blocks, so without the flush a line could appear long
        // after its stage ended.
        std::fflush(stdout);
        if (!r.Passed()) ++failures;
    };
    if (!args.plan.empty()) {
        Plan plan;
        if (!ParsePlan(args.plan, plan)) {
            std::fprintf(stderr, "stage-check: cannot read the plan \"%s\"\n", args.plan.c_str());
            StageRunner::Shutdown();
            return 2;
        }
        // The given plan is replayed on each chosen stage in this process, whatever --jobs says.
        // Stored plans are not consulted, and the summary and the writing of plans are skipped
        // further down.
        for (const StageId& id : chosen) report(PlanSearch(id, options).Replay(plan));
    } else if (args.child || args.jobs == 1 || chosen.size() == 1) {
        // A child has to take this path: going to the branch below, it could start children of its
        // own.
        for (const StageId& id : chosen) {
            PlanSearch search(id, options);
            // With --search the stored plan is not even looked up; otherwise Check is handed what
            // the store has for this stage.
            report(args.search ? search.Search() : search.Check(store.Find(id.name)));
        }
    } else {
        int jobs = args.jobs > 0 ? args.jobs : UsableCores();
        if (jobs < 1) jobs = 1;
        // Here report is not used: the failure count is the return value, and the records are
        // filled in by the call.
        failures = RunInChildren(chosen, options, jobs, records);
    }
    // What follows works on the records and the plan store alone, so the game can go down first.
    StageRunner::Shutdown();
    if (args.child) return failures ? 1 : 0;

    // Modes that do not fall are added to the failed stages, which is why the last line counts
    // "stage(s) or mode(s)".
    if (args.plan.empty()) failures += Summary(records, all);
    // Children have returned by now, so the plans files are written by one process, after all
    // stages are done.
    if (args.writePlans && args.plan.empty()) {
        int stored = 0;
        for (const StageRecord& r : records)
            if (r.passed && r.searched && !r.plan.empty()) {
                // Only a plan that was searched for in this run and passed replaces a stored one;
                // a stage whose stored plan still clears keeps its entry.
                store.Set(r.name, r.plan);
                ++stored;
            }
        // Lists every shipped stage, not just the chosen ones, so a partial run hands Save the
        // same order as a full one.
        std::vector<std::string> order;
        for (const StageId& id : all) order.push_back(id.name);
        if (!store.Save(order, error)) {
            std::fprintf(stderr, "stage-check: %s\n", error.c_str());
            return 2;
        }
        std::printf("stored %d plan(s) in %s\n", stored, store.dir().c_str());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s in %.1f s\n", failures ? fmt::format("{} stage(s) or mode(s) FAILED", failures).c_str() : "all stages pass", seconds);
    return failures ? 1 : 0;
}
