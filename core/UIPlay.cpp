/*
 * Runs the in-stage screen: missile slots, joystick hints, speech labels and everything that
 * follows a finished stage. StageResult picks a button layout and, after a clear, starts
 * ClearSequence, which pays the gold and leads through UnlockCheck and GroupCheck to
 * ShowResultButtons; a popup halts that chain, and SetClickClearUI resumes it. The delayed popups,
 * the multiplied gold and the automatic move to the next stage keep a copy of resultSerial and
 * give up once Init or StageResult has advanced it. Leaving for the lobby ends in Init, which
 * hides the result again and readies the screen for another stage.
 */
#include "core/UIPlay.h"

#include "core/GameManager.h"
#include "core/LaunchJoystick.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/UITextManager.h"
#include "data/TableManager.h"
#include "data/UILobby.h"
#include "data/UserDataManager.h"
#include "engine/anim/Animation.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "meta/AppLovinManager.h"
#include "meta/BaseRoomManager.h"
#include "meta/Item_Drop.h"
#include "meta/KavoManager.h"
#include "meta/TesselLocalizeText.h"
#include "meta/UIItem.h"
#include "services/MarloKit.h"
#include "world/CommonFunc.h"
#include "world/MissileMovement.h"
#include "world/Player.h"
#include "world/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>

void UIPlay::Reflect(TypeBuilder<UIPlay>& t) {
    t.Field("m_gameResultClear", &UIPlay::m_gameResultClear);
    t.Field("m_gameResultFail", &UIPlay::m_gameResultFail);
    t.Field("m_gameResultStar", &UIPlay::m_gameResultStar);
    t.Field("image_MissileBg", &UIPlay::image_MissileBg);
    t.Field("m_missiles", &UIPlay::m_missiles);
    t.Field("m_imgMissiles", &UIPlay::m_imgMissiles);
    t.Field("m_joystick", &UIPlay::m_joystick);
    t.Field("m_fingerTutorial", &UIPlay::m_fingerTutorial);
    t.Field("m_joystickText", &UIPlay::m_joystickText);
    t.Field("m_Item", &UIPlay::m_Item);
    t.Field("trInGameText", &UIPlay::trInGameText);
    t.Field("item_InGameText", &UIPlay::item_InGameText);
    t.Field("item_InGameTextBubble", &UIPlay::item_InGameTextBubble);
    t.Field("uiButtonSkipStage", &UIPlay::uiButtonSkipStage);
    t.Field("uiButtonSkipStageVideoImage", &UIPlay::uiButtonSkipStageVideoImage);
    t.Field("uiButtonSkipStageResult", &UIPlay::uiButtonSkipStageResult);
    t.Field("uiButtonSkipStageResultVideoImage", &UIPlay::uiButtonSkipStageResultVideoImage);
    t.Field("uiButtonRePlayStage", &UIPlay::uiButtonRePlayStage);
    t.Field("uiButtonClearAddGold", &UIPlay::uiButtonClearAddGold);
    t.Field("uiButtonClearAddGold_Old", &UIPlay::uiButtonClearAddGold_Old);
    t.Field("uiButtonClearAddGold_OldVideoImage", &UIPlay::uiButtonClearAddGold_OldVideoImage);
    t.Field("uiClearAddGoldType_New", &UIPlay::uiClearAddGoldType_New);
    t.Field("uiClearAddGoldType_NewVideoImage", &UIPlay::uiClearAddGoldType_NewVideoImage);
    t.Field("uiClearRetryType_Old", &UIPlay::uiClearRetryType_Old);
    t.Field("uiClearRetryType_New", &UIPlay::uiClearRetryType_New);
    t.Field("uiClearNextType_Old", &UIPlay::uiClearNextType_Old);
    t.Field("uiButtonNext", &UIPlay::uiButtonNext);
    t.Field("uiButtonContinue", &UIPlay::uiButtonContinue);
    t.Field("uiRatePopup", &UIPlay::uiRatePopup);
    t.Field("m_uiClearRewardInfo", &UIPlay::m_uiClearRewardInfo);
    t.Field("uiGroupClearPopup", &UIPlay::uiGroupClearPopup);
    t.Field("uiModeUnLockPopup", &UIPlay::uiModeUnLockPopup);
    t.Field("uiModeFreeUnLockPopup", &UIPlay::uiModeFreeUnLockPopup);
    t.Field("uiChallengeModeFreeUnLockPopup", &UIPlay::uiChallengeModeFreeUnLockPopup);
    t.Field("uiBaseUnlockPopup", &UIPlay::uiBaseUnlockPopup);
    t.Field("uiModePrincessUnLockPopup", &UIPlay::uiModePrincessUnLockPopup);
    t.Field("uiModeFreePrincessUnLockPopup", &UIPlay::uiModeFreePrincessUnLockPopup);
    t.Field("uiItemPopup", &UIPlay::uiItemPopup);
    t.Field("uiItem", &UIPlay::uiItem);
    t.Field("aniGauge", &UIPlay::aniGauge);
    t.Field("uiSkin", &UIPlay::uiSkin);
    t.Method("PlayExit_OnClick", &UIPlay::PlayExit_OnClick);
    t.Method("RePlayStage_OnClick", &UIPlay::RePlayStage_OnClick);
    t.Method("SkipStage_OnClick", &UIPlay::SkipStage_OnClick);
    t.Method("RetryStage_OnClick", &UIPlay::RetryStage_OnClick);
    t.Method("NextStage_OnClick", &UIPlay::NextStage_OnClick);
    t.Method("ClearAddGoldReward_OnClick", &UIPlay::ClearAddGoldReward_OnClick);
    t.Method("NextStage", &UIPlay::NextStage);
    t.Method("AniEndEvent_Result", &UIPlay::AniEndEvent_Result);
}

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
KavoManager* Kavo() { return KavoManager::instance.get(); }
StageManager* SM() { return StageManager::instance(); }
} // namespace

// Reads the progress of mode 1 whichever mode is being played. Only the ad calls use it; the
// logged events carry the current mode and stage instead.
int UIPlay::Level() const { return UserDataManager::instance()->GetModeLastClearStageNo(1); }

// From the moment a stage change starts until the new stage is loaded, no button of this
// screen may start another one (a second change would abort the first halfway).
bool UIPlay::StageChanging() const { return SM()->isLoading; }

// True while the player has a missile movement; having no player counts as no punch. Retry,
// replay, skip and exit refuse to run during one, since each of them would take the stage away
// under it.
bool UIPlay::PunchInFlight() const {
    Player* p = GameManager::instance()->GetPlayer();
    return p && p->MissileMove() != nullptr;
}

// The value joins mode and stage, so stage 15 of mode 2 is sent as "2_15"; mode 0 sends nothing.
// Call it before the stage is restarted or left, while the numbers still belong to the stage just
// played.
void UIPlay::LogStageEvent(const char* event) const {
    if (SM()->CurrentModeNo() == 0) return;
    MarloKit::LogEvent(event, {{"StageNo", fmt::format("{}_{}", SM()->CurrentModeNo(), SM()->CurrentStageNo())}});
}

LaunchJoystick* UIPlay::Joystick() const { return m_joystick.get(); }

void UIPlay::Init() {
    // Init is what allows the multiplied gold to be paid again. StageResult leaves this flag
    // alone, so Init has to run between two results that should both offer it.
    isClearGetGold = false;
    // Ends whatever still waits from an earlier result: those coroutines and ad callbacks compare
    // their own copy with this number.
    ++resultSerial;
    for (auto* g : {&m_gameResultClear, &m_gameResultFail, &uiButtonSkipStage, &uiButtonSkipStageResult, &uiButtonRePlayStage,
                    &uiButtonClearAddGold, &uiButtonClearAddGold_Old, &uiClearAddGoldType_New, &uiClearRetryType_Old,
                    &uiClearRetryType_New, &uiClearNextType_Old, &uiButtonNext, &uiButtonContinue, &uiRatePopup,
                    &m_uiClearRewardInfo, &uiGroupClearPopup, &uiModeUnLockPopup, &uiModeFreeUnLockPopup,
                    &uiChallengeModeFreeUnLockPopup, &uiBaseUnlockPopup, &uiItemPopup, &uiModePrincessUnLockPopup,
                    &uiModeFreePrincessUnLockPopup})
        Show(*g, false);
    if (LaunchJoystick* j = m_joystick.get()) {
        j->gameObject()->SetActive(false);
        // The callback captures this screen directly, so the joystick must not call it after the
        // screen is destroyed.
        j->onJoystickInfo = [this](bool enable) { OnJoystickInfo(enable); };
    }
    Show(uiItem, true);
    // Called directly: at a stage load from the lobby this screen is still hidden, and a
    // message would not reach the hidden slot, which then showed its scene defaults.
    if (UIItem* item = uiItem ? uiItem->GetComponent<UIItem>() : nullptr) item->SetInfo();
    ClearInGameTexts();
}

void UIPlay::ClearInGameTexts() {
    if (Transform* root = trInGameText.get()) {
        // Walks a copy of the child list, so the loop holds even if destroying a label changes the
        // list it came from.
        auto kids = root->children();
        for (Transform* k : kids) Object::Destroy(k->gameObject());
    }
    inGameTextList.clear();
}

void UIPlay::SetMissileCount(int count) {
    for (auto& m : m_missiles) Show(m, false);
    // Mode 3 shows a single slot frame whatever the count, but the missile images and the
    // background width still follow the full count. With a count of 4 in mode 3, one frame, up to
    // four images and a width of 320 result.
    int slots = SM()->CurrentModeNo() == 3 ? 1 : count;
    for (int i = 0; i < slots && i < static_cast<int>(m_missiles.size()); ++i) Show(m_missiles[static_cast<size_t>(i)], true);
    SetMissiles(count);
    if (RectTransform* bg = image_MissileBg.get()) {
        Vector2 size = bg->sizeDelta();
        size.x = count == 5 ? 380.0f : count == 4 ? 320.0f : 235.0f;
        bg->SetSizeDelta(size);
    }
}

void UIPlay::SetMissiles(int count) {
    for (auto& m : m_imgMissiles) Show(m, false);
    // Everything was hidden just above, so this can be called again with a lower count. A count
    // beyond the number of images shows them all, and zero shows none.
    for (int i = 0; i < count && i < static_cast<int>(m_imgMissiles.size()); ++i) Show(m_imgMissiles[static_cast<size_t>(i)], true);
}

void UIPlay::ShowButtonSkipStage(bool show) {
    if (show) {
        // The skip button is not switched on here but handed to CheckAdReady together with its
        // video image. Without a KavoManager it keeps the state it had, whereas hiding is done
        // directly and works either way.
        if (KavoManager* k = Kavo()) k->CheckAdReady("level_fail_mfzs", uiButtonSkipStage.get(), uiButtonSkipStageVideoImage.get());
    } else {
        Show(uiButtonSkipStage, false);
    }
    Show(uiButtonRePlayStage, show);
}

void UIPlay::SetDrawJoystick(bool enable) {
    if (LaunchJoystick* j = m_joystick.get()) j->gameObject()->SetActive(enable);
    // The test looks at the stage number alone, so the finger appears on stage 1 of whichever mode
    // is being played.
    Show(m_fingerTutorial, enable && SM()->CurrentStageNo() == 1);
    Show(m_joystickText, enable);
}

// Called by the joystick through the hook set in Init. It applies the same hint rules as
// SetDrawJoystick but leaves the joystick object itself active or inactive as it is.
void UIPlay::OnJoystickInfo(bool enable) {
    Show(m_fingerTutorial, enable && SM()->CurrentStageNo() == 1);
    Show(m_joystickText, enable);
}

void UIPlay::ShowSkinOffer() { Show(uiSkin, true); }

// ---- speech labels -------------------------------------------------------------------------

void UIPlay::SetLocalizeInGameText(LocalizeUITextType type, Transform* parent, const std::string& keyword, Vector3 pos) {
    GameObject* canvas = UIManager::instance()->m_uiCanvas.get();
    GameObject* templ = (type == LocalizeUITextType::Text_Bubble ? item_InGameTextBubble : item_InGameText).get();
    if (!canvas || !templ) return;
    Vector2 at = CommonFunc::WorldToUIWorldSpace(canvas->GetComponent<Canvas>(), pos, 0);
    GameObject* label = Prefab::Clone(templ, trInGameText.get());
    if (!label) return;
    label->SetActive(true);
    label->transform()->SetPosition(Vector3(at.x, at.y, 0));
    // Read back after the world position was set, because the limits below are in the local space
    // of the in-stage layer.
    Vector3 lp = label->transform()->localPosition();
    // A person standing near the screen's side (or high up) would have its bubble cut off by
    // the edge: the label moves inwards until the whole of it is on the in-stage layer.
    auto* area = dynamic_cast<RectTransform*>(trInGameText.get());
    auto* box = dynamic_cast<RectTransform*>(label->transform());
    if (area && box) {
        const Rect a = area->rect(), r = box->rect();
        // The limits are the label positions at which its edges meet the layer's edges. With a
        // layer from -360 to 360 and a label from -100 to 100 around its origin, x may run from
        // -260 to 260, so 300 becomes 260. For a label wider than the layer the lower limit wins
        // and its left edge stays in view.
        lp.x = std::max(a.x - r.x, std::min(lp.x, a.x + a.width - (r.x + r.width)));
        lp.y = std::max(a.y - r.y, std::min(lp.y, a.y + a.height - (r.y + r.height)));
    }
    label->transform()->SetLocalPosition(Vector3(lp.x, lp.y, 0));
    label->transform()->SetLocalScale(Vector3(1, 1, 1));
    TesselLocalizeText* text = label->GetComponent<TesselLocalizeText>();
    if (!text) return;
    text->parent = Ref<Transform>(parent);
    text->Localize(keyword);
    inGameTextList.emplace_back(text);
}

// Hides every label of this parent but keeps the entries; the objects and the list are emptied
// together in ClearInGameTexts.
void UIPlay::SetLocalizeInGameTextOff(Transform* parent) {
    for (auto& ref : inGameTextList)
        if (TesselLocalizeText* t = ref.get(); t && t->parent.get() == parent) t->gameObject()->SetActive(false);
}

void UIPlay::LateUpdate() {
    for (auto& ref : inGameTextList)
        if (TesselLocalizeText* t = ref.get(); t && t->parent.id() != 0 && !t->parent && t->gameObject()->activeSelf())
            t->gameObject()->SetActive(false);
}

// ---- the result ----------------------------------------------------------------------------

void UIPlay::ChooseLayout() {
    isClearTypeNew = true;
    int rv = UserDataManager::instance()->RvTest_Case();
    bool useNew = rv == 2 || (rv == 3 && SM()->CurrentStageNo() % 4 == 0);
    bool useOld = rv == 1 || (rv == 3 && !useNew);
    if (useOld) {
        Show(uiClearNextType_Old, true);
        Show(uiClearRetryType_Old, true);
        isClearTypeNew = false;
    } else if (useNew) {
        if (KavoManager* k = Kavo()) k->CheckAdReady("double_mfzs", uiClearAddGoldType_New.get(), uiClearAddGoldType_NewVideoImage.get());
        Show(uiClearRetryType_New, true);
        Show(uiButtonNext, true);
    }
}

void UIPlay::StageResult(bool clear, int rating) {
    // A clear in mode 3 has no grades: it gets three stars and the third gold amount, or the last
    // one if there are fewer.
    if (SM()->CurrentModeNo() == 3 && clear) rating = 2;
    Log::Info(fmt::format("StageResult _clear : {}, rating : {}", clear ? "True" : "False", rating));
    ++resultSerial;
    ClearInGameTexts();
    for (auto* g : {&m_Item, &m_gameResultClear, &m_gameResultFail, &uiButtonSkipStage, &uiButtonRePlayStage, &m_uiClearRewardInfo})
        Show(*g, false);
    ChooseLayout();
    UIManager::instance()->ShowGold(true);
    KavoManager* k = Kavo();
    resultButtonsReached = false;
    if (clear) {
        // Keeps the result buttons closed while the clear sequence runs; ShowResultButtons opens
        // them at the end of the popup chain.
        isClickClearUI = false;
        if (SoundManager* s = SoundManager::instance()) s->Play(SoundType::Win);
        Show(m_gameResultClear, true);
        StartCoroutine(ClearSequence(rating));
        if (k) k->OnShowAdPlaqueOppo("game_in", Level());
    } else {
        // A failed stage has no gold or popups to wait for, so its buttons work at once.
        isClickClearUI = true;
        if (SoundManager* s = SoundManager::instance()) s->Play(SoundType::Fail);
        Show(m_gameResultFail, true);
        if (k) {
            k->OnShowAdPlaqueOppo("restart_game", Level());
            k->CheckAdReady("level_fail_mfzs", uiButtonSkipStageResult.get(), uiButtonSkipStageResultVideoImage.get());
        }
    }
    if (k) {
        k->OnTjCustom("self_ingame", "level", std::to_string(SM()->CurrentStageNo()));
        k->OnTjCustom("self_ingame", "type", std::to_string(SM()->CurrentModeNo()));
        k->OnTjCustom("self_ingame", "final", clear ? "0" : "1");
    }
}

Routine UIPlay::ClearSequence(int rating) {
    UITextManager* text = UIManager::instance()->GetUITextManager();
    // The label starts at zero and gets the real amount after the pause below.
    if (text) text->InitClearGoldValue(0);
    for (auto& s : m_gameResultStar) Show(s, false);
    UserDataManager* user = UserDataManager::instance();
    // Decided before the wait and kept, so that the branch after it acts on the same answer. With
    // a reward due, UnlockCheck is not started from here, and the chain rests until
    // SetClickClearUI is called.
    bool rewardDue = user->GetRewardIndex() != 0;
    if (!rewardDue) user->ClearUnLockRewardIndex();
    co_await WaitForSeconds(0.5f);
    if (rewardDue && m_uiClearRewardInfo) StartCoroutine(ShowRewardLater());
    else {
        Show(m_uiClearRewardInfo, false);
        UnlockCheck();
    }
    const auto& amounts = SM()->GetGoldAmount();
    // Ratings above 2 count as 2, and a short list falls back to its last entry. With amounts 10,
    // 20, 30 a rating of 2 gives 30; with only 10, 20 it gives 20. An empty list gives 0.
    int g = amounts.empty() ? 0 : amounts[static_cast<size_t>(std::min(std::min(rating, 2), static_cast<int>(amounts.size()) - 1))];
    // Kept beyond this sequence as the base of the multiplied offer and of its payment.
    clearGetGoldValue = g;
    // The gold is added by exactly one of the two routes: through the text manager if there is
    // one, otherwise straight to the user data.
    if (text) {
        text->SetClearGoldValue(g);
        text->AddGold(g);
    } else {
        user->AddGoldDrop(g);
    }
    // Ratings 0, 1 and 2 give one, two and three stars. The first appears at once and each further
    // one a quarter of a second later.
    int stars = rating <= 0 ? 1 : rating == 1 ? 2 : 3;
    for (int i = 0; i < stars && i < static_cast<int>(m_gameResultStar.size()); ++i) {
        if (i > 0) co_await WaitForSeconds(0.25f);
        Show(m_gameResultStar[static_cast<size_t>(i)], true);
    }
    if (rating >= 1) co_await WaitForSeconds(0.25f);
    // A popup still to come (the reward bar, an unlock, a group) keeps the buttons closed
    // until the result reaches them: a quick Next would miss it, and it would open over the
    // next stage.
    if (resultButtonsReached) isClickClearUI = true;
}

Routine UIPlay::ShowRewardLater() {
    // Copied before the wait, since this coroutine may wake when another result, or none, is on
    // screen.
    const int serial = resultSerial;
    co_await WaitForSeconds(1.0f);
    if (serial != resultSerial) co_return; // the result was left meanwhile
    // Activated before the message is sent, because a message does not reach a hidden object.
    Show(m_uiClearRewardInfo, true);
    if (GameObject* panel = m_uiClearRewardInfo.get()) SendMessage(panel, "SetInfo");
}

void UIPlay::UnlockCheck() {
    int m = SM()->CurrentModeNo();
    // Mode 3 is passed over as an unlock target: mode 1 leads to mode 2, and mode 2 leads to mode
    // 4.
    int next = m == 2 ? m + 2 : m + 1;
    int n = UserDataManager::instance()->CheckNextModeUnLock(m);
    // Nothing is offered when the next mode has no stages, or when the current mode is 0 or 3.
    if (TableManager::instance()->GetModeStageCount(next) == 0 || m == 0 || m == 3) n = 0;
    if ((n == 1 || n == 3) && UserDataManager::instance()->GetUnLockMode(next) == 0) {
        Log::Info(fmt::format("isNextModeLock false {} _isUnLockPopup true", m));
        StartCoroutine(UnlockPopupLater(n, next));
        // The group check is left for later so that two popups never open together; closing this
        // one is expected to resume the chain through SetClickClearUI.
        return;
    }
    GroupCheck();
}

Routine UIPlay::UnlockPopupLater(int n, int next) {
    const int serial = resultSerial;
    co_await WaitForSeconds(0.5f);
    if (serial != resultSerial) co_return;
    int m = SM()->CurrentModeNo();
    Ref<GameObject> popup;
    if (n == 1) popup = m == 2 ? uiModePrincessUnLockPopup : uiModeUnLockPopup;
    else {
        // Only the free unlock is saved here. With n equal to 1 the popup opens and the mode stays
        // as it was.
        UserDataManager::instance()->SaveUnLockMode(next);
        popup = m == 2 ? uiModeFreePrincessUnLockPopup : uiModeFreeUnLockPopup;
    }
    // A popup that this screen does not have goes on as if it had been closed.
    if (popup) Show(popup, true);
    else SetClickClearUI(false, false);
}

void UIPlay::GroupCheck() {
    int m = SM()->CurrentModeNo();
    int group = SM()->CurrentGroupNo();
    UserDataManager* user = UserDataManager::instance();
    bool done = user->ClearCurrentGroup(m, group, SM()->CurrentStageNo());
    // A group's popup is due once only: the stored flag must still be 0. Modes 0 and 3 go straight
    // to the buttons.
    if (done && m != 0 && m != 3 && user->GetModeGroupClear(m, group) == 0) {
        StartCoroutine(GroupPopupLater(m, group));
        return;
    }
    ShowResultButtons();
}

Routine UIPlay::GroupPopupLater(int mode, int group) {
    const int serial = resultSerial;
    co_await WaitForSeconds(0.5f);
    if (serial != resultSerial) co_return;
    // Saved before the popup opens or the fallback below runs. Both ways on lead through
    // GroupCheck again, which would start this coroutine anew if the flag were still 0.
    UserDataManager::instance()->SaveModeGroupClear(mode, group);
    if (GameObject* popup = uiGroupClearPopup.get()) {
        popup->SetActive(true);
        SendMessage(popup, "Init");
    } else {
        SetClickClearUI(false, false);
    }
}

void UIPlay::ShowResultButtons() {
    isClickClearUI = true;
    // Tells ClearSequence, which may still be showing stars, that no popup is pending and that it
    // may leave the buttons open.
    resultButtonsReached = true;
    if (isClearTypeNew) {
        if (Animation* gauge = aniGauge.get()) gauge->Play();
        Show(uiButtonClearAddGold, true);
    } else {
        // No gauge here: the offer is the multiplier as it stands, and the button says so.
        if (UITextManager* text = UIManager::instance()->GetUITextManager())
            text->SetClearAddGoldValue(clearGetGoldValue * SM()->GoldDoubleValue());
        if (KavoManager* k = Kavo())
            k->CheckAdReady("double_mfzs", uiButtonClearAddGold_Old.get(), uiButtonClearAddGold_OldVideoImage.get());
    }
    if (KavoManager* k = Kavo()) k->OnShowQv();
}

// Picks the point where the result chain resumes. The first flag restarts it at the unlock check
// and wins over the second; with both false it goes on at the group check; the second alone goes
// straight to the buttons.
void UIPlay::SetClickClearUI(bool isUnLodk, bool isShop) {
    if (isUnLodk) UnlockCheck();
    else if (!isShop) GroupCheck();
    else ShowResultButtons();
}

void UIPlay::AniEndEvent_Result(int value) {
    // The multiplier is stored along with the label because PayMultipliedGold reads it back from
    // the stage manager. With 200 gold won and a value of 4, the label shows 800 and 800 is what
    // gets paid.
    SM()->SetGoldDoubleValue(value);
    if (UITextManager* text = UIManager::instance()->GetUITextManager()) text->SetClearAddGoldValue(clearGetGoldValue * value);
}

void UIPlay::ClearAddGoldReward_OnClick() {
    if (!isClickClearUI || isClearGetGold || StageChanging()) return;
    if (isClearTypeNew)
        if (Animation* gauge = aniGauge.get()) gauge->Stop();
    GameObject* button = (isClearTypeNew ? uiButtonClearAddGold : uiButtonClearAddGold_Old).get();
    // Taken now, since the coins start from this point after the video.
    Vector3 from = button ? button->transform()->position() : Vector3(0);
    KavoManager* k = Kavo();
    if (!k) return;
    // The callback runs later, perhaps after this screen is gone, so it holds a checked reference
    // and the number of the result it belongs to.
    Ref<UIPlay> self(this);
    int serial = resultSerial;
    k->OnShowAd("double_mfzs", [self, serial, from] {
        UIPlay* me = self.get();
        // A video that ends after the player has left this result pays nothing here.
        if (!me || serial != me->resultSerial || me->isClearGetGold) return;
        me->OnMultipliedGoldReward(from);
    });
}

void UIPlay::OnMultipliedGoldReward(Vector3 from) {
    PayMultipliedGold(from);
    if (isClearTypeNew) {
        Show(uiButtonClearAddGold, false);
        Show(uiButtonNext, false);
        Show(uiButtonContinue, true);
    } else {
        Show(uiButtonClearAddGold_Old, false);
    }
    // Started for either layout; the serial lets a press of Next or Continue during the wait
    // cancel it.
    StartCoroutine(NextStageLater(resultSerial));
}

// The whole amount goes into the save at once, before a coin moves: the coins only carry
// the counter up as they land (UITextManager holds the difference), so a game killed while
// they fly has already kept the gold it showed as won.
void UIPlay::PayMultipliedGold(Vector3 from) {
    if (isClearGetGold) return;
    isClearGetGold = true;
    int multiplier = SM()->GoldDoubleValue();
    int total = clearGetGoldValue * multiplier;
    // The coin count grows with the multiplier: 3 gives 19 coins. For a total of 600 each carries
    // 31, which makes 589, and the first coin takes the remaining 11 as well, so the sum is exact.
    int k = multiplier * 3 + 10;
    if (k <= 0) k = 1;
    int each = total / k;
    int rest = total - each * k;
    UIManager* ui = UIManager::instance();
    UITextManager* text = ui->GetUITextManager();
    // Held before the save grows, so the counter already knows which part of the new total has yet
    // to arrive.
    if (text) text->HoldGold(total);
    UserDataManager::instance()->AddGold(total);
    int inFlight = 0;
    for (int i = 0; i < k; ++i) {
        float dx = Random::Range(-2.5f, 2.5f), dy = Random::Range(-2.5f, 2.5f);
        int amount = each + (i == 0 ? rest : 0);
        Item_Drop* drop = ui->DropItem(ItemType::Gold, from, from + Vector3(dx, dy, 0), amount, i, true);
        if (drop && text) {
            drop->prepaid = true;
            // Counts only coins that were really made. If DropItem returns null for two coins of
            // 31 out of 600, this ends at 538 and the missing 62 are released after the loop.
            inFlight += amount;
        }
    }
    // Gold no coin could carry shows at once.
    if (text && inFlight < total) text->ReleaseGold(total - inFlight);
}

// Goes on 2 s after the multiplied gold, and not before the coins have landed and the
// counter has rolled, so the player sees the gold arrive. Whatever moved the screen on
// meanwhile (Next or Continue, a retry, the way out) wins: this result is then over.
Routine UIPlay::NextStageLater(int serial) {
    co_await WaitForSeconds(2.0f);
    UITextManager* text = UIManager::instance()->GetUITextManager();
    float waited = 0;
    // Bounded by kMaxGoldWait, which starts counting after the first two seconds, so a coin that
    // never lands cannot hold the player here. Without a text manager there is nothing to wait
    // for.
    while (text && !text->GoldSettled() && waited < kMaxGoldWait && serial == resultSerial) {
        co_await NextFrame();
        waited += Time::deltaTime();
    }
    if (serial == resultSerial) NextStage();
}

void UIPlay::NextStage_OnClick() {
    // NextStage makes the same test, but it is needed here too, or a refused press would still
    // reach the ad call.
    if (!isClickClearUI || StageChanging()) return;
    if (KavoManager* k = Kavo()) k->OnShowAdPlaqueNoOppo("game_in", Level());
    NextStage();
}

void UIPlay::NextStage() {
    if (!isClickClearUI || StageChanging()) return;
    StageManager* sm = SM();
    int mode = sm->CurrentModeNo();
    // Mode 3 does not run on to a following stage: it returns to the lobby, and the interstitial
    // is requested after that.
    if (mode == 3) {
        Show(m_gameResultClear, false);
        Show(m_gameResultFail, false);
        OnPlayExit();
        AppLovinManager::instance()->ShowInterAd(AdsType::InterClearNextChallenge, [](int) {});
        return;
    }
    if (mode != 0) {
        if (KavoManager* k = Kavo()) k->OnHideQv();
        BaseRoomManager* base = BaseRoomManager::instance();
        // The result stays up behind this popup, and no stage change starts.
        if (base && base->IsNewOpen()) {
            Show(uiBaseUnlockPopup, true);
            return;
        }
        // An interval of 5 sends the player to the base after stages 5, 10 and so on, if a visitor
        // remains. The interval is tested for being positive first, as the remainder would
        // otherwise divide by zero.
        if (base && base->Unlock() && base->VisitorPopupInterval() > 0 &&
            sm->CurrentStageNo() % base->VisitorPopupInterval() == 0 && UserDataManager::instance()->IsRemainVisitor()) {
            base->Enter(2);
            return;
        }
    }
    Show(m_gameResultClear, false);
    Show(m_gameResultFail, false);
    // After the last stage of a mode the player goes to the lobby: with 50 stages, clearing stage
    // 50 ends here. Mode 0 is exempt from the count.
    if (mode != 0 && sm->CurrentStageNo() >= TableManager::instance()->GetModeStageCount(mode)) {
        OnPlayExit();
        return;
    }
    sm->NextStage(false);
}

void UIPlay::RetryStage_OnClick(int fail) {
    if (!isClickClearUI || PunchInFlight() || StageChanging()) return;
    KavoManager* k = Kavo();
    if (k) {
        // A fail of 1 uses the ad placement for a lost stage; other values use the pause
        // placement.
        if (fail == 1) k->OnShowAdPlaqueNoOppo("restart_game", Level());
        else k->OnShowAdPlaque("pause", Level());
        k->OnHideQv();
    }
    if (SM()->CurrentModeNo() != 0) {
        // The panel still on screen decides the event name, so this has to come before RetryStage.
        // With neither panel up, nothing is logged.
        if (Shown(m_gameResultClear)) LogStageEvent("StageRetry_Clear");
        else if (Shown(m_gameResultFail)) LogStageEvent("StageRetry_Fail");
    }
    SM()->RetryStage();
}

void UIPlay::RePlayStage_OnClick() {
    if (!isClickClearUI || PunchInFlight() || StageChanging()) return;
    if (KavoManager* k = Kavo()) {
        k->OnShowAdPlaque("pause", Level());
        k->OnHideQv();
    }
    LogStageEvent("StageRePlay");
    SM()->RetryStage();
}

void UIPlay::SkipStage_OnClick() {
    if (!isClickClearUI || !SM()->CurrentStage() || !GameManager::instance()->GetPlayer() || PunchInFlight() ||
        StageChanging())
        return;
    KavoManager* k = Kavo();
    if (!k) return;
    k->OnShowAd("level_fail_mfzs", [this] {
        SM()->SkipStage([this](int) {
            // The panels go only when SkipStage calls back, so the result stays visible through
            // the video and the start of the skip.
            if (KavoManager* kk = Kavo()) kk->OnHideQv();
            Show(m_gameResultClear, false);
            Show(m_gameResultFail, false);
        });
    });
}

// Hides the two panels and nothing else: resultSerial is unchanged, so delayed steps of this
// result go on.
void UIPlay::OffGameResult() {
    Show(m_gameResultClear, false);
    Show(m_gameResultFail, false);
}

void UIPlay::OnPlayExit() {
    if (KavoManager* k = Kavo()) k->OnHideQv();
    UIManager* ui = UIManager::instance();
    // The loading screen goes up first, to cover the removal of the stage and the switch to the
    // lobby.
    if (GameObject* loading = ui->StageLoading()) {
        loading->SetActive(true);
        if (auto* anim = loading->GetComponent<Animation>()) anim->Play("UI_Loading_02");
    }
    SM()->ExitStage();
    ui->SetLobby();
    Init();
}

void UIPlay::PlayExit_OnClick() {
    // The popup chain is not tested here, so the player may leave in mid-stage or while a result
    // is still unfolding; the Init below then cancels the delayed popups.
    if (PunchInFlight() || StageChanging()) return;
    KavoManager* k = Kavo();
    if (k) {
        k->OnShowAdPlaque("back", Level());
        k->OnHideQv();
    }
    UIManager* ui = UIManager::instance();
    if (GameObject* loading = ui->StageLoading()) {
        loading->SetActive(true);
        if (auto* anim = loading->GetComponent<Animation>()) anim->Play("UI_Loading_02");
    }
    LogStageEvent("ExitStage");
    StageManager* sm = SM();
    sm->ExitStage();
    UILobby* lobby = ui->UiLobby();
    // Read before SetLobby, so that nothing the lobby does while opening can alter the mode handed
    // back to it below.
    int rememberedMode = lobby ? lobby->gotoMod : 0;
    ui->SetLobby();
    Init();
    if (sm->CurrentModeNo() == 0) return;
    playExitClickCount += 1;
    int every = sm->ShowStepExitVisitRoomPopup();
    // With a step of 3, every third exit qualifies, and the count restarts even if the visit then
    // fails its conditions. A step of 0 or less turns the visits off.
    if (every > 0 && playExitClickCount % every == 0) {
        playExitClickCount = 0;
        BaseRoomManager* base = BaseRoomManager::instance();
        if (base && base->Unlock() && UserDataManager::instance()->IsRemainVisitor() && sm->CurrentModeNo() != 3) {
            if (lobby) lobby->lobyGotoMode = rememberedMode;
            base->Enter(1);
            return;
        }
    }
    // Reached only when no visit began, so one exit never leads to both the base and this
    // interstitial.
    AppLovinManager::instance()->ShowInterAd(AdsType::InterExitStage, [](int) {});
}
