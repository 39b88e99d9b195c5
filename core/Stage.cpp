/*
 * Carries one stage from set-up to its result. Init starts Opening, which puts in the equipped
 * character, collects enemies and persons, and then opens play or runs the camera zoom. The
 * outcome is settled by ClearRoutine or FailRoutine, started from the enemy, person and missile
 * checks or by StageFail. These coroutines overlap, so they share flags: isCheckResult stops new
 * missile checks, isClear holds back the missile check's fail, and isResult lets a single outcome
 * through. After a wait they test the flags again, because the stage may have been left or
 * replaced meanwhile.
 */
#include "core/Stage.h"

#include "core/CameraZoomInOut.h"
#include "core/GameManager.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "engine/destructible/DestructibleSprite.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "meta/AppLovinManager.h"
#include "meta/LocalizeUIText.h"
#include "services/MarloKit.h"
#include "world/EffectManager.h"
#include "world/Enemy.h"
#include "world/MissileMovement.h"
#include "world/Person.h"
#include "world/Player.h"
#include "world/Weapon.h"

#include <fmt/format.h>

void Stage::Reflect(TypeBuilder<Stage>& t) {
    t.Field("player", &Stage::player);
    t.Field("groundBgName", &Stage::groundBgName);
    t.Field("isDrillStage", &Stage::isDrillStage);
    t.Field("missileCount", &Stage::missileCount);
}

namespace {
// Mode 2, stage 15 gives "2_15".
std::string StageNoValue() {
    StageManager* sm = StageManager::instance();
    return fmt::format("{}_{}", sm->CurrentModeNo(), sm->CurrentStageNo());
}

// Mode 0 sends no stage events.
void LogStageEvent(const char* event) {
    if (StageManager::instance()->CurrentModeNo() == 0) return;
    MarloKit::LogEvent(event, {{"StageNo", StageNoValue()}});
}
} // namespace

void Stage::Awake() {
    isResult = false;
    isClear = false;
}

Player* Stage::GetPlayer() const { return player.get(); }

// A missing player counts as no flight, so a loop waiting on this also ends when the player is
// gone.
bool Stage::PunchInFlight() const {
    Player* p = player.get();
    return p && p->MissileMove() != nullptr;
}

void Stage::Init() {
    LoadGroundPicture();
    weapons.clear();
    // The true argument takes in inactive weapons too; SetWeapon needs them in the list to switch
    // them back on.
    for (Weapon* w : gameObject()->GetComponentsInChildren<Weapon>(true)) weapons.emplace_back(w);
    isCheckVelocity = true;
    if (EffectManager* fx = EffectManager::instance()) fx->ReleaseAllEffect();
    // Both references are cleared first, so a stage without a zoom camera of its own leaves them
    // empty and Opening skips them.
    effectCameraZoomInOut.reset();
    waterCamera.reset();
    if (CameraZoomInOut* zoom = gameObject()->GetComponentInChildren<CameraZoomInOut>()) {
        effectCameraZoomInOut = Ref<CameraZoomInOut>(zoom);
        waterCamera = Ref<Camera>(zoom->GetComponent<Camera>());
    }
    StartCoroutine(Opening());
}

void Stage::LoadGroundPicture() {
    if (groundBgName.empty()) return;
    // A bare name such as "Meadow" becomes "Image/Ground/Meadow"; a name with a slash is taken as
    // the full resource path.
    const std::string path = groundBgName.find('/') == std::string::npos ? "Image/Ground/" + groundBgName : groundBgName;
    std::shared_ptr<Sprite> picture = Resources::Load<Sprite>(path);
    if (!picture) return; // the stage keeps its own ground
    for (DestructibleSprite* ground : gameObject()->GetComponentsInChildren<DestructibleSprite>(true)) {
        GameObject* go = ground->gameObject();
        // Both the object's name and its tag must say Ground, so other destructible sprites keep
        // their picture.
        if (go->name.find("Ground") == std::string::npos || !go->CompareTag("Ground")) continue;
        Log::Info("_loadBg name : " + picture->name);
        ground->ReplaceSprite(picture);
    }
}

Routine Stage::Opening() {
    UIManager::instance()->ShowGold(false);
    co_await WaitForSeconds(0.01f);
    SetStagePlayer();
    // This wait is longer than the 0.01 s one inside SetStagePlayerRoutine, which gives the new
    // character time to get its punch before the opening goes on.
    co_await WaitForSeconds(0.02f);
    // The search goes by tag through the scene, not through this stage's children.
    enemys.clear();
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy"))
        if (Enemy* e = go->GetComponent<Enemy>()) enemys.emplace_back(e);
    personList.clear();
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Person"))
        if (Person* p = go->GetComponent<Person>()) personList.emplace_back(p);

    StageManager* sm = StageManager::instance();
    GameManager* gm = GameManager::instance();
    CameraZoomInOut* mainZoom = gm->GetCameraZoomInOut();
    // With a zoom limit of 3, stages 1 to 3 get the camera zoom and stage 4 starts at once; mode 3
    // skips the zoom at any stage number. Only the direct branch calls SetStagePlay, SetHp and
    // SetDrawJoystick here.
    if (sm->CurrentStageNo() > sm->StageNoZoomInOut() || sm->CurrentModeNo() == 3 || !mainZoom) {
        co_await WaitForSeconds(0.1f);
        sm->SetStagePlay(true);
        SetHp();
        if (UIPlay* play = UIManager::instance()->UiPlay()) play->SetDrawJoystick(true);
        co_await WaitForSeconds(0.5f);
    } else {
        Vector3 at = player ? player->transform()->position() : Vector3(0);
        if (CameraZoomInOut* z = effectCameraZoomInOut.get()) {
            z->SetEnabled(true);
            z->Init(at, waterCamera.get());
        }
        mainZoom->SetEnabled(true);
        mainZoom->Init(at, nullptr);
        co_await WaitForSeconds(0.5f);
        if (CameraZoomInOut* z = effectCameraZoomInOut.get()) z->ZoomOut();
        mainZoom->ZoomOut();
        co_await WaitForSeconds(1.0f);
    }
    // Both zoom components end up disabled whichever branch ran.
    if (mainZoom) mainZoom->SetEnabled(false);
    if (CameraZoomInOut* z = effectCameraZoomInOut.get()) z->SetEnabled(false);
    for (LocalizeUIText* label : gameObject()->GetComponentsInChildren<LocalizeUIText>()) label->ActiveOn();
}

void Stage::SetStagePlayer() { StartCoroutine(SetStagePlayerRoutine()); }

// Replaces the stage's character with the equipped one at the same place and rotation. Whatever
// must outlive the old character is read before it is destroyed.
Routine Stage::SetStagePlayerRoutine() {
    // Used when the character table has no row for the equipped id.
    std::string name = "Player_01";
    if (const TableChInfo* info = TableManager::instance()->GetChInfo(UserDataManager::instance()->EquipChId())) name = info->name;
    auto prefab = Resources::Load<PrefabAsset>("Prefab/Character/" + name);
    Player* old = player.get();
    Vector3 pos = old ? old->transform()->position() : Vector3(0);
    Quaternion rot = old ? old->transform()->rotation() : Quat::Identity();
    // A character changed while its fist flies (an item obtained in play): the flight and an
    // armed drill go over to the new one rather than being lost with the old.
    Ref<MissileMovement> flight(old ? old->ReleaseFlight() : nullptr);
    Quaternion arm = old && old->rotateArm ? old->rotateArm->transform()->rotation() : Quat::Identity();
    const bool drillArmed = old && old->IsDrillPunch();
    if (old) Object::DestroyImmediate(old->gameObject());
    player.reset();
    GameObject* go = prefab ? Prefab::Instantiate(prefab, pos, rot, transform()) : nullptr;
    if (!go) {
        Log::Error("SetStagePlayer: the character 'Prefab/Character/" + name + "' could not be created");
        // The released flight has no owner now that the old character is gone, so it is removed
        // here.
        if (MissileMovement* m = flight.get()) Object::Destroy(m->gameObject());
        co_return;
    }
    player = Ref<Player>(go->GetComponent<Player>());
    GameManager::instance()->SetPlayer(player.get());
    if (Player* p = player.get()) p->TakeOverFlight(flight.get(), arm);
    co_await WaitForSeconds(0.01f);
    // The player is fetched again after the wait, since the character may have been replaced or
    // destroyed in the meantime.
    if (Player* p = GameManager::instance()->GetPlayer()) {
        p->SetPunch();
        if (drillArmed) p->SetDrill();
    }
}

void Stage::SetHp() {
    for (auto& e : enemys)
        if (Enemy* enemy = e.get()) enemy->SetHp();
}

// Modes 0 and 4 are not decided by defeated enemies. An enemy whose object is gone counts as
// beaten, so one living enemy blocks the clear, while an empty list passes.
void Stage::CheckClear() {
    int mode = StageManager::instance()->CurrentModeNo();
    if (mode == 0 || mode == 4 || isResult) return;
    Log::Info("CheckClear Enemys count : " + std::to_string(enemys.size()));
    isClear = true;
    for (auto& ref : enemys) {
        Enemy* e = ref.get();
        if (e && !e->isDie) {
            Log::Info("CheckClear Enemys isDie false !!!");
            isClear = false;
            break;
        }
    }
    Log::Info(std::string("CheckClear : ") + (isClear ? "True" : "False"));
    if (isClear) StartCoroutine(ClearRoutine());
}

// Follows the same pattern for persons: a vanished one does not block the clear, and there is no
// mode test.
void Stage::CheckClearPersonRescue() {
    if (isResult) return;
    Log::Info("CheckClear Person count : " + std::to_string(personList.size()));
    isClear = true;
    for (auto& ref : personList) {
        Person* p = ref.get();
        if (p && !p->isRescue) {
            Log::Info("CheckClear Person isRescue false !!!");
            isClear = false;
            break;
        }
    }
    Log::Info(std::string("CheckClear Person : ") + (isClear ? "True" : "False"));
    if (isClear) StartCoroutine(ClearRoutine());
}

// Several of these may be running when checks succeed in quick succession; the isResult test after
// the waits lets only the first one report.
Routine Stage::ClearRoutine() {
    isCheckResult = true;
    // The flying fist is called back, and the result waits until it is no longer in flight.
    if (Player* p = player.get())
        if (MissileMovement* m = p->MissileMove()) m->StartReturn(WeaponType::None);
    while (PunchInFlight()) co_await NextFrame();
    StageManager* sm = StageManager::instance();
    int mode = sm->CurrentModeNo();
    if (mode == 0) co_await NextFrame();
    else {
        const auto& waits = sm->CheckClearWaitTime();
        // Waits are listed from mode 1, so mode 2 reads element 1; a mode past the end of the list
        // waits one second.
        float wait = mode - 1 < static_cast<int>(waits.size()) ? waits[static_cast<size_t>(mode - 1)] : 1.0f;
        co_await WaitForSeconds(wait);
    }
    // Another stage's set-up began during the wait (picked again at once): this stage is on
    // its way out, and its clear must not become the next stage's result.
    if (isResult || sm->isLoading) co_return;
    // No wait lies between the test above and this line, so two clear routines cannot both get
    // through.
    isResult = true;
    // Mode 0 saves no progress, and mode 3 is stored as a challenge without the missile count.
    if (mode != 0) {
        LogStageEvent("StageClear");
        if (mode == 3) UserDataManager::instance()->SaveChallengeModeInfo(sm->CurrentStageNo(), 1);
        else UserDataManager::instance()->SaveModeInfo(mode, sm->CurrentStageNo(), sm->MissileCount());
    }
    if (Player* p = player.get()) p->SetFacial(FacialType::Smile);
    sm->OnStageResult();
    if (Player* p = player.get()) p->AniClear();
    for (auto& ref : personList)
        if (Person* p = ref.get()) p->AniClear();
    // In these modes a clear does not require beaten enemies, so the ones still standing react to
    // it.
    if (mode == 0 || mode == 4)
        for (auto& ref : enemys)
            if (Enemy* e = ref.get(); e && !e->isDie) e->AniAngry();
    co_await WaitForSeconds(0.5f);
    if (isLeft) co_return; // the clear is saved; the player is no longer here to see it
    // In case 2 the result screen opens from the ad's callback, after 2.5 s of waiting in total;
    // otherwise it opens after 0.5 s. The callback captures nothing and looks the managers up
    // afresh.
    if (UserDataManager::instance()->RvTest_Case() == 2) {
        co_await WaitForSeconds(2.0f);
        if (isLeft) co_return;
        AppLovinManager::instance()->ShowInterAd(AdsType::InterStageEnd, [](int) {
            if (UIPlay* play = UIManager::instance()->UiPlay()) play->StageResult(true, StageManager::instance()->MissileCount());
        });
    } else if (UIPlay* play = UIManager::instance()->UiPlay()) {
        play->StageResult(true, sm->MissileCount());
    }
}

void Stage::CheckMissile() {
    if (isResult) return;
    StartCoroutine(CheckMissileRoutine());
}

// Caps the wait for moving bodies: RestScan polling starts soon after this timer and stops once
// the flag is set.
Routine Stage::MaxFailTimer() {
    co_await WaitForSeconds(4.0f);
    Log::Info("CheckFailMaxTime !!");
    isMaxFailTime = true;
}

// Leaves isCheckVelocity true only if no tested body moves faster than 0.1; the first faster one
// ends the scan.
void Stage::RestScan() {
    isCheckVelocity = true;
    for (Rigidbody2D* body : gameObject()->GetComponentsInChildren<Rigidbody2D>()) {
        if (isMaxFailTime) return;
        if (!body->simulated()) continue;
        // A body hinged to another one is ignored, so a part that keeps swinging cannot hold up
        // the result.
        if (HingeJoint2D* hinge = body->GetComponent<HingeJoint2D>(); hinge && hinge->connectedBody()) continue;
        if (glm::length(body->velocity()) > 0.1f) {
            isCheckVelocity = false;
            return;
        }
    }
}

// Decides the fail after the last launch. Each launch is given 3 s to take effect, and with
// launches left the check ends there. After the last one the bodies get up to about 4 s to settle,
// so a fail comes roughly 7 s after CheckMissile at the latest.
Routine Stage::CheckMissileRoutine() {
    if (isCheckResult) co_return;
    co_await WaitForSeconds(3.0f);
    StageManager* sm = StageManager::instance();
    sm->LaunchMissile();
    if (sm->LaunchMissileCount() > 0) co_return;
    isCheckResult = true;
    StartCoroutine(MaxFailTimer());
    co_await WaitForSeconds(0.05f);
    for (;;) {
        RestScan();
        if (isCheckVelocity || isResult || isMaxFailTime) break;
        co_await WaitForSeconds(0.05f);
    }
    // isClear is tested as well because ClearRoutine sets isResult only after its waits; a clear
    // still on its way must not turn into a fail.
    if (!isClear && !isResult) StageFail(false);
}

void Stage::StageFail(bool isDie) { StartCoroutine(FailRoutine(isDie)); }

void Stage::Leave() {
    // A clear or fail still on its way (the wait after the last kill) would otherwise show its
    // result on the play screen the player has just closed.
    isLeft = true;
    // isResult stops pending routines at their next test, and isCheckResult keeps a new missile
    // check from starting.
    isResult = true;
    isCheckResult = true;
}

Routine Stage::FailRoutine(bool isDie) {
    isCheckResult = true;
    // As for the clear: a stage being replaced by the next one reports nothing.
    if (isResult || StageManager::instance()->isLoading) co_return;
    // Claimed before the wait for the fist, unlike in ClearRoutine, so a clear that comes up
    // during that wait is dropped.
    isResult = true;
    while (PunchInFlight()) co_await NextFrame();
    // The next stage may have begun loading, or the player may have left, while the fist was in
    // flight.
    if (StageManager::instance()->isLoading || isLeft) co_return;
    for (auto& ref : enemys)
        if (Enemy* e = ref.get(); e && !e->isDie) e->SetFacial(FacialType::Smile);
    LogStageEvent("StageFail");
    if (Player* p = player.get()) p->SetFacial(FacialType::Angry);
    StageManager::instance()->OnStageResult();
    if (UserDataManager::instance()->RvTest_Case() == 2) {
        AppLovinManager::instance()->ShowInterAd(AdsType::InterStageEnd, [](int) {
            if (UIPlay* play = UIManager::instance()->UiPlay()) play->StageResult(false, 0);
        });
    } else if (UIPlay* play = UIManager::instance()->UiPlay()) {
        play->StageResult(false, 0);
    }
    // With isDie set the fail animation is skipped; the angry face above is shown either way.
    if (!isDie)
        if (Player* p = player.get()) p->AniFail();
}

// Switches hidden Hand weapons back on while the stage has launches left and no result; weapons of
// other types stay as they are.
void Stage::SetWeapon() {
    if (isResult || StageManager::instance()->LaunchMissileCount() == 0 || weapons.empty()) return;
    for (auto& ref : weapons) {
        Weapon* w = ref.get();
        if (w && w->weaponType == WeaponType::Hand && !w->gameObject()->activeSelf()) w->gameObject()->SetActive(true);
    }
}
