// One frame of the lobby while the stage list of a 40-stage mode (four groups of ten and the
// "coming soon" cell) is flung up and down: the scroll list's inertia, the layout of what moved,
// the walk over the cells and the drawing; with and without the list's culling of cells out of
// view, and with and without rasterising the 1080 x 1920 frame in software.
//
// The game boots over a prepared stage table (the design tables are read once, at start-up),
// so this runs in a process of its own and its figure does not change as stages are added to
// the shipped table.
#include "bench/BenchBoot.h"
#include "core/UIManager.h"
#include "data/Item_Group.h"
#include "data/SaveSlot.h"
#include "data/UILobby.h"
#include "data/UIStageGroupPopup.h"
#include "data/UIStageMode.h"
#include "data/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiCulling.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

using benchboot::StepUntil;

// The game booted once, into the lobby: the shipped tables with mode 1 replaced by 40 stages
// in four groups, and a save with 25 of them cleared (so cells of both looks show).
struct Booted {
    bool ok = false;

    Booted() {
        const fs::path dir = fs::temp_directory_path() / "fistline-bench-lobby";
        fs::remove_all(dir); // the copied tables too
        if (!benchboot::StartGame(dir / "data")) return;
        // The tables are read on the first frame, from here.
        fs::create_directories(dir / "Table");
        for (const auto& f : fs::directory_iterator(fs::path(Application::dataPath) / "Table"))
            fs::copy_file(f.path(), dir / "Table" / f.path().filename());
        std::string table = "Mode,Group,Index,TypeA,TypeB,Bg\n";
        for (int i = 1; i <= 40; ++i) table += fmt::format("1,{0},{1},{1},{1},Group_0{2}\n", (i - 1) / 10 + 1, i, (i - 1) / 10 % 2 + 1);
        std::ofstream(dir / "Table" / "Table_Stage.csv", std::ios::trunc) << table;
        Application::dataPath = dir.string();
        std::string progress;
        for (int n = 1; n <= 25; ++n) progress += fmt::format("{}:{}&", n, n % 3 + 1);
        SettingsStore::Main().SetInt("ModeInfoData", 1);
        SettingsStore::Main().SetString("ModeInfo_1", progress);
        // Every visitor already met: with one still to come, a returning player's first lobby
        // opens the home base with the visitor at its door instead.
        UserBaseItemData base;
        base.visitorList = {1, 2, 3, 4, 5};
        SettingsStore::Main().SetString("GameBaseItemData", SaveSlot::Encode(base));
        ok = StepUntil([] { return UIManager::IsInstance() && UIManager::instance()->UiLobby() &&
                                   UIManager::instance()->UiLobby()->gameObject()->activeSelf(); },
                       300);
    }
};

Booted& B() {
    static Booted b;
    return b;
}

// Mode 1's stage list, opened from the mode list as a tap does; null when it did not open.
ScrollRect* OpenStageList() {
    UILobby* lobby = UIManager::instance()->UiLobby();
    if (!lobby || !lobby->UiStageMode() || !lobby->UiStageGroupPopup()) return nullptr;
    if (!lobby->UiStageGroupPopup()->gameObject()->activeSelf()) lobby->UiStageMode()->ModeStage_OnClick(1);
    StepUntil([] { return false; }, 30); // labels settle, the loading curtain is gone
    return lobby->UiStageGroupPopup()->scrollRect.get();
}

// A fling every time the list has nearly come to rest, alternately down and up the list.
void KeepScrolling(ScrollRect* list, bool& down) {
    if (std::fabs(list->velocity().y) > 400.0f) return;
    down = !down;
    list->SetVelocity(Vector2(0, down ? 4000.0f : -4000.0f));
}

// state.range(0): 1 with the list's culling of cells out of view, 0 without.
void RunFrames(benchmark::State& state, bool rasterise) {
    if (!B().ok) {
        state.SkipWithError("the game did not boot into the lobby");
        return;
    }
    ScrollRect* list = OpenStageList();
    if (!list) {
        state.SkipWithError("the stage list did not open");
        return;
    }
    list->cullContent = state.range(0) != 0;
    UIStageGroupPopup* popup = UIManager::instance()->UiLobby()->UiStageGroupPopup();
    int cells = 0;
    for (const auto& g : popup->ItemGroups()) cells += static_cast<int>(g->ItemStages().size());
    const int graphics = static_cast<int>(popup->gameObject()->GetComponentsInChildren<Graphic>().size());
    bool down = false;
    double culled = 0, frames = 0;
    double worst = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        KeepScrolling(list, down);
        Engine::Frame();
        if (rasterise) {
            RenderSystem::Instance().Submit();
            RenderSystem::Instance().Present();
        }
        state.PauseTiming();
        worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        for (Transform* cell : list->content->children())
            culled += UiCulling::OutsideCullView(*static_cast<RectTransform*>(cell)) ? 1 : 0;
        frames += 1;
        state.ResumeTiming();
    }
    // Cells of the list (groups and the last one) left out of an average frame.
    state.counters["culledCells"] = frames > 0 ? culled / frames : 0;
    // The slowest frame of the run, in microseconds (the budget at 60 frames a second is 16,667).
    state.counters["worstFrameUs"] = worst;
    state.counters["groups"] = static_cast<double>(popup->ItemGroups().size());
    state.counters["cells"] = cells;
    state.counters["graphics"] = graphics;
}

void BM_LobbyStageListScrollFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_LobbyStageListScrollFrameWithRendering(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_LobbyStageListScrollFrame)->ArgName("cull")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_LobbyStageListScrollFrameWithRendering)->ArgName("cull")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
