/*
 * Fixes the ad-paid unlock offer on mode 4, whatever mode is current.
 */
#include "data/UIModePrincessUnLockPopup.h"

int UIModePrincessUnLockPopup::Mode() const { return 4; }
