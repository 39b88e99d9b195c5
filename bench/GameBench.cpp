#include "GameBench.h"

#include "app/Boot.h"
#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "engine/resources/Resources.h"
#include "data/TableManager.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "world/Player.h"

#include <filesystem>

namespace gamebench {
namespace {

StageManager* SM() { return StageManager::instance(); }

struct Booted {
    bool ok = false;
    int heaviest = 1;
    int bodies = 0;
    bool scanned = false;

    Booted() {
        // Every fourth stage start offers a skin over the stage when its video is ready; the
        // benchmarks start stages all the time, and a player meets a stage without it.
        if (!benchboot::StartGame(std::filesystem::temp_directory_path() / "fistline-bench-stage", {"dj_mfzs"})) return;
        if (!StepUntil([] { return SM()->CurrentStage() != nullptr || SM()->isLoading; }, 300)) return;
        ok = StepUntil([] { return !SM()->isLoading && SM()->StagePlay(); }, 600);
    }
};

Booted& B() {
    static Booted b;
    return b;
}

// Counts each stage's bodies from its file, away from the stage manager: playing thirty
// stages through it would leave the game in a state no player starts stage 10 in (the offer
// of every fourth start open over the stage, counters moved on).
void Scan() {
    Booted& b = B();
    if (b.scanned || !b.ok) return;
    b.scanned = true;
    TableManager* tables = TableManager::instance();
    int count = tables->GetModeStageCount(1);
    for (int n = 1; n <= count; ++n) {
        auto prefab = Resources::Load<PrefabAsset>(
            fmt::format("Prefab/Stage/Mode_1/Group_{}/Stage_{}", tables->ModeStageGroupNo(1, n), tables->ModeStageNo(1, n)));
        if (!prefab) continue;
        GameObject* go = Prefab::Instantiate(prefab);
        if (!go) continue;
        int bodies = static_cast<int>(go->GetComponentsInChildren<Rigidbody2D>(true).size());
        Object::DestroyImmediate(go);
        if (bodies > b.bodies) {
            b.bodies = bodies;
            b.heaviest = n;
        }
    }
    Engine::Frame(); // the copies go at the end of a frame, then their assets
    Resources::UnloadUnusedAssets();
}

} // namespace

bool Boot() { return B().ok; }

bool LoadStage(int stageNo) {
    if (!Boot()) return false;
    SM()->SetCurrentModeNo(1);
    SM()->SetStageNo(stageNo);
    // Until the player sees the stage: play has begun, the player stands ready and the
    // loading screen's curtain has gone.
    return StepUntil(
        [] {
            Player* p = GameManager::instance()->GetPlayer();
            GameObject* loading = UIManager::instance()->StageLoading();
            return SM()->StagePlay() && !SM()->isLoading && p && p->init && !(loading && loading->activeInHierarchy());
        },
        900);
}

int HeaviestStage() {
    Scan();
    return B().heaviest;
}

int HeaviestStageBodies() {
    Scan();
    return B().bodies;
}

bool KeepFlying(int stageNo) {
    Player* p = GameManager::instance()->GetPlayer();
    if (p && p->MissileMove()) return true;
    if (SM()->MissileCount() <= 0 || SM()->StageResult()) LoadStage(stageNo);
    GameManager::instance()->Launcher(300.0f);
    Engine::Frame();
    p = GameManager::instance()->GetPlayer();
    return p && p->MissileMove();
}

bool FreshFlight(int stageNo) {
    if (!LoadStage(stageNo)) return false;
    GameManager::instance()->Launcher(300.0f);
    Engine::Frame();
    return FistInFlight();
}

bool FistInFlight() {
    Player* p = GameManager::instance()->GetPlayer();
    return p && p->MissileMove();
}

} // namespace gamebench
