#pragma once
// The home base room: unlock state, entering and leaving. This first version only keeps the
// unlock state; the room itself comes with the home base.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"

class BaseRoomManager : public SceneSingleton<BaseRoomManager> {
public:
    bool Unlock() const { return unlock; }
    // True once, right after progress opened the base (the unlock popup is due).
    bool IsNewOpen() const { return false; }
    int VisitorPopupInterval() const { return visitorPopupInterval; }
    void Enter(int type) { (void)type; }

    bool unlock = false;
    int unlockLv = 20;
    int visitorPopupInterval = 5;

    static void Reflect(TypeBuilder<BaseRoomManager>& t) {
        t.Field("unlockLv", &BaseRoomManager::unlockLv);
        t.Field("visitorPopupInterval", &BaseRoomManager::visitorPopupInterval);
    }
};
