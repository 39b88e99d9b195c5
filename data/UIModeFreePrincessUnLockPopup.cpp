#include "data/UIModeFreePrincessUnLockPopup.h"

#include "core/StageManager.h"
#include "data/ModeUnlockFlow.h"
#include "engine/scene/GameObject.h"

void UIModeFreePrincessUnLockPopup::Reflect(TypeBuilder<UIModeFreePrincessUnLockPopup>& t) {
    t.Method("PlayFreeUnLockMode_OnClick", &UIModeFreePrincessUnLockPopup::PlayFreeUnLockMode_OnClick);
    t.Method("Close_OnClick", &UIModeFreePrincessUnLockPopup::Close_OnClick);
}

int UIModeFreePrincessUnLockPopup::Mode() const { return 4; }

void UIModeFreePrincessUnLockPopup::PlayFreeUnLockMode_OnClick() { ModeUnlockFlow::GoPlay(Mode()); }

void UIModeFreePrincessUnLockPopup::Close_OnClick() { ModeUnlockFlow::Close(gameObject()); }
