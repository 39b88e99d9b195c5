#pragma once
// The home base room: unlock state, entering and leaving. This first version only keeps the
// unlock state; the room itself comes with the home base.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Log.h"

class BaseRoomManager : public SceneSingleton<BaseRoomManager> {
public:
    bool Unlock() const { return unlock; }
    // True once, right after progress opened the base (the unlock popup is due).
    bool IsNewOpen() const { return false; }
    int VisitorPopupInterval() const { return visitorPopupInterval; }
    // The room comes with the home base; until then entering only says so, and the caller's
    // screen stays as it is.
    void Enter(int prevMode) {
        this->prevMode = prevMode;
        getSubItem = 0;
        Log::Infof("BaseRoomManager Enter {}: no home base room yet", prevMode);
    }

    bool unlock = false;
    int prevMode = 0;
    // A sub object just won on the reward bar (0: none), consumed by the next Enter.
    int getSubItem = 0;
    int unlockLv = 20;
    int visitorPopupInterval = 5;

    static void Reflect(TypeBuilder<BaseRoomManager>& t) {
        t.Field("unlockLv", &BaseRoomManager::unlockLv);
        t.Field("visitorPopupInterval", &BaseRoomManager::visitorPopupInterval);
    }
};
