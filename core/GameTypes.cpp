/*
 * Registers the enums first, then each subsystem's component types; repeat calls do nothing.
 */
#include "core/GameTypes.h"

#include "core/GameEnums.h"

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterGameEnums();
    RegisterCoreTypes();
    RegisterWorldTypes();
    RegisterDataTypes();
    RegisterMetaTypes();
}
