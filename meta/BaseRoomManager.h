#pragma once
// The home base room: unlock state, entering and leaving.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"

class BaseRoomManager : public SceneSingleton<BaseRoomManager> {
public:
    bool Unlock() const { return unlock; }
    void Enter(int type) { (void)type; }
    bool unlock = false;
    static void Reflect(TypeBuilder<BaseRoomManager>&) {}
};
