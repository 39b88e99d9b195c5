#include "GameBench.h"

#include "app/Boot.h"
#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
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
        if (!benchboot::StartGame(std::filesystem::temp_directory_path() / "fistline-bench-stage")) return;
        if (!StepUntil([] { return SM()->CurrentStage() != nullptr || SM()->isLoading; }, 300)) return;
        ok = StepUntil([] { return !SM()->isLoading && SM()->StagePlay(); }, 600);
    }
};

Booted& B() {
    static Booted b;
    return b;
}

void Scan() {
    Booted& b = B();
    if (b.scanned || !b.ok) return;
    b.scanned = true;
    int count = TableManager::instance()->GetModeStageCount(1);
    for (int n = 1; n <= count; ++n) {
        if (!LoadStage(n)) continue;
        int bodies = static_cast<int>(SM()->CurrentStage()->gameObject()->GetComponentsInChildren<Rigidbody2D>().size());
        if (bodies > b.bodies) {
            b.bodies = bodies;
            b.heaviest = n;
        }
    }
}

} // namespace

bool Boot() { return B().ok; }

bool LoadStage(int stageNo) {
    if (!Boot()) return false;
    SM()->SetCurrentModeNo(1);
    SM()->SetStageNo(stageNo);
    return StepUntil(
        [] {
            Player* p = GameManager::instance()->GetPlayer();
            return SM()->StagePlay() && !SM()->isLoading && p && p->init;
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
