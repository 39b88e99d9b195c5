/*
 * Enters the component classes of this folder in the type registry, each under a text name with
 * its Reflect function and with Behaviour as its base. Each Reflect function describes its own
 * class, so a new field or method is added there, while a new class needs a line here.
 */
#include "core/GameTypes.h"
#include "meta/AppLovinManager.h"
#include "meta/BaseRoomManager.h"
#include "meta/ExitPanelScript.h"
#include "meta/GAManager.h"
#include "meta/Item_Drop.h"
#include "meta/Item_Hp.h"
#include "meta/KavoManager.h"
#include "meta/LocalizeUIText.h"
#include "meta/NotificationManager.h"
#include "meta/TesselLocalizeText.h"
#include "meta/TimeManager.h"
#include "meta/UIAdsTestPopup.h"
#include "meta/UIBackKey.h"
#include "meta/UIErrorPopup.h"
#include "meta/UIItem.h"
#include "meta/UIItemPopup.h"
#include "meta/UIRatePopup.h"
#include "meta/UISettingPopup.h"

// The registered name is a plain string, separate from the C++ identifier: renaming a class leaves
// the string as it is, and anything that looks the type up by name depends on that string.
void RegisterMetaTypes() {
    auto& r = TypeRegistry::Get();
    r.Add<BaseRoomManager>("BaseRoomManager", &BaseRoomManager::Reflect).Base<Behaviour>();
    r.Add<KavoManager>("KavoManager", &KavoManager::Reflect).Base<Behaviour>();
    r.Add<ExitPanelScript>("ExitPanelScript", &ExitPanelScript::Reflect).Base<Behaviour>();
    r.Add<TimeManager>("TimeManager", &TimeManager::Reflect).Base<Behaviour>();
    r.Add<AppLovinManager>("AppLovinManager", &AppLovinManager::Reflect).Base<Behaviour>();
    r.Add<GAManager>("GAManager", &GAManager::Reflect).Base<Behaviour>();
    // The C++ base is SceneSingleton<NotificationManager>, but the base registered here is
    // Behaviour, as for the other entries.
    r.Add<NotificationManager>("NotificationManager", &NotificationManager::Reflect).Base<Behaviour>();
    r.Add<TesselLocalizeText>("TesselLocalizeText", &TesselLocalizeText::Reflect).Base<Behaviour>();
    r.Add<LocalizeUIText>("LocalizeUIText", &LocalizeUIText::Reflect).Base<Behaviour>();
    r.Add<Item_Drop>("Item_Drop", &Item_Drop::Reflect).Base<Behaviour>();
    r.Add<Item_Hp>("Item_Hp", &Item_Hp::Reflect).Base<Behaviour>();
    r.Add<UIBackKey>("UIBackKey", &UIBackKey::Reflect).Base<Behaviour>();
    r.Add<UISettingPopup>("UISettingPopup", &UISettingPopup::Reflect).Base<Behaviour>();
    r.Add<UIRatePopup>("UIRatePopup", &UIRatePopup::Reflect).Base<Behaviour>();
    r.Add<UIErrorPopup>("UIErrorPopup", &UIErrorPopup::Reflect).Base<Behaviour>();
    r.Add<UIAdsTestPopup>("UIAdsTestPopup", &UIAdsTestPopup::Reflect).Base<Behaviour>();
    r.Add<UIItem>("UIItem", &UIItem::Reflect).Base<Behaviour>();
    r.Add<UIItemPopup>("UIItemPopup", &UIItemPopup::Reflect).Base<Behaviour>();
}
