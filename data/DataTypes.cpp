#include "core/GameTypes.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"

void RegisterDataTypes() {
    auto& r = TypeRegistry::Get();
    r.Add<TableManager>("TableManager", &TableManager::Reflect).Base<Behaviour>();
    r.Add<UserDataManager>("UserDataManager", &UserDataManager::Reflect).Base<Behaviour>();
}
