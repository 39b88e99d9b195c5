#pragma once
// Which stage is played, and the moves between stages: next, retry, skip, exit, the debug
// steps, and loading a stage's file behind the loading screen. A stage is addressed by a
// mode and a 1-based stage number within that mode's rows of the stage table; the clear and
// fail rules belong to the loaded Stage.
#include "core/GameEnums.h"
#include "core/SceneSingleton.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class Stage;

class StageManager : public SceneSingleton<StageManager> {
public:
    void SetStageNo(int stageNo);
    void NextStage(bool isLobby);
    void RetryStage();
    void SkipStage(std::function<void(int)> finish);
    void ExitStage();
    void DebugNextStage();
    void DebugPrevStage();
    // Called by the loading screen at the end of its covering animation.
    void StageLoadingStart();
    void OnStageResult();
    void UseMissile();
    void LaunchMissile();

    // "Prefab/Stage/Mode_{0}/Group_{1}/Stage_{2}" of the current address (empty in mode 0).
    std::string StagePath();

    // Scene values.
    Ref<Transform> tr_Stage;
    float scareMinDistance = 3.0f;
    std::shared_ptr<PrefabAsset> testStage;
    std::vector<float> checkClearWaitTime;
    std::vector<int> getGoldAmount;
    std::vector<int> modeUnLockClearStageNo;
    std::vector<int> modeFreeUnLockClearStageNo;
    int stageNoZoomInOut = 3;
    int showStepClearRewardPopup_A = 3;
    int showStepClearRewardPopup_B = 3;
    int showStepExitVisitRoomPopup_A = 5;
    int showStepExitVisitRoomPopup_B = 5;
    int playModeNo = 0;
    int playStageNo = 0;
    int testModeStageCount = 0;

    // Run-time state.
    int currentModeNo = 1;
    int currentGroupNo = 1;
    int currentStageNo = 0;
    int testPlayStageNo = 1;
    Ref<Stage> currentStage;
    bool isFirstGameStart = false;
    bool isRetryGameStart = false;
    bool stagePlay = false;
    bool stageResult = false;
    int goldDoubleValue = 5;
    int _missileCount = 0;
    int _launchMissileCount = 0;
    // True while a load is under way (set-up to the end of the loading routine).
    bool isLoading = false;

    int CurrentModeNo() const { return currentModeNo; }
    void SetCurrentModeNo(int m) { currentModeNo = m; }
    int CurrentStageNo() const { return currentStageNo; }
    void SetCurrentStageNo(int n) { currentStageNo = n; }
    int CurrentGroupNo() const { return currentGroupNo; }
    int TestPlayStageNo() const { return testPlayStageNo; }
    Stage* CurrentStage() const;
    bool IsFirstGameStart() const { return isFirstGameStart; }
    bool IsRetryGameStart() const { return isRetryGameStart; }
    void SetRetryGameStart(bool r) { isRetryGameStart = r; }
    bool StagePlay() const { return stagePlay; }
    void SetStagePlay(bool p) { stagePlay = p; }
    bool StageResult() const { return stageResult; }
    int GoldDoubleValue() const { return goldDoubleValue; }
    void SetGoldDoubleValue(int v) { goldDoubleValue = v; }
    int MissileCount() const { return _missileCount; }
    int LaunchMissileCount() const { return _launchMissileCount; }
    float ScareMinDistance() const { return scareMinDistance; }
    const std::vector<float>& CheckClearWaitTime() const { return checkClearWaitTime; }
    const std::vector<int>& GetGoldAmount() const { return getGoldAmount; }
    int StageNoZoomInOut() const { return stageNoZoomInOut; }
    int ShowStepClearRewardPopup() const;
    int ShowStepExitVisitRoomPopup() const;

    static void Reflect(TypeBuilder<StageManager>& t);

private:
    void WrapStageNo();
    // The table mode whose rows the current mode plays (the challenge draw in mode 3).
    int TableMode() const;
    void LogStageEvent(const std::string& event) const;
    Routine SetUpRoutine();
    Routine LoadingRoutine();
    Routine UnloadRoutine();
    void DestroyCurrentStage();
    void PlayLoading(const std::string& clip);
};
