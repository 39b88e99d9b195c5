/*
 * Exposes one challenge-mode record to reflection, so scene data can fill it, and hands it to
 * readers by const reference.
 */
#pragma once
// Holder of the challenge-mode unlock setting (a scene value).
#include "core/GameEnums.h"
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"

#include <vector>

// Without scene data the record stands at mode 1, stage 0 with no rewards.
struct ChallengeModeInfo {
    int unlockClearMode = 1;
    int unlockClearStage = 0;
    std::vector<ItemType> rewardType;
    std::vector<int> rewardId;
    // The strings are the names scene data refers to, so they must stay in step with it.
    static void Reflect(RecordBuilder<ChallengeModeInfo>& r) {
        r.Field("unlockClearMode", &ChallengeModeInfo::unlockClearMode);
        r.Field("unlockClearStage", &ChallengeModeInfo::unlockClearStage);
        r.Field("rewardType", &ChallengeModeInfo::rewardType);
        r.Field("rewardId", &ChallengeModeInfo::rewardId);
    }
};

class ModeManager : public SceneSingleton<ModeManager> {
public:
    const ChallengeModeInfo& GetChallengeModeInfo() const { return challengeModeInfo; }
    ChallengeModeInfo challengeModeInfo;
    static void Reflect(TypeBuilder<ModeManager>& t) { t.Field("challengeModeInfo", &ModeManager::challengeModeInfo); }
};
