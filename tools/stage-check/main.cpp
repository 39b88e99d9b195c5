// stage-check: proves that every shipped stage can be cleared.
//
//   stage-check [--stage Mode_1/Group_1/Stage_3 ...] [--verbose] [--screenshot DIR]
//               [--plan "A[/F:B...],..."] [--tolerance] [--jobs N] [--list]
//
// One line per stage, then the time taken; exit status 0 only when every stage passes. With
// several stages and more than one job, each stage runs in a child process of this program
// (--child). See tools/stage-check/README.md.
#include "PlanSearch.h"
#include "StageRunner.h"

#include <fmt/format.h>
#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Args {
    std::vector<std::string> stages;
    bool verbose = false;
    std::string screenshotDir;
    std::string plan;
    int jobs = 0;
    bool child = false;
    bool list = false;
    bool tolerance = false;
};

// The cores this process may run on (a CI runner's share, not the machine's).
int UsableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

void Usage() {
    std::fprintf(stderr,
                 "usage: stage-check [--stage NAME ...] [--verbose] [--screenshot DIR] [--plan PLAN] [--jobs N] [--list] [--tolerance]\n"
                 "  NAME  Mode_1/Group_1/Stage_3 or Mode_Test/Stage_1 (default: every shipped stage)\n"
                 "  PLAN  launches separated by commas, each ANGLE or ANGLE/FRAME:ANGLE... (degrees\n"
                 "        counter-clockwise from straight up), e.g. \"330/40:200,15\": plays it instead of searching\n"
                 "  --tolerance  also plays the plans around the clear and tells how many clear too\n");
}

bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (s == "--stage") {
            if (!value(v)) return false;
            a.stages.push_back(v);
        } else if (s == "--verbose" || s == "-v") {
            a.verbose = true;
        } else if (s == "--screenshot") {
            if (!value(a.screenshotDir)) return false;
        } else if (s == "--plan") {
            if (!value(a.plan)) return false;
        } else if (s == "--jobs" || s == "-j") {
            if (!value(v)) return false;
            a.jobs = std::atoi(v.c_str());
        } else if (s == "--child") {
            a.child = true;
        } else if (s == "--list") {
            a.list = true;
        } else if (s == "--tolerance") {
            a.tolerance = true;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    if (!Parse(argc, argv, args)) {
        Usage();
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    if (!StageRunner::Boot(error)) {
        std::fprintf(stderr, "stage-check: %s\n", error.c_str());
        return 2;
    }
    std::vector<StageId> all = StageRunner::ShippedStages();
    std::vector<StageId> chosen;
    if (args.stages.empty()) {
        chosen = all;
    } else {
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
    int failures = 0;
    if (!args.plan.empty()) {
        Plan plan;
        if (!ParsePlan(args.plan, plan)) {
            std::fprintf(stderr, "stage-check: cannot read the plan \"%s\"\n", args.plan.c_str());
            StageRunner::Shutdown();
            return 2;
        }
        for (const StageId& id : chosen) {
            PlanSearch search(id, options);
            StageReport report = search.Replay(plan);
            std::printf("%s\n", report.Line().c_str());
            std::fflush(stdout);
            if (!report.Passed()) ++failures;
        }
    } else if (args.child || args.jobs == 1 || chosen.size() == 1) {
        for (const StageId& id : chosen) {
            PlanSearch search(id, options);
            StageReport report = search.Search();
            std::printf("%s\n", report.Line().c_str());
            std::fflush(stdout);
            if (!report.Passed()) ++failures;
        }
    } else {
        int jobs = args.jobs > 0 ? args.jobs : UsableCores();
        if (jobs < 1) jobs = 1;
        failures = RunInChildren(chosen, options, jobs);
    }
    StageRunner::Shutdown();
    if (!args.child) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("%s in %.1f s\n", failures ? fmt::format("{} stage(s) FAILED", failures).c_str() : "all stages pass",
                    seconds);
    }
    return failures ? 1 : 0;
}
