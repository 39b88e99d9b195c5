/*
 * Switches the game between its lobby, play and base room screens by turning their objects on and
 * off, and hands out pooled health bars and dropped items. Awake sets static hooks through which
 * other code reaches the widgets, and OnDestroy clears them. Init hides the screens behind the
 * loading picture, which LoadUI takes away as it opens the lobby. Pooled objects leave through
 * ShowHP and DropItem and must come back through ReturnHP and ReturnDropItem to be used again.
 * Widgets are held by Refs that may be empty, so they are tested before use.
 */
#include "core/UIManager.h"

#include "core/DelayTimer.h"
#include "core/GameManager.h"
#include "core/StageManager.h"
#include "core/UIPlay.h"
#include "data/UITextManager.h"
#include "data/UILobby.h"
#include "data/UserDataManager.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "meta/AppLovinManager.h"
#include "meta/Item_Drop.h"
#include "meta/Item_Hp.h"
#include "meta/KavoManager.h"
#include "meta/UIBaseRoom.h"
#include "meta/UIErrorPopup.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/LocalizeUIText.h"
#include "meta/UiHooks.h"
#include "services/MarloAds.h"
#include "services/Qv.h"

#include <algorithm>

void UIManager::Reflect(TypeBuilder<UIManager>& t) {
    t.Field("m_uiCamera", &UIManager::m_uiCamera);
    t.Field("m_uiCanvas", &UIManager::m_uiCanvas);
    t.Field("m_uiCanvasAds", &UIManager::m_uiCanvasAds);
    t.Field("m_itemTransform", &UIManager::m_itemTransform);
    t.Field("m_hpItem", &UIManager::m_hpItem);
    t.Field("m_dropItem", &UIManager::m_dropItem);
    t.Field("m_trGold", &UIManager::m_trGold);
    t.Field("m_uiPlay", &UIManager::m_uiPlay);
    t.Field("m_uiLobby", &UIManager::m_uiLobby);
    t.Field("m_uiBaseRoom", &UIManager::m_uiBaseRoom);
    t.Field("m_uiShopPopup", &UIManager::m_uiShopPopup);
    t.Field("m_gold", &UIManager::m_gold);
    t.Field("m_stageLoading", &UIManager::m_stageLoading);
    t.Field("m_uiErrorPopup", &UIManager::m_uiErrorPopup);
    t.Field("m_uiAdsTestPopup", &UIManager::m_uiAdsTestPopup);
    t.Field("uiTextManager", &UIManager::uiTextManager);
    t.Field("m_getChNoti", &UIManager::m_getChNoti);
    t.Field("m_getHammerNoti", &UIManager::m_getHammerNoti);
    t.Field("m_debugBtns", &UIManager::m_debugBtns);
    t.Field("m_moneyObj", &UIManager::m_moneyObj);
    t.Field("text_AdsOnOff", &UIManager::text_AdsOnOff);
    t.Field("text_TestModeOnOff", &UIManager::text_TestModeOnOff);
    t.Field("m_joystickRoot", &UIManager::m_joystickRoot);
    t.Field("tolmObj", &UIManager::tolmObj);
    t.Method("DebugPrevStage_OnClick", &UIManager::DebugPrevStage_OnClick);
    t.Method("DebugNextStage_OnClick", &UIManager::DebugNextStage_OnClick);
    t.Method("UIOnOff", &UIManager::UIOnOff);
    t.Method("ShowMediationDebugger_OnClick", &UIManager::ShowMediationDebugger_OnClick);
    t.Method("AdsOnOff_OnClick", &UIManager::AdsOnOff_OnClick);
    t.Method("TestModeOnOff_OnClick", &UIManager::TestModeOnOff_OnClick);
    t.Method("ResetData_OnClick", &UIManager::ResetData_OnClick);
    t.Method("SetDebug", &UIManager::SetDebug);
}

UIPlay* UIManager::UiPlay() const { return m_uiPlay.get(); }
UITextManager* UIManager::GetUITextManager() const { return uiTextManager.get(); }
UILobby* UIManager::UiLobby() const { return m_uiLobby.get(); }

namespace {
// A Ref with nothing behind it is passed over, so callers need no check of their own.
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
} // namespace

namespace {
// The manager whose widgets the hooks below reach; they go with it.
const UIManager* g_hooked = nullptr;

// The publisher integration and the localised labels reach the widgets through these hooks.
void WireUiHooks(UIManager* ui) {
    g_hooked = ui;
    // Returns whether the label could take the text. A UI Text is tried before a world TextMesh,
    // and an object with neither gives false.
    UiHooks::setText = [](GameObject* label, const std::string& value) {
        if (Text* t = label->GetComponent<Text>()) {
            t->text = value;
            return true;
        }
        if (TextMesh* m = label->GetComponent<TextMesh>()) {
            m->text = value;
            return true;
        }
        return false;
    };
    UiHooks::setOnClick = [](GameObject* button, std::function<void()> action) {
        Button* b = button->GetComponent<Button>();
        if (!b) return false;
        b->onClick.RemoveAllListeners();
        // The calls list is emptied as well as the listeners, so the button is left with the new
        // action alone.
        b->onClick.calls.clear();
        b->onClick.AddListener(std::move(action));
        return true;
    };
    // These hooks look the manager up at each call instead of capturing ui, so they hold no
    // pointer that could outlive it.
    LocalizeUIText::showText = [](LocalizeUITextType type, Transform* parent, const std::string& keyword, Vector3 pos) {
        if (UIManager* m = UIManager::instance()) m->SetLocalizeUITextOn(type, parent, keyword, pos);
    };
    LocalizeUIText::hideText = [](Transform* parent) {
        if (UIManager* m = UIManager::instance()) m->SetLocalizeUITextOff(parent);
    };
    // With no manager present the answer is false.
    AppLovinManager::debugAdsOn = [] { return UIManager::IsInstance() && UIManager::instance()->IsAdsOn(); };
}

void UnwireUiHooks(const UIManager* ui) {
    // If a newer manager has wired itself in the meantime, g_hooked points to that one. The older
    // manager's destruction must then leave the hooks alone, or the new one would lose them.
    if (g_hooked != ui) return;
    g_hooked = nullptr;
    UiHooks::setText = nullptr;
    UiHooks::setOnClick = nullptr;
    LocalizeUIText::showText = nullptr;
    LocalizeUIText::hideText = nullptr;
    AppLovinManager::debugAdsOn = nullptr;
}

// The publisher object wakes after the managers; its tip label is wired at the load step.
void WireTipLine() {
    if (KavoManager* k = KavoManager::instance.get()) {
        // The captured pointer is stored inside the very object it points to, so the hook lasts no
        // longer than its target.
        k->setTipText = [k](const std::string& value) {
            if (GameObject* tip = k->m_tip.get())
                if (Text* t = tip->GetComponentInChildren<Text>(true)) t->text = value;
        };
    }
}
} // namespace

void UIManager::Awake() {
    // Done before the base Awake, so anything that call sets off finds the hooks in place.
    WireUiHooks(this);
    // The splash ad's close opens the start-up interstitial.
    Qv::ADManager().SetSplashCallback([](SplashState state, const std::string& text) {
        // KavoManager is looked up when the splash closes, not when the callback is set; if there
        // is none at that moment, no ad is opened.
        if (state == SplashState::Error) Log::Error(text);
        else if (state == SplashState::Close)
            if (KavoManager* k = KavoManager::instance.get()) k->OnShowAdPlaque("sign_game", 1, nullptr);
    });
    SceneSingleton::Awake();
}

// The hooks outlive no manager: what runs after it (the next scene, a test) finds them empty.
void UIManager::OnDestroy() {
    UnwireUiHooks(this);
    SceneSingleton::OnDestroy();
}

void UIManager::Init() {
    SceneSingleton::Init();
    // A manager that is not the primary one stops here, so it fills no pool and leaves the screens
    // as they are.
    if (!IsPrimary()) return;
    // The starting stock of drops; DropItem makes another when the pool is empty.
    for (int i = 0; i < 25; ++i) CreateDropItem();
    Show(m_uiBaseRoom, false);
    if (UILobby* lobby = m_uiLobby.get()) lobby->gameObject()->SetActive(false);
    if (UIPlay* play = m_uiPlay.get()) play->gameObject()->SetActive(false);
    Show(m_uiShopPopup, false);
    if (UIPlay* play = m_uiPlay.get()) play->Init();
    if (GameObject* errors = m_uiErrorPopup.get()) {
        // Switched on here because SetErrorPopup later calls into the popup without activating its
        // object.
        errors->SetActive(true);
        if (UIErrorPopup* popup = errors->GetComponent<UIErrorPopup>()) popup->Init();
    }
    if (m_uiAdsTestPopup) Show(m_uiAdsTestPopup, false);
    Show(m_stageLoading, true);
    SetDebugBtns();
    if (GameObject* tolm = tolmObj.get()) Prefab::Clone(tolm);
    // The publisher object may wake after this one: the banner is asked for once it exists.
    if (KavoManager* k = KavoManager::instance.get()) k->ShowAdBanner();
    else StartCoroutine(ShowBannerWhenReady());
}

Routine UIManager::ShowBannerWhenReady() {
    // Looks once a frame and stops at the first KavoManager found. The limit keeps the routine
    // from running for good when none ever appears.
    for (int frame = 0; frame < kBannerWaitFrames; ++frame) {
        co_await NextFrame();
        if (KavoManager* k = KavoManager::instance.get()) {
            k->ShowAdBanner();
            co_return;
        }
    }
    Log::Error("UIManager: no publisher object appeared; the banner is not shown");
}

void UIManager::Load(std::function<void()> callback) {
    // Runs before the labels below are refreshed, so gold or unlocks that the callback changes are
    // already in what they show.
    if (callback) callback();
    WireTipLine();
    for (int i = 0; i < 5; ++i) CreateHP();
    if (UITextManager* text = uiTextManager.get()) {
        text->RefreshGold();
        text->RefreshBaseRoomUnlock();
    }
}

// Ends the start-up state left by Init: the loading picture goes and the lobby appears. SetLobby()
// is the way back to the lobby later, and it hides the other screens as well.
void UIManager::LoadUI() {
    SetDebugBtns();
    Show(m_stageLoading, false);
    if (UILobby* lobby = m_uiLobby.get()) {
        lobby->gameObject()->SetActive(true);
        lobby->Init();
    }
    // The lobby always comes with the gold counter, the first one of a run too.
    ShowGold(true);
}

void UIManager::SetLobby() {
    SetDebugBtns();
    Show(m_uiBaseRoom, false);
    if (UIPlay* play = m_uiPlay.get()) play->gameObject()->SetActive(false);
    if (UILobby* lobby = m_uiLobby.get()) {
        lobby->gameObject()->SetActive(true);
        lobby->Init();
    }
    ShowGold(true);
}

void UIManager::SetPlay(bool isAdd) {
    Show(m_uiBaseRoom, false);
    if (UILobby* lobby = m_uiLobby.get()) lobby->gameObject()->SetActive(false);
    if (UIPlay* play = m_uiPlay.get()) {
        // The play screen is initialised while its object may still be off, and shown afterwards.
        play->Init();
        play->gameObject()->SetActive(true);
    }
    // StageManager's LoadingRoutine passes true, so a retry counts towards the offer just as a new
    // stage does. The two-second delay puts the check after the call that opened the screen.
    if (isAdd) DelayTimer::Schedule(this, 2.0f, [this] { CheckStageStartOffer(); }, true);
    ShowGold(false);
    if (KavoManager* k = KavoManager::instance.get()) {
        StageManager* sm = StageManager::instance();
        k->OnTjCustom("self_star", "level", std::to_string(sm->CurrentStageNo()));
        k->OnTjCustom("self_star", "type", std::to_string(sm->CurrentModeNo()));
    }
}

void UIManager::CheckStageStartOffer() {
    // taken is the value before the increment. Counting from 0, four calls take 0, 1, 2 and 3, so
    // the fourth is the one that gets past the test.
    int taken = StartNum++;
    if (taken != 3) return;
    KavoManager* k = KavoManager::instance.get();
    if (!k || !k->CheckAdReady(std::string("dj_mfzs"))) return;
    if (UIPlay* play = m_uiPlay.get()) play->ShowSkinOffer();
    // Starts the count again once the offer has been made, so the next one is again four starts
    // away.
    StartNum = 0;
}

void UIManager::SetBaseRoom() {
    if (UIPlay* play = m_uiPlay.get()) play->gameObject()->SetActive(false);
    if (UILobby* lobby = m_uiLobby.get()) lobby->gameObject()->SetActive(false);
    Show(m_uiBaseRoom, true);
    if (GameObject* screen = m_uiBaseRoom.get())
        if (UIBaseRoom* base = screen->GetComponent<UIBaseRoom>()) base->Init();
    ShowGold(true);
}

void UIManager::ShowGold(bool enable) { Show(m_gold, enable); }

// Switches the lobby object and nothing else. SetLobby() without an argument also hides the other
// screens, runs the lobby's Init and shows the gold counter.
void UIManager::SetLobby(bool enable) {
    if (UILobby* lobby = m_uiLobby.get()) lobby->gameObject()->SetActive(enable);
}

// ---- pools ---------------------------------------------------------------------------------

void UIManager::CreateHP() {
    // Adds one hidden bar to the pool. Without a template, or with one that lacks Item_Hp, the
    // pool stays as it was, so callers must check it again afterwards.
    GameObject* templ = m_hpItem.get();
    if (!templ) return;
    GameObject* go = Prefab::Clone(templ, m_itemTransform.get());
    Item_Hp* item = go ? go->GetComponent<Item_Hp>() : nullptr;
    if (!item) return;
    item->Initialize(m_uiCanvas.get());
    go->SetActive(false);
    m_hpList.emplace_back(item);
}

// Gives each target one bar, keyed by its instance ID. A second call for the same target updates
// the bar it already has instead of taking another. Returns null for a null target or when no bar
// can be had, so the caller must test the result.
Item_Hp* UIManager::ShowHP(GameObject* target, float ratio) {
    if (!target) return nullptr;
    int key = target->GetInstanceID();
    if (auto it = m_showHpDictionary.find(key); it != m_showHpDictionary.end()) {
        if (Item_Hp* bar = it->second.get()) {
            bar->Show(target, ratio);
            return bar;
        }
        // The entry's bar no longer exists. The entry is dropped and the target is served from the
        // pool like a new one.
        m_showHpDictionary.erase(it);
    }
    if (m_hpList.empty()) CreateHP();
    while (!m_hpList.empty() && !m_hpList.front()) m_hpList.erase(m_hpList.begin());
    if (m_hpList.empty()) return nullptr;
    Item_Hp* bar = m_hpList.front().get();
    bar->Show(target, ratio);
    // Out of the pool until ReturnHP puts it back, so no other target can be given the same bar.
    m_hpList.erase(m_hpList.begin());
    m_showHpDictionary[key] = Ref<Item_Hp>(bar);
    return bar;
}

void UIManager::ReturnHP(int instanceID, Item_Hp* item) {
    if (item) {
        item->gameObject()->SetActive(false);
        // A bar returned twice (its enemy's death, then its own closing) is pooled once, or
        // two enemies would later share it.
        if (std::none_of(m_hpList.begin(), m_hpList.end(), [item](const Ref<Item_Hp>& r) { return r.get() == item; }))
            m_hpList.emplace_back(item);
    }
    // Done for a null item too. The target's next ShowHP then takes a bar from the pool instead of
    // finding the old entry.
    m_showHpDictionary.erase(instanceID);
}

void UIManager::CreateDropItem() {
    GameObject* templ = m_dropItem.get();
    if (!templ) return;
    GameObject* go = Prefab::Clone(templ, m_itemTransform.get());
    Item_Drop* item = go ? go->GetComponent<Item_Drop>() : nullptr;
    if (!item) return;
    item->Initialize(m_uiCanvas.get());
    go->SetActive(false);
    m_dropItemList.emplace_back(item);
}

// Takes the front item of the pool, as ShowHP does, but keeps no record of who has it: the item
// must be handed back through ReturnDropItem. Returns null when none can be made.
Item_Drop* UIManager::DropItem(ItemType itemType, Vector3 start1, Vector3 start2, int addGold, int index, bool isUI) {
    if (m_dropItemList.empty()) CreateDropItem();
    while (!m_dropItemList.empty() && !m_dropItemList.front()) m_dropItemList.erase(m_dropItemList.begin());
    if (m_dropItemList.empty()) return nullptr;
    Item_Drop* item = m_dropItemList.front().get();
    // Gold ends at the gold counter's position. Other item types, and gold without a counter, are
    // given the origin.
    Vector3 end(0, 0, 0);
    if (itemType == ItemType::Gold)
        if (Transform* gold = m_trGold.get()) end = gold->position();
    item->Show(itemType, start1, start2, end, addGold, index, isUI);
    m_dropItemList.erase(m_dropItemList.begin());
    return item;
}

void UIManager::ReturnDropItem(Item_Drop* item) {
    if (!item) return;
    item->gameObject()->SetActive(false);
    // An item already in the pool is not added again; with two entries, one object would be handed
    // to two drops.
    if (std::none_of(m_dropItemList.begin(), m_dropItemList.end(), [item](const Ref<Item_Drop>& r) { return r.get() == item; }))
        m_dropItemList.emplace_back(item);
}

// ---- popups and badges -------------------------------------------------------------------

void UIManager::SetErrorPopup(ErrorType errorType) {
    if (GameObject* popup = m_uiErrorPopup.get())
        if (UIErrorPopup* errors = popup->GetComponent<UIErrorPopup>()) errors->SetErropType(errorType);
    // The rest applies to a lack of gold alone: if the rewarded ad is ready now, m_moneyObj is
    // shown a second later.
    if (errorType != ErrorType::Gold) return;
    KavoManager* k = KavoManager::instance.get();
    if (!k || !k->CheckAdReady(std::string("buff_mfzs"))) return;
    DelayTimer::Schedule(this, 1.0f, [this] {
        // The object is fetched when the timer fires, so one that has gone by then is skipped, and
        // one already showing is left alone.
        if (GameObject* money = m_moneyObj.get(); money && !money->activeSelf()) money->SetActive(true);
    }, true);
}

void UIManager::ShowAdsTestPopup(std::function<void(int)>) { Show(m_uiAdsTestPopup, false); }

void UIManager::CheckInventoryNoti() {
    UserDataManager* user = UserDataManager::instance();
    Show(m_getChNoti, !user->ChNotiList().empty());
    Show(m_getHammerNoti, !user->PunchNotiList().empty());
}

// Reached through the showText hook set in WireUiHooks; the play screen owns the labels, so
// without one the call does nothing.
void UIManager::SetLocalizeUITextOn(LocalizeUITextType type, Transform* parent, const std::string& keyword, Vector3 pos) {
    if (UIPlay* play = m_uiPlay.get()) play->SetLocalizeInGameText(type, parent, keyword, pos);
}

void UIManager::SetLocalizeUITextOff(Transform* parent) {
    if (UIPlay* play = m_uiPlay.get()) play->SetLocalizeInGameTextOff(parent);
}

// ---- debug controls ------------------------------------------------------------------------

void UIManager::SetLabel(GameObject* label, const std::string& text) {
    if (!label) return;
    // A UI label or a world text; nothing answers a "SetText" message, so set it directly.
    if (Text* t = label->GetComponent<Text>()) t->text = text;
    else if (TextMesh* m = label->GetComponent<TextMesh>()) m->text = text;
}

void UIManager::SetDebugBtns() {
    bool debug = GameManager::instance()->IsDebugMode();
    for (auto& b : m_debugBtns) Show(b, debug);
    // The two labels are written just in debug mode, when their buttons can be seen. The lobby
    // below is told in both cases, so that it also follows when debug mode ends.
    if (debug) {
        SetLabel(text_AdsOnOff.get(), isAdsOn ? "Ads On" : "Ads Off");
        SetLabel(text_TestModeOnOff.get(), isTestModeOn ? "Test Mode On" : "Test Mode Off");
    }
    if (UILobby* lobby = m_uiLobby.get()) {
        lobby->InAppOnOff();
        lobby->SetDebugMode();
    }
}

void UIManager::SetDebug() {
    GameManager* gm = GameManager::instance();
    // Exactly 7 clicks turn debug mode on, and any other count turns it off. With the reset below,
    // calling this again without new clicks switches it off.
    gm->SetDebugMode(gm->DebugClickCount() == 7);
    gm->SetDebugClickCount(0);
    SetDebugBtns();
}

void UIManager::DebugPrevStage_OnClick() {
    // Ignored while the lobby is showing or an earlier step is still waiting in DebugStep.
    if ((m_uiLobby && m_uiLobby->gameObject()->activeSelf()) || isClickDebubStage) return;
    StartCoroutine(DebugStep(false));
}

void UIManager::DebugNextStage_OnClick() {
    if ((m_uiLobby && m_uiLobby->gameObject()->activeSelf()) || isClickDebubStage) return;
    StartCoroutine(DebugStep(true));
}

Routine UIManager::DebugStep(bool next) {
    // Held through the half-second wait, so quick repeated clicks give one step and not several.
    isClickDebubStage = true;
    co_await WaitForSeconds(0.5f);
    if (next) StageManager::instance()->DebugNextStage();
    else StageManager::instance()->DebugPrevStage();
    isClickDebubStage = false;
}

void UIManager::UIOnOff() {
    isUIOn = !isUIOn;
    Camera* cam = m_uiCamera.get();
    GameObject* joystick = m_joystickRoot.get();
    if (!isUIOn) {
        // The UI camera now draws the Volumes layer and no longer the UI layer. The joystick is
        // moved to the ads canvas, and showing the UI again brings it back.
        if (cam) cam->cullingMask = Layers::Mask(Layers::Volumes);
        if (joystick && m_uiCanvasAds) joystick->transform()->SetParent(m_uiCanvasAds->transform(), false);
    } else {
        if (cam) cam->cullingMask = Layers::Mask(Layers::UI);
        if (joystick && m_uiCanvas) {
            joystick->transform()->SetParent(m_uiCanvas->transform(), false);
            // Puts the joystick ahead of its siblings, so that the canvas's other children are
            // drawn over it.
            joystick->transform()->SetAsFirstSibling();
        }
    }
}

void UIManager::AdsOnOff_OnClick() {
    // Changes more than the banner: AppLovinManager reads this flag through the debugAdsOn hook.
    isAdsOn = !isAdsOn;
    SetLabel(text_AdsOnOff.get(), isAdsOn ? "Ads On" : "Ads Off");
    if (AppLovinManager* ads = AppLovinManager::instance()) {
        if (isAdsOn) ads->ShowBannerAd();
        else ads->HIdeBannerAd();
    }
}

void UIManager::TestModeOnOff_OnClick() {
    isTestModeOn = !isTestModeOn;
    SetLabel(text_TestModeOnOff.get(), isTestModeOn ? "Test Mode On" : "Test Mode Off");
    // The lobby is told directly, as it would otherwise not hear of the change until the next
    // SetDebugBtns.
    if (UILobby* lobby = m_uiLobby.get()) lobby->SetDebugMode();
}

void UIManager::ShowMediationDebugger_OnClick() {
    MarloAds::ShowMediationDebugger();
}

void UIManager::ResetData_OnClick() { UserDataManager::instance()->ResetItemData(); }
