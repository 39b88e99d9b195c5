// Long play: one stage retried 300 times, each time with a fist launched into it. The frame
// cost and the number of live objects after the last reload must match those after the
// first; anything a stage lends out (health bars, drops, effects, sound players) and does not
// get back shows here as growth.
#include "GameBench.h"

#include "engine/Engine.h"
#include "engine/scene/Object.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// Stage 10 of mode 1: the heaviest shipped stage, with an enemy whose hit-point bar is lent
// at the opening, bombs and ragdolls.
constexpr int kSoakStage = 10;
constexpr int kReloads = 300;
constexpr int kFramesInFlight = 40;

// Microseconds per frame with a fist in flight from a fresh load: the median frame of five
// loads, which keeps the shared machine's noise out of a comparison between the first and
// the last reload.
double FrameCost() {
    std::vector<double> frames;
    for (int run = 0; run < 5; ++run) {
        if (!gamebench::LoadStage(kSoakStage)) return -1;
        gamebench::KeepFlying(kSoakStage);
        for (int i = 0; i < kFramesInFlight; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            Engine::Frame();
            auto t1 = std::chrono::steady_clock::now();
            frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
    }
    std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
    return frames[frames.size() / 2];
}

// A fresh load, then the objects alive once play has begun.
double LiveObjects() {
    if (!gamebench::LoadStage(kSoakStage)) return -1;
    return static_cast<double>(Object::LiveCount());
}

void BM_StageReloadSoak(benchmark::State& state) {
    if (!gamebench::Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    // One retry with a launch first: pools grow on their first use (the first blast's effect),
    // which is warm-up, not growth.
    auto retry = [] {
        if (!gamebench::LoadStage(kSoakStage)) return false;
        gamebench::KeepFlying(kSoakStage);
        for (int f = 0; f < 20; ++f) Engine::Frame();
        return true;
    };
    for (auto _ : state) {
        if (!retry()) {
            state.SkipWithError("the stage did not load");
            return;
        }
        double liveFirst = LiveObjects();
        double frameFirst = FrameCost();
        for (int i = 0; i < kReloads; ++i)
            if (!retry()) {
                state.SkipWithError("a reload did not reach play");
                return;
            }
        double liveLast = LiveObjects();
        double frameLast = FrameCost();
        state.counters["live_first"] = liveFirst;
        state.counters["live_last"] = liveLast;
        state.counters["frame_us_first"] = frameFirst;
        state.counters["frame_us_last"] = frameLast;
        state.counters["frame_ratio"] = frameFirst > 0 ? frameLast / frameFirst : 0;
        state.counters["reloads"] = kReloads;
    }
}
BENCHMARK(BM_StageReloadSoak)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
