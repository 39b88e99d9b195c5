#include "core/GameTypes.h"
#include "data/CSVReader.h"
#include "data/RollingNumber.h"
#include "data/TableManager.h"
#include "data/UILobby.h"
#include "data/UITextManager.h"
#include "data/UserDataManager.h"

void RegisterDataTypes() {
    auto& r = TypeRegistry::Get();
    r.Add<CSVReader>("CSVReader").Base<Behaviour>();
    r.Add<TableManager>("TableManager", &TableManager::Reflect).Base<Behaviour>();
    r.Add<UserDataManager>("UserDataManager", &UserDataManager::Reflect).Base<Behaviour>();
    r.Add<UITextManager>("UITextManager", &UITextManager::Reflect).Base<Behaviour>();
    r.Add<RollingNumber>("RollingNumber", &RollingNumber::Reflect).Base<Behaviour>();
    r.Add<UILobby>("UILobby", &UILobby::Reflect).Base<Behaviour>();
}
