/*
 * Stands between the game and the Qv services: videos, interstitials, banner, native slots,
 * statistics and the channel's settings entries. Awake publishes the shared instance, and other
 * screens reach the manager through it. Ad requests pass through the channel test first, then,
 * depending on the kind of ad, through readiness, level, purchase and new-player tests. Rewarded
 * videos report back through a callback, and failures end in the tip line. The new-player flag
 * lives in the settings store, so it outlasts a session.
 */
#include "meta/KavoManager.h"

#include "data/UserDataManager.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/store/SettingsStore.h"
#include "meta/TimeManager.h"
#include "meta/UIBackKey.h"
#include "meta/UiHooks.h"
#include "meta/VideoData.h"
#include "services/Qv.h"

#include <fmt/format.h>

namespace {
const char* kTipNoVideo = "沒有视频广告";
const char* kTipVideoFailed = "打开视频失败";
} // namespace

void KavoManager::Reflect(TypeBuilder<KavoManager>& t) {
    t.Field("m_mainHT", &KavoManager::m_mainHT);
    t.Field("m_bottomHT", &KavoManager::m_bottomHT);
    t.Field("mainSlot", &KavoManager::mainSlot);
    t.Field("bottomSlot", &KavoManager::bottomSlot);
    t.Field("m_tip", &KavoManager::m_tip);
    t.Field("m_exitPanel", &KavoManager::m_exitPanel);
    t.Field("m_bGM", &KavoManager::m_bGM);
    t.Field("m_timeManager", &KavoManager::m_timeManager);
    t.Method("OnShowQv", &KavoManager::OnShowQv);
    t.Method("OnHideQv", &KavoManager::OnHideQv);
    t.Method("ShowAdBanner", &KavoManager::ShowAdBanner);
    t.Method("HideAdBanner", &KavoManager::HideAdBanner);
}

// ---- life -------------------------------------------------------------------------------

void KavoManager::Awake() {
    // The whole tree it sits in stays for the run.
    gameObject()->transform()->root()->gameObject()->dontDestroyOnLoad = true;
    gameObject()->dontDestroyOnLoad = true;
    instance = Ref<KavoManager>(this);
}

void KavoManager::Start() {
    OnTjCustom("app_loading_show");
    StartCoroutine(NewUserRoutine());
    // A missing setting counts as sound on.
    if (SettingsStore::Main().GetInt("Sound", 1) == 1)
        if (AudioSource* music = m_bGM.get()) music->SetEnabled(true);
}

void KavoManager::OnDestroy() {
    // Only the published manager clears the reference, so destroying a second one does not unhook
    // the one in use.
    if (instance.get() == this) instance.reset();
}

void KavoManager::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // What is open on top closes first, the exit panel included.
    if (UIBackKey::CloseTop()) return;
    // The channel's own exit page takes precedence; the game's panel is used only where there is
    // none.
    if (Qv::PayManager().SupportsExitPage()) Qv::PayManager().OpenExitPage();
    else if (GameObject* panel = m_exitPanel.get()) panel->SetActive(true);
}

// The player counts as new until this delay has passed once. Quitting earlier leaves the stored
// flag at its default of 1, so the wait begins again at the next start.
Routine KavoManager::NewUserRoutine() {
    co_await WaitForSeconds(kNewUserSeconds);
    StartGetNewUser();
}

Routine KavoManager::NotNewUserLogRoutine() {
    co_await WaitForSeconds(kNewUserLogSeconds);
    SetNewUser();
}

void KavoManager::StartGetNewUser() {
    SetIsNewUser(0);
    StartCoroutine(NotNewUserLogRoutine());
}

void KavoManager::SetNewUser() {
    SetIsNewUser(0);
    Log::Error("已经不是新用户");
}

// A store without this key means a new player, so interstitials are held back by default.
int KavoManager::isNewUser() const { return SettingsStore::Main().GetInt("isNewUser", 1); }
void KavoManager::SetIsNewUser(int value) { SettingsStore::Main().SetInt("isNewUser", value); }

int KavoManager::CurrentLevel() {
    UserDataManager* user = UserDataManager::instance();
    // Progress is taken from mode 1 alone, and is 0 while there is no user data.
    return user ? user->GetModeLastClearStageNo(1) : 0;
}

// ---- channel and values ---------------------------------------------------------------------

bool KavoManager::GetChannel(const std::string& text) {
    // Matches a part of the name: searching for "abc" also accepts a channel called "abc_2". The
    // overload without an argument compares whole names instead.
    return Qv::CoreManager().ChannelName().find(text) != std::string::npos;
}

// On these two channels the ad paths are bypassed: rewards are given without a video, and banner,
// interstitials and native slots are not opened.
bool KavoManager::GetChannel() {
    std::string channel = Qv::CoreManager().ChannelName();
    return channel == "sucai" || channel == "common";
}

std::string KavoManager::GetCompany() { return Qv::CoreManager().ConfigValue("Email"); }

void KavoManager::OnTjCustom(const std::string& eventId) { Qv::StatisticsManager().CustomEvent(eventId); }

void KavoManager::OnTjCustom(const std::string& eventId, const std::string& key, const std::string& value) {
    Qv::StatisticsManager().CustomEvent(eventId, key, value);
}

// ---- rewarded videos ------------------------------------------------------------------------

void KavoManager::OnShowAd(const std::string& placement, std::function<void()> onRewarded) {
    if (GetChannel()) {
        // The reward runs inside this call here, but later, from the ad's callback, on other
        // channels. Callers must have their state ready before calling.
        if (onRewarded) onRewarded();
        return;
    }
    if (!Qv::ADManager().IsReady(placement)) {
        ShowTip(kTipNoVideo);
        return;
    }
    OnTjCustom("ad_video_ready", "ad_pos", placement);
    Ref<KavoManager> self(this);
    // The reward does not depend on this manager still existing; only the failure tip does, hence
    // the weak reference. Whatever the reward touches must be guarded by the caller's own
    // callback.
    Qv::ADManager().Open(placement, [self, onRewarded = std::move(onRewarded)](ADResult result, const QvAdParams&) {
        if (result == ADResult::Success && onRewarded) {
            onRewarded();
            return;
        }
        if (KavoManager* k = self.get()) k->ShowTip(kTipVideoFailed);
    });
}

void KavoManager::CheckAdReady(const std::string& placement, GameObject* button, GameObject* videoIcon) {
    if (videoIcon) CheckAdReady(videoIcon);
    // Hides the whole button while no video is ready, except on the channels where OnShowAd
    // rewards without one. The icon is decided separately and may be hidden on a visible button.
    if (button) button->SetActive(Qv::ADManager().IsReady(placement) || GetChannel());
}

void KavoManager::CheckAdReady(GameObject* videoIcon) {
    // The icon is on unless the remote switch is exactly "0", so other values leave it shown.
    if (videoIcon) videoIcon->SetActive(Qv::CoreManager().RemoteSwitch("vlogo") != "0");
}

void KavoManager::CheckLogoReady(const std::string& placement, GameObject* videoIcon) {
    if (!videoIcon) return;
    // Unlike CheckAdReady, this ties the icon itself to the placement being ready and leaves the
    // button alone.
    videoIcon->SetActive(Qv::CoreManager().RemoteSwitch("vlogo") != "0" && Qv::ADManager().IsReady(placement));
}

bool KavoManager::CheckAdReady(const std::string& placement) { return Qv::ADManager().IsReady(placement); }

// ---- interstitials --------------------------------------------------------------------------

bool KavoManager::MayShowInterstitial(const std::string& placement, int level) {
    // All tests have to pass. The channel and purchase tests come first, so the ad service is not
    // asked about a level when the answer is already no.
    if (GetChannel() || AdsRemoved()) return false;
    if (!Qv::ADManager().MayOpenInLevel(placement, level)) return false;
    return isNewUser() == 0;
}

void KavoManager::OnShowAdPlaque(const std::string& placement, int level, std::function<void()> callback) {
    (void)callback;
    if (MayShowInterstitial(placement, level)) Qv::ADManager().Open(placement);
}

void KavoManager::OnShowAdPlaqueNoOppo(const std::string& placement, int level, std::function<void()> callback) {
    (void)callback;
    // This and OnShowAdPlaqueOppo split the channels between them: for the same event a caller can
    // call both, and at most one opens an ad.
    if (GetChannel("oppo")) {
        Log::Error("oppo插屏页面打开主动弹出");
        return;
    }
    if (MayShowInterstitial(placement, level)) Qv::ADManager().Open(placement);
}

void KavoManager::OnShowAdPlaqueOppo(const std::string& placement, int level, std::function<void()> callback) {
    (void)callback;
    if (!GetChannel("oppo")) return;
    if (MayShowInterstitial(placement, level)) Qv::ADManager().Open(placement);
}

// ---- banner and native slots ------------------------------------------------------------------

AdSlotRect KavoManager::SlotOf(const Vector4& r) { return AdSlotRect{r.x, r.y, r.z, r.w}; }

void KavoManager::ShowAdBanner() {
    // Tested at each call, so a purchase made during the session keeps the banner from opening
    // again, also when OnHideMSG tries to bring it back.
    if (GetChannel() || AdsRemoved()) return;
    Qv::ADManager().Open(VideoData::b_banner);
}

// Bought remove ads (or the bundle): no banner and no interstitials, rewarded videos stay.
bool KavoManager::AdsRemoved() {
    // While there is no user data, ads count as not removed.
    if (!UserDataManager::IsInstance()) return false;
    UserDataManager* user = UserDataManager::instance();
    return user->BuyRemoveAds() == 1 || user->BuyAllBundle() == 1;
}

void KavoManager::HideAdBanner() { Qv::ADManager().Close(VideoData::b_banner); }

void KavoManager::OnShowQv() {
    if (GetChannel()) return;
    if (GameObject* slot = m_mainHT.get()) slot->SetActive(true);
    // The slot object is shown at once, while the ad itself opens in it when it becomes ready.
    Qv::ADManager().OpenNativeInSlotWhenReady(SlotOf(mainSlot), VideoData::n_mini_video);
}

void KavoManager::OnHideQv() {
    if (GameObject* slot = m_mainHT.get()) slot->SetActive(false);
    Qv::ADManager().Close(VideoData::n_mini_video);
}

void KavoManager::OnShowMSG(const std::string& placement) {
    (void)placement; // the message slot always serves "load_msg"
    if (GetChannel()) return;
    if (GameObject* slot = m_bottomHT.get()) slot->SetActive(true);
    Qv::ADManager().OpenNativeInSlot(SlotOf(bottomSlot), VideoData::n_load_msg);
    // The banner gives way while the message slot is up; OnHideMSG asks for it again.
    HideAdBanner();
}

void KavoManager::OnHideMSG(const std::string& placement) {
    if (GameObject* slot = m_bottomHT.get()) slot->SetActive(false);
    ShowAdBanner();
    Qv::ADManager().Close(placement);
}

// ---- settings popup entries ---------------------------------------------------------------------

void KavoManager::OnShowBtnByChanel(GameObject* fkBtn, GameObject* moreGameBtn, GameObject* yhBtn, GameObject* ysBtn,
                                    GameObject* fkPanel, GameObject* oppoText, GameObject* fkEmailText) {
    bool vivo = GetChannel("vivo");
    bool oppo = GetChannel("oppo");
    if (fkBtn) {
        fkBtn->SetActive(vivo);
        // Held by reference because the click may come after the panel is destroyed; it then does
        // nothing.
        Ref<GameObject> panel(fkPanel);
        UiHooks::SetOnClick(fkBtn, [panel] {
            if (GameObject* p = panel.get()) p->SetActive(true);
        });
    }
    if (moreGameBtn) {
        // Needs both the matching channel and an exit page in the pay service; otherwise the
        // button stays hidden, though its click is still wired.
        moreGameBtn->SetActive(oppo && Qv::PayManager().SupportsExitPage());
        UiHooks::SetOnClick(moreGameBtn, [] { Qv::PayManager().OpenMoreGames(); });
    }
    if (fkEmailText) {
        // The address is filled in only on the channel where the line is visible.
        if (vivo) UiHooks::SetText(fkEmailText, fmt::format("反馈邮箱:{}", GetCompany()));
        fkEmailText->SetActive(vivo);
    }
    if (oppoText) oppoText->SetActive(oppo);
    if (yhBtn) UiHooks::SetOnClick(yhBtn, [] { Qv::CoreManager().OpenUserAgreement(); });
    if (ysBtn) UiHooks::SetOnClick(ysBtn, [] { Qv::CoreManager().OpenPrivacyPolicy(); });
}

// ---- tip line ------------------------------------------------------------------------------------

void KavoManager::ShowTip(const std::string& text) {
    // Recorded even when there is no tip object to display it.
    lastTip = text;
    GameObject* tip = m_tip.get();
    if (!tip) return;
    if (setTipText) setTipText(text);
    Transform* t = tip->transform();
    // Without this the earlier rise would keep moving the same object, and its completion would
    // hide the new tip too soon.
    Tween::Kill(t); // a new tip starts the rise again
    tip->SetActive(true);
    t->SetLocalPosition(Vector3(0, kTipStartY, 0));
    // Real time, so a tip shown while the game is paused (the exit panel) still goes away.
    Tween::LocalMoveY(t, kTipEndY, kTipSeconds).SetUnscaledTime().OnComplete([tip = Ref<GameObject>(tip)] {
        // The tip may be destroyed during the rise, so the reference is tested before hiding it.
        if (tip) tip->SetActive(false);
    });
}
