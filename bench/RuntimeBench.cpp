// The runtime's hot paths: a frame with many routines, instantiating a big prefab, and
// start-up to GameManager::InitGame with the real start scene.
#include "app/Boot.h"
#include "engine/EngineTypes.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// Times three costs of the runtime through Google Benchmark: resuming many coroutines in a frame,
// building a large object tree from a prefab, and booting the game. The benchmarks share the
// process-wide current scene, log and resource root, so the first two clear the scene before and
// after their work, and the prefab one puts the old root back. Host adds nothing to Behaviour; it
// is there to own the coroutines.
class Host : public Behaviour {};

// Never finishes, so each routine costs one resume per frame for as long as the scene runs it. The
// counter behind the pointer must outlive the last resume.
Routine Ticker(long long* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

void BM_FrameWith10000Routines(benchmark::State& state) {
    Scene::Current().Clear();
    Time::SetFixedFrameMode(true);
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    long long ticks = 0;
    for (int i = 0; i < 10000; ++i) host->StartCoroutine(Ticker(&ticks));
    for (auto _ : state) Scene::Current().RunFrame(1.0 / 60.0);
    // Read before the scene is cleared, while the routines still exist.
    state.counters["routines"] = static_cast<double>(Scene::Current().RoutineCount());
    Scene::Current().Clear();
}
BENCHMARK(BM_FrameWith10000Routines)->Unit(benchmark::kMicrosecond);

// A 500-object prefab: 100 parts of 5 nested objects, each with a transform.
std::string BigPrefab() {
    // Each part holds four subs, so the tree has 1 + 100 * (1 + 4) = 501 objects counting the
    // root.
    std::string s = R"({"name": "Big", "children": [)";
    for (int i = 0; i < 100; ++i) {
        if (i) s += ",";
        s += R"({"name": "Part)" + std::to_string(i) + R"(", "transform": {"position": [1, 2, 0]}, "children": [)";
        for (int j = 0; j < 4; ++j) {
            if (j) s += ",";
            s += R"({"name": "Sub)" + std::to_string(j) + R"(", "transform": {"position": [0, 1, 0], "rotation": [0, 0, 15]}})";
        }
        s += "]}";
    }
    return s + "]}";
}

void BM_Instantiate500ObjectPrefab(benchmark::State& state) {
    RegisterEngineTypes();
    Log::SetConsoleLevel(LogType::Error);
    auto dir = std::filesystem::temp_directory_path() / "fistline-bench-prefab";
    std::filesystem::create_directories(dir / "Prefab");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded below.
    std::ofstream(dir / "Prefab" / "Big.json") << BigPrefab();
    std::string old = Resources::Root();
    Resources::SetRoot(dir.string());
    auto prefab = Resources::Load<PrefabAsset>("Prefab/Big");
    Scene::Current().Clear();
    for (auto _ : state) {
        GameObject* go = Prefab::Instantiate(prefab);
        benchmark::DoNotOptimize(go);
        // Only the instantiation is timed; destroying the instance here keeps copies from piling
        // up between iterations.
        state.PauseTiming();
        Object::DestroyImmediate(go);
        Scene::Current().RunFrame(1.0 / 60.0);
        state.ResumeTiming();
    }
    Resources::SetRoot(old);
    Resources::UnloadUnusedAssets();
    Scene::Current().Clear();
}
BENCHMARK(BM_Instantiate500ObjectPrefab)->Unit(benchmark::kMicrosecond);

// Boot with a fresh data folder, then frames until InitGame has run.
void BM_StartupToInitGame(benchmark::State& state) {
    Log::SetConsoleLevel(LogType::Error);
    int run = 0;
    for (auto _ : state) {
        auto dir = std::filesystem::temp_directory_path() / ("fistline-bench-boot-" + std::to_string(run++));
        std::filesystem::remove_all(dir);
        GameOptions o;
        o.engine.headless = true;
        o.engine.audio = false;
        o.dataDir = dir.string();
        o.logLevel = "error";
        Log::SetCapture(true);
        // A message left from the previous iteration would end the wait below before this boot had
        // got there.
        Log::ClearCaptured();
        if (!Boot::Start(o)) state.SkipWithError("boot failed");
        // Stops at the first frame that logs the message, and gives up after ten.
        for (int i = 0; i < 10 && !Log::CapturedContains("GameManager InitGame"); ++i) Scene::Current().RunFrame(1.0 / 60.0);
        if (!Log::CapturedContains("GameManager InitGame")) state.SkipWithError("InitGame not reached");
        state.PauseTiming();
        Boot::ResetForNextRun();
        Log::SetCapture(false);
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToInitGame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
