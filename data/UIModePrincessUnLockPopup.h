#pragma once
// The mode-unlock offer of mode 2's offer stage: it opens mode 4 (the princess mode),
// never mode 3, for a rewarded ad. Otherwise the ordinary offer, fields and buttons alike.
#include "data/UIModeUnLockPopup.h"

class UIModePrincessUnLockPopup : public UIModeUnLockPopup {
public:
    int Mode() const override;
};
