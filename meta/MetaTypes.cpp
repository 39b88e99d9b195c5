#include "core/GameTypes.h"
#include "meta/BaseRoomManager.h"

void RegisterMetaTypes() {
    auto& r = TypeRegistry::Get();
    r.Add<BaseRoomManager>("BaseRoomManager", &BaseRoomManager::Reflect).Base<Behaviour>();
}
