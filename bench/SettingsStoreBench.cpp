#include "engine/store/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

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
