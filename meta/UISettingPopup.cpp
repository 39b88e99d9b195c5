/*
 * Shows the saved sound and vibration switches and changes them at a tap. OnEnable loads both into
 * `sound` and `vibrate`; a switch handler flips its copy, redraws the check mark and saves at
 * once, so closing has nothing left to save. A sound change also goes through ApplySound, while
 * vibration is only stored here. KavoManager, when present, sets up the channel buttons and the
 * message slot.
 */
#include "meta/UISettingPopup.h"

#include "core/GameManager.h"
#include "data/UserDataManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "meta/KavoManager.h"

void UISettingPopup::Reflect(TypeBuilder<UISettingPopup>& t) {
    t.Field("url_Twitter", &UISettingPopup::url_Twitter);
    t.Field("url_Instagram", &UISettingPopup::url_Instagram);
    t.Field("url_Facebook", &UISettingPopup::url_Facebook);
    t.Field("url_Youtube", &UISettingPopup::url_Youtube);
    t.Field("url_Marlo", &UISettingPopup::url_Marlo);
    t.Field("check_Sound", &UISettingPopup::check_Sound);
    t.Field("check_Vibrate", &UISettingPopup::check_Vibrate);
    t.Field("restore", &UISettingPopup::restore);
    t.Field("ys", &UISettingPopup::ys);
    t.Field("xy", &UISettingPopup::xy);
    t.Field("moreGameBtn", &UISettingPopup::moreGameBtn);
    t.Field("vivo", &UISettingPopup::vivo);
    t.Field("oppo", &UISettingPopup::oppo);
    t.Method("Show", &UISettingPopup::Show);
    t.Method("Sound_OnClick", &UISettingPopup::Sound_OnClick);
    t.Method("Vibrate_OnClick", &UISettingPopup::Vibrate_OnClick);
    t.Method("Twitter_OnClick", &UISettingPopup::Twitter_OnClick);
    t.Method("Instagram_OnClick", &UISettingPopup::Instagram_OnClick);
    t.Method("Facebook_OnClick", &UISettingPopup::Facebook_OnClick);
    t.Method("Youtube_OnClick", &UISettingPopup::Youtube_OnClick);
    t.Method("Marlo_OnClick", &UISettingPopup::Marlo_OnClick);
    t.Method("Title_OnClick", &UISettingPopup::Title_OnClick);
    t.Method("Close_OnClick", &UISettingPopup::Close_OnClick);
}

namespace {
void SetShown(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
} // namespace

void UISettingPopup::OnEnable() {
    // Title taps count within one opening: 4 taps, a close and 3 more after reopening give a count
    // of 3, not 7.
    GameManager::instance()->SetDebugClickCount(0);
    UserDataManager* user = UserDataManager::instance();
    // Only a stored 1 means on; any other value shows the switch as off.
    sound = user->Sound() == 1;
    vibrate = user->Vibration() == 1;
    SetShown(check_Sound, sound);
    SetShown(check_Vibrate, vibrate);
    SetShown(restore, false);
    if (KavoManager* k = KavoManager::instance.get()) {
        k->OnShowBtnByChanel(nullptr, moreGameBtn.get(), xy.get(), ys.get(), nullptr, oppo.get(), vivo.get());
        // Paired with the OnHideMSG in Close_OnClick. Code that deactivates the popup in another
        // way has to hide the slot itself.
        k->OnShowMSG("load_msg");
    }
}

// Works at two levels: the music source is enabled or disabled, and the listener's volume goes to
// 1 or 0. Without a KavoManager or a music source the volume is still set. Nothing is saved here;
// Sound_OnClick does that before calling.
void UISettingPopup::ApplySound(bool on) {
    if (KavoManager* k = KavoManager::instance.get())
        if (AudioSource* music = k->m_bGM.get()) music->SetEnabled(on);
    AudioListener::SetVolume(on ? 1.0f : 0.0f);
}

void UISettingPopup::Sound_OnClick() {
    sound = !sound;
    SetShown(check_Sound, sound);
    UserDataManager::instance()->SaveSound(sound);
    ApplySound(sound);
}

void UISettingPopup::Vibrate_OnClick() {
    vibrate = !vibrate;
    SetShown(check_Vibrate, vibrate);
    UserDataManager::instance()->SaveVibration(vibrate);
}

void UISettingPopup::OpenUrl(const std::string& url) { Application::OpenURL(url); }
void UISettingPopup::Twitter_OnClick() { OpenUrl(url_Twitter); }
void UISettingPopup::Instagram_OnClick() { OpenUrl(url_Instagram); }
void UISettingPopup::Facebook_OnClick() { OpenUrl(url_Facebook); }
void UISettingPopup::Youtube_OnClick() { OpenUrl(url_Youtube); }
void UISettingPopup::Marlo_OnClick() { OpenUrl(url_Marlo); }

// Only raises the count. GameManager holds it, so it outlasts the closing of the popup and can
// still be checked afterwards, until the next OnEnable sets it to 0.
void UISettingPopup::Title_OnClick() {
    GameManager* gm = GameManager::instance();
    gm->SetDebugClickCount(gm->DebugClickCount() + 1);
}

void UISettingPopup::Close_OnClick() {
    gameObject()->SetActive(false);
    if (KavoManager* k = KavoManager::instance.get()) k->OnHideMSG("load_msg");
}

void UISettingPopup::Show() { gameObject()->SetActive(true); }
