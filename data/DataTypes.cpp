/*
 * Enters the table reader, the data managers and the lobby, stage and popup classes in the type
 * registry, each under a string name and with a base type. Where a class has a Reflect function,
 * its address goes along, and that function lists the members by name, as
 * Item_ChallengeStage::Reflect does. Taking that address needs the full class definition, hence
 * the long list of headers.
 */
#include "core/GameTypes.h"
#include "data/CSVReader.h"
#include "data/Item_ChallengeStage.h"
#include "data/Item_Group.h"
#include "data/Item_Stage.h"
#include "data/Item_TestStage.h"
#include "data/MoneyPanel.h"
#include "data/RollingNumber.h"
#include "data/TableManager.h"
#include "data/UIChallengeMode.h"
#include "data/UIChallengeModePopup.h"
#include "data/UIClearRewardInfo.h"
#include "data/UIGroupClearPopup.h"
#include "data/UILobby.h"
#include "data/UIModeFreePrincessUnLockPopup.h"
#include "data/UIModeFreeUnLockPopup.h"
#include "data/UIModePrincessUnLockPopup.h"
#include "data/UIModeUnLockPopup.h"
#include "data/UIStageGroupPopup.h"
#include "data/UIStageMode.h"
#include "data/UIStageTestPopup.h"
#include "data/UITextManager.h"
#include "data/UserDataManager.h"

// The names are plain strings, so renaming a class in C++ does not change the name it is
// registered under. A new class needs its header above and its own line here with the right base.
void RegisterDataTypes() {
    auto& r = TypeRegistry::Get();
    // No Reflect is passed: the class declares no data members and has no such function.
    r.Add<CSVReader>("CSVReader").Base<Behaviour>();
    r.Add<TableManager>("TableManager", &TableManager::Reflect).Base<Behaviour>();
    r.Add<UserDataManager>("UserDataManager", &UserDataManager::Reflect).Base<Behaviour>();
    r.Add<UITextManager>("UITextManager", &UITextManager::Reflect).Base<Behaviour>();
    r.Add<RollingNumber>("RollingNumber", &RollingNumber::Reflect).Base<Behaviour>();
    r.Add<UILobby>("UILobby", &UILobby::Reflect).Base<Behaviour>();
    r.Add<UIClearRewardInfo>("UIClearRewardInfo", &UIClearRewardInfo::Reflect).Base<Behaviour>();
    r.Add<UIModeUnLockPopup>("UIModeUnLockPopup", &UIModeUnLockPopup::Reflect).Base<Behaviour>();
    // Names UIModeUnLockPopup as its base instead of Behaviour and passes no Reflect of its own.
    // The free princess popup below is tied to UIModeFreeUnLockPopup in the same way; both come
    // after their base.
    r.Add<UIModePrincessUnLockPopup>("UIModePrincessUnLockPopup").Base<UIModeUnLockPopup>();
    r.Add<UIModeFreeUnLockPopup>("UIModeFreeUnLockPopup", &UIModeFreeUnLockPopup::Reflect).Base<Behaviour>();
    r.Add<UIModeFreePrincessUnLockPopup>("UIModeFreePrincessUnLockPopup").Base<UIModeFreeUnLockPopup>();
    r.Add<UIGroupClearPopup>("UIGroupClearPopup", &UIGroupClearPopup::Reflect).Base<Behaviour>();
    r.Add<MoneyPanel>("MoneyPanel", &MoneyPanel::Reflect).Base<Behaviour>();
    r.Add<UIStageMode>("UIStageMode", &UIStageMode::Reflect).Base<Behaviour>();
    r.Add<UIStageGroupPopup>("UIStageGroupPopup", &UIStageGroupPopup::Reflect).Base<Behaviour>();
    r.Add<Item_Group>("Item_Group", &Item_Group::Reflect).Base<Behaviour>();
    r.Add<Item_Stage>("Item_Stage", &Item_Stage::Reflect).Base<Behaviour>();
    r.Add<UIStageTestPopup>("UIStageTestPopup", &UIStageTestPopup::Reflect).Base<Behaviour>();
    r.Add<Item_TestStage>("Item_TestStage", &Item_TestStage::Reflect).Base<Behaviour>();
    r.Add<UIChallengeMode>("UIChallengeMode", &UIChallengeMode::Reflect).Base<Behaviour>();
    r.Add<UIChallengeModePopup>("UIChallengeModePopup", &UIChallengeModePopup::Reflect).Base<Behaviour>();
    r.Add<Item_ChallengeStage>("Item_ChallengeStage", &Item_ChallengeStage::Reflect).Base<Behaviour>();
}
