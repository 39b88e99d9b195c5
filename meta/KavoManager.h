#pragma once
// The game's single point of contact with the China publisher's SDK (Qv). Screens ask it
// to show or check an ad by placement name; it adds the game's own rules on top:
//   - test channels ("sucai", "common") open no interstitial, banner or native ad, show
//     reward buttons without an ad and grant rewards at once;
//   - "oppo" channels show the only-oppo interstitials and not the no-oppo ones;
//   - while "isNewUser" (settings store, 1 when absent) is not 0, no interstitial opens;
//     the flag drops to 0 five seconds into the first run;
//   - ad failures flash the tip line;
//   - a player who bought remove ads or the bundle gets no banner and no interstitial.
// On the back key (Escape) it closes the top open popup (UIBackKey), and only when none is
// open does it open the SDK's exit page (or the game's exit panel).
//
// Not a scene singleton: `instance` is the live object, set when it is created; it lives
// for the whole run (its scene root survives scene loads).
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <string>

class AudioSource;
class GameObject;
class TimeManager;
struct AdSlotRect;

class KavoManager : public Behaviour {
public:
    static inline Ref<KavoManager> instance;

    // ---- scene references and values ----
    Ref<GameObject> m_mainHT;     // slot object of the "mini_video" native ad (result screens)
    Ref<GameObject> m_bottomHT;   // slot object of the "load_msg" native ad (under popups)
    Vector4 mainSlot{90, 1100, 900, 520};     // the slots on the screen: x, y, width, height (design pixels)
    Vector4 bottomSlot{0, 1600, 1080, 320};
    Ref<GameObject> m_tip;        // the one-line tip for ad failures
    Ref<GameObject> m_exitPanel;  // the game's exit panel (ExitPanelScript)
    Ref<AudioSource> m_bGM;       // background music source
    Ref<TimeManager> m_timeManager;

    // The tip's label: the UI side points this at its text widget.
    std::function<void(const std::string&)> setTipText;
    std::string lastTip;

    // ---- rewarded videos ----
    // `onRewarded` runs only after a successful video (at once on a test channel).
    void OnShowAd(const std::string& placement, std::function<void()> onRewarded);
    // Shows `button` while the placement is ready (always on a test channel) and sets the
    // video icon; either may be null.
    void CheckAdReady(const std::string& placement, GameObject* button, GameObject* videoIcon);
    // The video icon alone: shown unless the "vlogo" switch reads "0".
    void CheckAdReady(GameObject* videoIcon);
    // The icon only while the switch allows it and the placement is ready.
    void CheckLogoReady(const std::string& placement, GameObject* videoIcon);
    // The SDK's own readiness (also on a test channel).
    bool CheckAdReady(const std::string& placement);

    // ---- interstitials (level: the last cleared stage of mode 1; the callback is not used) ----
    void OnShowAdPlaque(const std::string& placement, int level, std::function<void()> callback = nullptr);
    void OnShowAdPlaqueNoOppo(const std::string& placement, int level, std::function<void()> callback = nullptr);
    void OnShowAdPlaqueOppo(const std::string& placement, int level, std::function<void()> callback = nullptr);

    // ---- banner and native slots ----
    void ShowAdBanner();
    void HideAdBanner();
    void OnShowQv();
    void OnHideQv();
    void OnShowMSG(const std::string& placement);
    void OnHideMSG(const std::string& placement);

    // Channel-dependent entries of the settings popup; every argument may be null.
    void OnShowBtnByChanel(GameObject* fkBtn, GameObject* moreGameBtn, GameObject* yhBtn, GameObject* ysBtn,
                           GameObject* fkPanel, GameObject* oppoText, GameObject* fkEmailText);

    // ---- statistics, channel, values ----
    void OnTjCustom(const std::string& eventId);
    void OnTjCustom(const std::string& eventId, const std::string& key, const std::string& value);
    // The channel name contains `text`.
    bool GetChannel(const std::string& text);
    // The channel is a test channel.
    bool GetChannel();
    // The SDK's configuration value "Email".
    std::string GetCompany();

    // Shows the tip line at local (0, 300, 0), moves it to local y 600 over one second of
    // real time, then hides it. A new tip restarts the move.
    void ShowTip(const std::string& text);

    int isNewUser() const;
    void SetIsNewUser(int value);
    void StartGetNewUser();
    void SetNewUser();

    // The level that interstitial requests pass: the last cleared stage of mode 1.
    static int CurrentLevel();
    // Remove ads or the bundle is bought.
    static bool AdsRemoved();

    static constexpr float kTipStartY = 300;
    static constexpr float kTipEndY = 600;
    static constexpr float kTipSeconds = 1;
    static constexpr float kNewUserSeconds = 5;
    static constexpr float kNewUserLogSeconds = 60;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<KavoManager>& t);

private:
    Routine NewUserRoutine();
    Routine NotNewUserLogRoutine();
    bool MayShowInterstitial(const std::string& placement, int level);
    static AdSlotRect SlotOf(const Vector4& r);
};
