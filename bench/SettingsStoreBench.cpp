#include "engine/store/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// One store on a temp file per benchmark, with a few dozen keys like a real save.
class StoreFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        std::string tmpl = (fs::temp_directory_path() / "settings-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return;
        dir = tmpl;
        store.Open((dir / "settings.db").string());
        for (int i = 0; i < 40; ++i) store.SetInt("ModeGroupClear_1_" + std::to_string(i), 1);
        store.SetString("GameData", std::string(300, 'x'));
    }
    void TearDown(const benchmark::State&) override {
        store.Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path dir;
    SettingsStore store;
};
} // namespace

BENCHMARK_F(StoreFixture, SetInt)(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) store.SetInt("DrillCount", ++i);
}

BENCHMARK_F(StoreFixture, SetString300)(benchmark::State& state) {
    std::string slot(300, 'a');
    for (auto _ : state) {
        slot[state.iterations() % slot.size()]++;
        store.SetString("GameData", slot);
    }
}

BENCHMARK_F(StoreFixture, GetString)(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("GameData"));
}

namespace {
// What a stage clear writes (the progress slot, the mode's stars, the gold) and then what the
// game does to make it stick: `checkpoint` is the full save with its two syncs (now done when
// the game is paused or quits), otherwise the commit the frame does now. Each write is in the
// journal, safe from a kill, either way. Counters in microseconds of wall time: the median,
// the 99th percentile and the slowest write; over200us counts the writes that took longer than
// 0.2 ms (the journal's checkpoint at its size comes once every few hundred clears).
void ProgressWrite(benchmark::State& state, SettingsStore& store, bool checkpoint) {
    std::string slot(300, 'a');
    std::vector<double> took;
    took.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        slot[static_cast<size_t>(++i) % slot.size()]++;
        store.SetString("GameData", slot);
        store.SetString("ModeInfo_1", "1:3&2:3&3:" + std::to_string(i % 4) + "&");
        store.SetInt("Gold", i);
        if (checkpoint) store.Save();
        else store.Commit();
        store.Update(); // the frame's own call: a journal grown past its size is copied here
        took.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (took.empty()) return;
    std::sort(took.begin(), took.end());
    state.counters["medianUs"] = took[took.size() / 2];
    state.counters["p99Us"] = took[took.size() * 99 / 100];
    state.counters["worstUs"] = took.back();
    state.counters["over200us"] = static_cast<double>(took.end() - std::upper_bound(took.begin(), took.end(), 200.0));
}
} // namespace

BENCHMARK_F(StoreFixture, ProgressWriteOnTheFrame)(benchmark::State& state) { ProgressWrite(state, store, false); }
BENCHMARK_F(StoreFixture, ProgressWriteWithCheckpoint)(benchmark::State& state) { ProgressWrite(state, store, true); }
