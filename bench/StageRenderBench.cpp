// Drawing stage 10 in software at the design size (1080 x 1920), as the headless runs, the
// tests and the stage checker's pictures do: the render phase of one frame (the draw list
// built, then rasterised by SDL's software renderer) and one screenshot written as a PNG.
// Each timed frame belongs to the first flight of a freshly loaded stage, as in the heaviest
// stage's benchmarks.
#include "GameBench.h"

#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kStage = 10;

bool NextFrame(benchmark::State& state) {
    if (!gamebench::FistInFlight() && !gamebench::FreshFlight(kStage)) {
        state.SkipWithError("no fist in flight after a fresh load");
        return false;
    }
    Engine::Frame();
    return true;
}

void BM_Stage10SoftwareFrame(benchmark::State& state) {
    if (!gamebench::Boot() || !gamebench::FreshFlight(kStage)) {
        state.SkipWithError("stage 10 did not start");
        return;
    }
    RenderSystem& rs = RenderSystem::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        if (!NextFrame(state)) break;
        state.ResumeTiming();
        rs.BuildFrame();
        rs.Submit();
        rs.Present();
    }
    state.counters["drawCalls"] = static_cast<double>(rs.stats().drawCalls);
    state.counters["triangles"] = static_cast<double>(rs.stats().triangles);
}
BENCHMARK(BM_Stage10SoftwareFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Stage10Screenshot(benchmark::State& state) {
    if (!gamebench::Boot() || !gamebench::FreshFlight(kStage)) {
        state.SkipWithError("stage 10 did not start");
        return;
    }
    const std::string path = (std::filesystem::temp_directory_path() / "fistline-bench-shot.png").string();
    RenderSystem& rs = RenderSystem::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        if (!NextFrame(state)) break;
        rs.Submit(); // the frame's own pixels, as a screenshot due in it finds them
        rs.Present();
        state.ResumeTiming();
        if (!rs.SaveScreenshot(path)) state.SkipWithError("the screenshot was not written");
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_Stage10Screenshot)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
