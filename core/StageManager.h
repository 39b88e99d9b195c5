#pragma once
// Which stage is played, and the moves between stages.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"

#include <vector>

class StageManager : public SceneSingleton<StageManager> {
public:
    void NextStage(bool isLobby);

    // Scene values.
    float scareMinDistance = 3.0f;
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
    bool isFirstGameStart = false;
    bool isRetryGameStart = false;
    bool stagePlay = false;
    bool stageResult = false;
    int goldDoubleValue = 5;

    int CurrentModeNo() const { return currentModeNo; }
    int CurrentStageNo() const { return currentStageNo; }
    int CurrentGroupNo() const { return currentGroupNo; }

    static void Reflect(TypeBuilder<StageManager>& t);
};
