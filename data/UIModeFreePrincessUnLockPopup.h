#pragma once
// The free unlock of mode 4 after mode 2's free-unlock stage; its play button leaves for
// the lobby, which starts mode 4.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class UIModeFreePrincessUnLockPopup : public Behaviour {
public:
    void PlayFreeUnLockMode_OnClick();
    void Close_OnClick();
    // The mode this popup opens.
    int Mode() const;

    static void Reflect(TypeBuilder<UIModeFreePrincessUnLockPopup>& t);
};
