#include "core/StageManager.h"

void StageManager::Reflect(TypeBuilder<StageManager>& t) {
    t.Field("scareMinDistance", &StageManager::scareMinDistance);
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

void StageManager::NextStage(bool isLobby) {
    (void)isLobby;
    ++currentStageNo;
    Log::Infof("StageManager NextStage mode {} stage {}", currentModeNo, currentStageNo);
}
