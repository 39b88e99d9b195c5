/*
 * Shows the notice object whose place in the list equals the error's number, and restarts its
 * clip.
 */
#include "meta/UIErrorPopup.h"

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

void UIErrorPopup::Reflect(TypeBuilder<UIErrorPopup>& t) {
    t.Field("errors", &UIErrorPopup::errors);
    t.Method("Init", &UIErrorPopup::Init);
    // Bound to the wrapper that takes an int, so a number from the scene data passes through the
    // same range check.
    t.Method("SetErropType", &UIErrorPopup::SetErropTypeByValue);
}

void UIErrorPopup::Init() {
    for (auto& e : errors)
        if (GameObject* g = e.get()) g->SetActive(false);
}

void UIErrorPopup::SetErropType(ErrorType type) {
    int i = static_cast<int>(type);
    // A number outside the list and an empty slot are treated alike: a warning, and no notice.
    if (i < 0 || i >= static_cast<int>(errors.size()) || !errors[static_cast<size_t>(i)]) {
        Log::Warningf("UIErrorPopup: no notice for error type {}", i);
        return;
    }
    GameObject* notice = errors[static_cast<size_t>(i)].get();
    notice->SetActive(true);
    if (Animation* a = notice->GetComponent<Animation>()) {
        // Stopped first so that a clip still running starts from its beginning.
        a->Stop(kClip);
        a->Play(kClip);
    }
}
