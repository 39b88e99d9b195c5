#pragma once
// A debug popup that stands for an ad: its OK button answers the stored callback with 1
// (watched). Nothing in the game stores a callback in it yet; the screen manager's request
// to show it only hides it.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

#include <functional>

class UIAdsTestPopup : public Behaviour {
public:
    void Show(std::function<void(int)> callback);
    void Ok_OnClick();
    bool HasCallback() const { return static_cast<bool>(callback_); }

    static void Reflect(TypeBuilder<UIAdsTestPopup>& t);

private:
    std::function<void(int)> callback_;
};
