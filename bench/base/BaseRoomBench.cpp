// One frame of the home base fully furnished (every main and sub object, every punch on its
// stand), with every character and every visitor walking: the walkers' steps and their turn to
// the camera, the eased camera, the buy screen, the sorting of the room's figures among the
// furniture and the drawing; with and without rasterising the 1080 x 1920 frame in software.
//
// The game boots over a prepared save (everything owned, every visitor invited), so this runs in
// a process of its own.
#include "bench/BenchBoot.h"
#include "core/UIManager.h"
#include "data/SaveSlot.h"
#include "data/UILobby.h"
#include "data/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/store/SettingsStore.h"
#include "meta/BaseCharacter.h"
#include "meta/BaseRoom.h"
#include "meta/BaseRoomManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;

using benchboot::StepUntil;

// The game booted once into the room: a returning player who owns everything.
struct Booted {
    bool ok = false;

    Booted() {
        if (!benchboot::StartGame(fs::temp_directory_path() / "fistline-bench-base")) return;
        // The save is read on the first frame, from here.
        SettingsStore& s = SettingsStore::Main();
        s.SetInt("ModeInfoData", 1);
        s.SetString("ModeInfo_1", "1:3&2:3&3:3&");
        s.SetInt("unLockBase", 1);
        const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        UserBaseItemData base;
        base.mainObjectList = {1, 2, 3, 4, 5, 6};
        base.subObjectList = {1, 2, 3, 4, 5, 6};
        base.visitorList = {1, 2, 3, 4, 5};
        s.SetString("GameBaseItemData", SaveSlot::Encode(base));
        UserItemData items;
        items.chList = all;
        items.punchList = all;
        s.SetString("GameItemData", SaveSlot::Encode(items));
        if (!StepUntil([] { return UIManager::IsInstance() && UIManager::instance()->UiLobby() &&
                                   UIManager::instance()->UiLobby()->gameObject()->activeSelf(); },
                       300))
            return;
        BaseRoomManager::instance()->Enter(0);
        StepUntil([] { return false; }, 60); // the loading curtain goes
        BaseRoom* room = BaseRoomManager::instance()->BaseRoomObject();
        ok = room && room->gameObject()->activeInHierarchy();
    }
};

Booted& B() {
    static Booted b;
    return b;
}

std::vector<BaseCharacter*> Walkers() {
    std::vector<BaseCharacter*> out;
    BaseRoom* room = BaseRoomManager::instance()->BaseRoomObject();
    for (const auto* list : {&room->Characters(), &room->Visitors()})
        for (const auto& [id, go] : *list)
            if (BaseCharacter* w = go ? go->GetComponent<BaseCharacter>() : nullptr) out.push_back(w);
    return out;
}

void RunFrames(benchmark::State& state, bool rasterise) {
    if (!B().ok) {
        state.SkipWithError("the game did not boot into the home base");
        return;
    }
    const std::vector<BaseCharacter*> walkers = Walkers();
    double worst = 0, walking = 0, frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Nobody stands: whoever has arrived sets off again.
        for (BaseCharacter* w : walkers)
            if (w->CurState() != BaseCharacterState::Walk) w->SetState(BaseCharacterState::Walk, BaseCharacterState::Walk, 0);
        Engine::Frame();
        if (rasterise) {
            RenderSystem::Instance().Submit();
            RenderSystem::Instance().Present();
        }
        state.PauseTiming();
        worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        for (BaseCharacter* w : walkers) walking += w->CurState() == BaseCharacterState::Walk ? 1 : 0;
        frames += 1;
        state.ResumeTiming();
    }
    state.counters["walkers"] = static_cast<double>(walkers.size());
    // Walkers still on their way at the end of a frame (the rest arrived during it).
    state.counters["walkingShare"] = frames > 0 && !walkers.empty() ? walking / frames / static_cast<double>(walkers.size()) : 0;
    state.counters["renderers"] = static_cast<double>(RenderSystem::Instance().stats().renderersDrawn);
    // The slowest frame of the run, in microseconds (the budget at 60 frames a second is 16,667).
    state.counters["worstFrameUs"] = worst;
}

void BM_FurnishedBaseFrameSimulationOnly(benchmark::State& state) { RunFrames(state, false); }
void BM_FurnishedBaseFrameWithRendering(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_FurnishedBaseFrameSimulationOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_FurnishedBaseFrameWithRendering)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
