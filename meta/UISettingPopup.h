#pragma once
// The settings popup: sound and vibration switches, the publisher's agreement, privacy and
// channel entries, the publisher's social pages, and the hidden tap counter on the title
// (seven taps, then closing the popup, turn debug mode on: the close button also calls
// UIManager.SetDebug, which checks the count).
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

class UISettingPopup : public Behaviour {
public:
    void OnEnable() override;
    // Opens the popup (bound to the buttons that open it).
    void Show();
    void Sound_OnClick();
    void Vibrate_OnClick();
    void Twitter_OnClick();
    void Instagram_OnClick();
    void Facebook_OnClick();
    void Youtube_OnClick();
    void Marlo_OnClick();
    void OpenUrl(const std::string& url);
    void Title_OnClick();
    void Close_OnClick();

    // Set in the scene.
    std::string url_Twitter, url_Instagram, url_Facebook, url_Youtube, url_Marlo;
    Ref<GameObject> check_Sound, check_Vibrate;
    Ref<GameObject> restore;
    Ref<GameObject> ys, xy, moreGameBtn;
    Ref<GameObject> vivo, oppo;

    // The switches as shown.
    bool sound = true;
    bool vibrate = true;

    static void Reflect(TypeBuilder<UISettingPopup>& t);

    // Music and volume follow the sound switch (also used at start-up by the tests' view).
    static void ApplySound(bool on);
};
