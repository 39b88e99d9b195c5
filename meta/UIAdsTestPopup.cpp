#include "meta/UIAdsTestPopup.h"

#include "engine/scene/GameObject.h"

void UIAdsTestPopup::Reflect(TypeBuilder<UIAdsTestPopup>& t) { t.Method("Ok_OnClick", &UIAdsTestPopup::Ok_OnClick); }

void UIAdsTestPopup::Show(std::function<void(int)> callback) { callback_ = std::move(callback); }

void UIAdsTestPopup::Ok_OnClick() {
    // Forgotten before the call: a callback that opens the popup again stores a new one.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback(1);
    gameObject()->SetActive(false);
}
