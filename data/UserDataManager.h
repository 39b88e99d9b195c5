#pragma once
// Everything the game remembers between runs.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"

class UserDataManager : public SceneSingleton<UserDataManager> {
public:
    int GetModeLastClearStageNo(int mode) const { (void)mode; return 0; }
    int PlayStage() const { return 0; }
    bool IsRemainVisitor() const { return false; }
    int sound = 1;
    int vibration = 1;
    static void Reflect(TypeBuilder<UserDataManager>&) {}
};
