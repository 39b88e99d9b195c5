/*
 * Runs start-up as a chain of callbacks. Once the tables are loaded, LoadManager queues the
 * managers' steps and runs them in order, and the last one to report starts the game. loadCount
 * holds how many have yet to report, so each step must call back exactly once.
 */
#include "core/LoadingManager.h"

#include "core/GameManager.h"
#include "core/ResourceManager.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "meta/BaseRoomManager.h"
#include "world/EffectManager.h"

namespace {
// Builds a step that looks its manager up only when it runs, not when it is queued.
template <typename M>
std::function<void(std::function<void()>)> StepOf(const char* name) {
    return [name](std::function<void()> done) {
        Log::Info(std::string("LoadingManager Load ") + name);
        if (M* m = M::instance()) m->Load(std::move(done));
    };
}
} // namespace

void LoadingManager::Start() {
    Log::Info("LoadingManager LoadGameTable");
    if (TableManager* tables = TableManager::instance()) tables->LoadGameTable([this] { LoadManager(); });
}

void LoadingManager::LoadManager() {
    Log::Info("LoadingManager LoadManager");
    loadList.push_back(StepOf<UserDataManager>("UserDataManager"));
    loadList.push_back(StepOf<GameManager>("GameManager"));
    loadList.push_back(StepOf<UIManager>("UIManager"));
    loadList.push_back(StepOf<StageManager>("StageManager"));
    loadList.push_back(StepOf<EffectManager>("EffectManager"));
    loadList.push_back(StepOf<ResourceManager>("ResourceManager"));
    loadList.push_back(StepOf<BaseRoomManager>("BaseRoomManager"));
    // Set before the first step: every step calls back before it returns.
    loadCount = static_cast<int>(loadList.size());
    // The loop runs over a copy, so a change to loadList during a step cannot upset it.
    auto steps = loadList;
    for (auto& step : steps) step([this] { LoadComplete(); });
}

void LoadingManager::LoadComplete() {
    int before = loadCount--;
    // With seven steps the count starts at 7, and only the call that finds 1 goes on.
    if (before != 1) return;
    Log::Info("LoadingManager LoadComplete");
    GameManager::OnStringTableParse();
    if (GameManager* gm = GameManager::instance()) gm->InitGame();
}
