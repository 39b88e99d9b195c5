/*
 * Forwards both buttons of the free-unlock popup to ModeUnlockFlow.
 */
#include "data/UIModeFreeUnLockPopup.h"

#include "core/StageManager.h"
#include "data/ModeUnlockFlow.h"
#include "engine/scene/GameObject.h"

void UIModeFreeUnLockPopup::Reflect(TypeBuilder<UIModeFreeUnLockPopup>& t) {
    t.Method("PlayFreeUnLockMode_OnClick", &UIModeFreeUnLockPopup::PlayFreeUnLockMode_OnClick);
    t.Method("Close_OnClick", &UIModeFreeUnLockPopup::Close_OnClick);
}

int UIModeFreeUnLockPopup::Mode() const { return ModeUnlockFlow::NextMode(StageManager::instance()->CurrentModeNo()); }

// Mode() is virtual, so a subclass that overrides it redirects this button without a handler of
// its own.
void UIModeFreeUnLockPopup::PlayFreeUnLockMode_OnClick() { ModeUnlockFlow::GoPlay(Mode()); }

void UIModeFreeUnLockPopup::Close_OnClick() { ModeUnlockFlow::Close(gameObject()); }
