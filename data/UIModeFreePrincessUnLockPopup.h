#pragma once
// The free unlock of mode 4 after mode 2's free-unlock stage; its play button leaves for
// the lobby, which starts mode 4.
#include "data/UIModeFreeUnLockPopup.h"

class UIModeFreePrincessUnLockPopup : public UIModeFreeUnLockPopup {
public:
    int Mode() const override;
};
