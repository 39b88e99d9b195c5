#include "core/GameTypes.h"
#include "data/CSVReader.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"

void RegisterDataTypes() {
    auto& r = TypeRegistry::Get();
    r.Add<CSVReader>("CSVReader").Base<Behaviour>();
    r.Add<TableManager>("TableManager", &TableManager::Reflect).Base<Behaviour>();
    r.Add<UserDataManager>("UserDataManager", &UserDataManager::Reflect).Base<Behaviour>();
}
