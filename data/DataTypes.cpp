#include "core/GameTypes.h"
#include "data/CSVReader.h"
#include "data/MoneyPanel.h"
#include "data/RollingNumber.h"
#include "data/TableManager.h"
#include "data/UIClearRewardInfo.h"
#include "data/UIGroupClearPopup.h"
#include "data/UILobby.h"
#include "data/UIModeFreePrincessUnLockPopup.h"
#include "data/UIModeFreeUnLockPopup.h"
#include "data/UIModePrincessUnLockPopup.h"
#include "data/UIModeUnLockPopup.h"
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
    r.Add<UIClearRewardInfo>("UIClearRewardInfo", &UIClearRewardInfo::Reflect).Base<Behaviour>();
    r.Add<UIModeUnLockPopup>("UIModeUnLockPopup", &UIModeUnLockPopup::Reflect).Base<Behaviour>();
    r.Add<UIModePrincessUnLockPopup>("UIModePrincessUnLockPopup", &UIModePrincessUnLockPopup::Reflect).Base<Behaviour>();
    r.Add<UIModeFreeUnLockPopup>("UIModeFreeUnLockPopup", &UIModeFreeUnLockPopup::Reflect).Base<Behaviour>();
    r.Add<UIModeFreePrincessUnLockPopup>("UIModeFreePrincessUnLockPopup", &UIModeFreePrincessUnLockPopup::Reflect)
        .Base<Behaviour>();
    r.Add<UIGroupClearPopup>("UIGroupClearPopup", &UIGroupClearPopup::Reflect).Base<Behaviour>();
    r.Add<MoneyPanel>("MoneyPanel", &MoneyPanel::Reflect).Base<Behaviour>();
}
