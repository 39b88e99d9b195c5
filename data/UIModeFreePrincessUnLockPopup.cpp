/*
 * Fixes the free-unlock popup on mode 4, whatever mode is current.
 */
#include "data/UIModeFreePrincessUnLockPopup.h"

int UIModeFreePrincessUnLockPopup::Mode() const { return 4; }
