/*
 * Takes the game from one stage to the next. A public call settles the stage number and starts
 * SetUpRoutine, which resets the per-stage flags and plays the loading screen's covering clip.
 * When that clip ends the screen calls StageLoadingStart, and LoadingRoutine destroys the old
 * stage, builds a path from mode and stage number and instantiates the prefab found there. On the
 * first launch SetUpRoutine calls StageLoadingStart itself. The stage number has to be final
 * before LoadingRoutine reads it.
 */
#include "core/StageManager.h"

#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "data/UITextManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "engine/anim/Animation.h"
#include "engine/scene/Application.h"
#include "meta/AppLovinManager.h"
#include "services/MarloKit.h"

#include <fmt/format.h>

void StageManager::Reflect(TypeBuilder<StageManager>& t) {
    t.Field("tr_Stage", &StageManager::tr_Stage);
    t.Field("scareMinDistance", &StageManager::scareMinDistance);
    t.Field("testStage", &StageManager::testStage);
    t.Field("checkClearWaitTime", &StageManager::checkClearWaitTime);
    t.Field("getGoldAmount", &StageManager::getGoldAmount);
    t.Field("modeUnLockClearStageNo", &StageManager::modeUnLockClearStageNo);
    t.Field("modeFreeUnLockClearStageNo", &StageManager::modeFreeUnLockClearStageNo);
    t.Field("stageNoZoomInOut", &StageManager::stageNoZoomInOut);
    t.Field("showStepClearRewardPopup_A", &StageManager::showStepClearRewardPopup_A);
    t.Field("showStepClearRewardPopup_B", &StageManager::showStepClearRewardPopup_B);
    t.Field("showStepExitVisitRoomPopup_A", &StageManager::showStepExitVisitRoomPopup_A);
    t.Field("showStepExitVisitRoomPopup_B", &StageManager::showStepExitVisitRoomPopup_B);
    t.Field("playModeNo", &StageManager::playModeNo);
    t.Field("playStageNo", &StageManager::playStageNo);
    t.Field("testModeStageCount", &StageManager::testModeStageCount);
}

Stage* StageManager::CurrentStage() const { return currentStage.get(); }

int StageManager::ShowStepClearRewardPopup() const {
    return UserDataManager::instance()->RvStepTest_Case() == 2 ? showStepClearRewardPopup_B : showStepClearRewardPopup_A;
}

int StageManager::ShowStepExitVisitRoomPopup() const {
    return UserDataManager::instance()->RvStepTest_Case() == 2 ? showStepExitVisitRoomPopup_B : showStepExitVisitRoomPopup_A;
}

// In mode 3 currentModeNo stays 3, which the launch count and the skip rules test, while StagePath
// looks up its rows and folder under the drawn mode returned here.
int StageManager::TableMode() const {
    return currentModeNo == 3 ? UserDataManager::instance()->ChallengeModeNo() : currentModeNo;
}

// Checks the upper end alone: with 20 rows, 21 becomes 1 and 20 stays. Mode 0 counts against
// testModeStageCount and copies the result to testPlayStageNo, the number StagePath uses in that
// mode.
void StageManager::WrapStageNo() {
    if (currentModeNo == 0) {
        if (currentStageNo > testModeStageCount) currentStageNo = 1;
        testPlayStageNo = currentStageNo;
        return;
    }
    if (currentStageNo > TableManager::instance()->GetModeStageCount(TableMode())) currentStageNo = 1;
}

// Stage 12 of mode 1 is logged as "1_12"; mode 0 logs nothing.
void StageManager::LogStageEvent(const std::string& event) const {
    if (currentModeNo == 0) return;
    MarloKit::LogEvent(event, {{"StageNo", fmt::format("{}_{}", currentModeNo, currentStageNo)}});
}

void StageManager::SetStageNo(int stageNo) {
    currentStageNo = stageNo;
    WrapStageNo();
    LogStageEvent("StageStart");
    StartCoroutine(SetUpRoutine());
}

void StageManager::NextStage(bool isLobby) {
    isRetryGameStart = false;
    currentStageNo += 1;
    WrapStageNo();
    // A non-zero playStageNo pins the stage. It is applied after the wrap, so it is not held to
    // the stage count.
    if (playStageNo != 0) currentStageNo = playStageNo;
    StartCoroutine(SetUpRoutine());
    LogStageEvent("StageStart");
    if (isLobby) return;
    bool show = true;
    // The test sees the number already advanced: in case 2, going from stage 1 to 2 of mode 1
    // shows no ad, while arriving at stage 1 does.
    if (UserDataManager::instance()->RvTest_Case() == 2) show = currentModeNo == 1 && currentStageNo == 1;
    if (show) AppLovinManager::instance()->ShowInterAd(AdsType::InterClearNext, [](int) {});
}

void StageManager::RetryStage() {
    // The restart waits for the ad's callback but ignores its result. isRetryGameStart then stays
    // set until the stage has a result or the player moves on with NextStage or SkipStage.
    AppLovinManager::instance()->ShowInterAd(AdsType::InterReplay, [this](int) {
        if (UIPlay* play = UIManager::instance()->UiPlay()) play->OffGameResult();
        isRetryGameStart = true;
        if (playStageNo != 0) currentStageNo = playStageNo;
        StartCoroutine(SetUpRoutine());
    });
}

// finish is called, with 1, when a next stage starts loading. It is not called when the ad gives
// another result, in mode 3, or on the mode's last stage, where the play screen is told to exit
// instead.
void StageManager::SkipStage(std::function<void(int)> finish) {
    isRetryGameStart = false;
    if (currentModeNo == 0) {
        NextStage(false);
        if (finish) finish(1);
        return;
    }
    LogStageEvent("SkipStage");
    AppLovinManager::instance()->ShowRewardAd(AdsType::RvSkipStage, [this, finish](int result) {
        Log::Info("SkipStage 000000 : " + std::to_string(result));
        if (result != 1) return;
        UserDataManager* user = UserDataManager::instance();
        UIPlay* play = UIManager::instance()->UiPlay();
        if (currentModeNo == 3) {
            user->SaveChallengeModeInfo(currentStageNo, 1);
            if (play) play->OnPlayExit();
            return;
        }
        // Saved before NextStage advances currentStageNo, so the record goes to the stage being
        // skipped.
        user->SaveModeInfo(currentModeNo, currentStageNo, -1);
        if (currentStageNo < TableManager::instance()->GetModeStageCount(currentModeNo)) {
            NextStage(false);
            if (finish) finish(1);
        } else if (play) {
            play->OnPlayExit();
        }
    });
}

// The debug steps log no event, show no ad and leave isRetryGameStart as it is. Both wrap: with 20
// stages, next from 20 gives 1 and previous from 1 gives 20.
void StageManager::DebugNextStage() {
    if (currentModeNo == 0) return;
    currentStageNo += 1;
    if (currentStageNo > TableManager::instance()->GetModeStageCount(currentModeNo)) currentStageNo = 1;
    if (playStageNo != 0) currentStageNo = playStageNo;
    StartCoroutine(SetUpRoutine());
}

void StageManager::DebugPrevStage() {
    if (currentModeNo == 0) return;
    if (currentStageNo == 1) currentStageNo = TableManager::instance()->GetModeStageCount(currentModeNo);
    else currentStageNo -= 1;
    if (playStageNo != 0) currentStageNo = playStageNo;
    StartCoroutine(SetUpRoutine());
}

void StageManager::PlayLoading(const std::string& clip) {
    GameObject* loading = UIManager::instance()->StageLoading();
    if (!loading) return;
    if (!loading->activeSelf()) loading->SetActive(true);
    if (auto* anim = loading->GetComponent<Animation>()) anim->Play(clip);
}

// isLoading is still true when this routine ends; LoadingRoutine clears it on each of its exits,
// failed loads included.
Routine StageManager::SetUpRoutine() {
    stagePlay = false;
    goldDoubleValue = 5;
    stageResult = false;
    isLoading = true;
    co_await NextFrame();
    if (UIPlay* play = UIManager::instance()->UiPlay()) play->SetDrawJoystick(false);
    if (isFirstGameStart) {
        // The loading screen is already up at the first launch: no covering animation.
        isFirstGameStart = false;
        co_await WaitForSeconds(0.05f);
        StageLoadingStart();
        co_return;
    }
    PlayLoading("UI_Loading_01");
}

void StageManager::StageLoadingStart() {
    if (UITextManager* text = UIManager::instance()->GetUITextManager()) text->StageNo();
    StartCoroutine(LoadingRoutine());
}

// The reference is cleared at once, so CurrentStage() returns null even while the old object lives
// out its last frame.
void StageManager::DestroyCurrentStage() {
    if (Stage* stage = currentStage.get()) Object::Destroy(stage->gameObject());
    currentStage.reset();
}

// Also sets currentGroupNo. The stage number is a row, not a file number: if row 12 of mode 1 has
// group 2 and stage 5, the path ends in Mode_1/Group_2/Stage_5.
std::string StageManager::StagePath() {
    if (currentModeNo == 0) {
        if (GameManager::instance()->IsDebugMode()) return fmt::format("Prefab/Stage/Mode_Test/Stage_{}", testPlayStageNo);
        return {};
    }
    int mode = TableMode();
    TableManager* tables = TableManager::instance();
    currentGroupNo = tables->ModeStageGroupNo(mode, currentStageNo);
    return fmt::format("Prefab/Stage/Mode_{}/Group_{}/Stage_{}", mode, currentGroupNo, tables->ModeStageNo(mode, currentStageNo));
}

Routine StageManager::LoadingRoutine() {
    co_await WaitForSeconds(0.05f);
    UIManager::instance()->SetPlay(true);
    DestroyCurrentStage();
    co_await NextFrame(); // the old stage is gone at the end of the frame before assets go
    Resources::UnloadUnusedAssets();
    co_await WaitForSeconds(0.15f);
    co_await WaitForSeconds(0.15f);
    if (playModeNo != 0) currentModeNo = playModeNo;
    std::string path = StagePath();
    Log::Info("SetStage _path : " + path);
    std::shared_ptr<PrefabAsset> loaded = path.empty() ? nullptr : Resources::Load<PrefabAsset>(path);
    // In debug mode testStage is what gets instantiated, but the check below needs both, so the
    // table's own file must load even then.
    std::shared_ptr<PrefabAsset> source = GameManager::instance()->IsDebugMode() && testStage ? testStage : loaded;
    if (!loaded || !source) {
        Log::Error("_loadStage null !!!  _path : " + path);
        // A stage the table lists but the install lacks: without this the player would wait
        // on the closed loading screen for good. They are told the data is damaged instead.
        if (!path.empty()) Application::ReportFatalError(path + ": missing");
        isLoading = false;
        co_return;
    }
    GameObject* go = Prefab::Instantiate(source, tr_Stage.get());
    Stage* stage = go ? go->GetComponent<Stage>() : nullptr;
    if (!stage) {
        Log::Error("_loadStage null !!!  _path : " + path);
        Application::ReportFatalError(path + ": not a stage");
        // This instance was never put in currentStage, so DestroyCurrentStage would not find it
        // later.
        if (go) Object::Destroy(go);
        isLoading = false;
        co_return;
    }
    go->transform()->SetPositionAndRotation(Vector3(0, 0, 0), Quat::Identity());
    // Set before Init, so CurrentStage() already returns the new stage to whatever Init calls.
    currentStage = Ref<Stage>(stage);
    stage->Init();
    // Both counters start equal and are lowered separately, by UseMissile and LaunchMissile. Mode
    // 3 gives one launch whatever the stage file sets.
    _missileCount = _launchMissileCount = currentModeNo == 3 ? 1 : stage->MissileCount();
    co_await WaitForSeconds(0.1f);
    PlayLoading("UI_Loading_02");
    if (UIPlay* play = UIManager::instance()->UiPlay()) {
        play->SetMissileCount(_missileCount);
        play->ShowButtonSkipStage(true);
    }
    isLoading = false;
}

// Keeps the order of LoadingRoutine: the frame between destroying and unloading lets the stage go
// first, or its assets would still count as used.
Routine StageManager::UnloadRoutine() {
    co_await WaitForSeconds(0.05f);
    DestroyCurrentStage();
    co_await NextFrame();
    Resources::UnloadUnusedAssets();
    co_await WaitForSeconds(0.1f);
}

void StageManager::ExitStage() {
    // The stage lives on until UnloadRoutine destroys it after 0.05 s, so it is silenced before
    // that wait begins.
    if (Stage* stage = currentStage.get()) stage->Leave();
    StartCoroutine(UnloadRoutine());
}

// stageResult stays true until SetUpRoutine starts the next load.
void StageManager::OnStageResult() {
    stageResult = true;
    isRetryGameStart = false;
    if (UIPlay* play = UIManager::instance()->UiPlay()) play->SetDrawJoystick(false);
}

void StageManager::UseMissile() {
    _missileCount -= 1;
    if (UIPlay* play = UIManager::instance()->UiPlay()) play->SetMissiles(_missileCount);
}

// Unlike UseMissile this leaves the play screen's display alone.
void StageManager::LaunchMissile() { _launchMissileCount -= 1; }
