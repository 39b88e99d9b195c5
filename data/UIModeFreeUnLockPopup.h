#pragma once
// Tells the player the next mode is open for free (the result screen unlocked it before
// showing this); its play button leaves for the lobby, which starts that mode.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

class UIModeFreeUnLockPopup : public Behaviour {
public:
    void PlayFreeUnLockMode_OnClick();
    void Close_OnClick();
    // The mode this popup opens: the one after the mode being played.
    virtual int Mode() const;

    static void Reflect(TypeBuilder<UIModeFreeUnLockPopup>& t);
};
