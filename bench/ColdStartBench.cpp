// Cold start: `fistline --headless --frames 1` as a new process with a fresh data folder (a
// first launch), against the minimal SDL program that reads the same tables, scene, pictures,
// sounds and font (coldstart/MinimalStart.cpp). The two run in turns, so that the load of a
// shared machine falls on both alike; the counters are the medians of the wall times and
// their ratio, and the medians of processor time. FISTLINE_COLDSTART_GAME names another game binary to time (an older build).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunTime {
    double wallMs = -1; // -1: it could not run, or failed
    double cpuMs = 0;   // user + system
};

// One run of the program.
RunTime Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {};
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return {};
    auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; };
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ColdStartAgainstMinimalProgram(benchmark::State& state) {
    const int runs = static_cast<int>(state.range(0));
    const char* other = std::getenv("FISTLINE_COLDSTART_GAME");
    const std::string gameProgram = other && *other ? other : FISTLINE_GAME_PROGRAM;
    for (auto _ : state) {
        std::vector<double> game, minimal, gameCpu, minimalCpu;
        for (int i = 0; i < runs; ++i) {
            fs::path dir = fs::temp_directory_path() / ("fistline-coldstart-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            fs::remove_all(dir);
            RunTime g = Run({gameProgram, "--headless", "--frames", "1", "--data-dir", dir.string(), "--log-level", "quiet"});
            RunTime m = Run({FISTLINE_MINIMAL_START_PROGRAM});
            fs::remove_all(dir);
            if (g.wallMs < 0 || m.wallMs < 0) {
                state.SkipWithError("a start failed");
                return;
            }
            game.push_back(g.wallMs);
            minimal.push_back(m.wallMs);
            gameCpu.push_back(g.cpuMs);
            minimalCpu.push_back(m.cpuMs);
        }
        const double g = Median(game), m = Median(minimal);
        state.SetIterationTime(g / 1000.0);
        state.counters["game_ms"] = g;
        state.counters["minimal_ms"] = m;
        state.counters["ratio"] = m > 0 ? g / m : 0;
        state.counters["game_best_ms"] = *std::min_element(game.begin(), game.end());
        state.counters["minimal_best_ms"] = *std::min_element(minimal.begin(), minimal.end());
        // Processor time is steadier than wall time on a shared machine (but misses waits).
        state.counters["game_cpu_ms"] = Median(gameCpu);
        state.counters["minimal_cpu_ms"] = Median(minimalCpu);
    }
}
BENCHMARK(BM_ColdStartAgainstMinimalProgram)->Arg(15)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
