/*
 * Keeps one static list of enabled popups, oldest first, and gives the back key to the last usable
 * one. OnEnable and OnDisable maintain the list, Top searches it from the end, and CloseTop acts
 * on what Top returns.
 */
#include "meta/UIBackKey.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

#include <algorithm>

void UIBackKey::Reflect(TypeBuilder<UIBackKey>& t) { t.Field("closeButton", &UIBackKey::closeButton); }

std::vector<Ref<UIBackKey>>& UIBackKey::OpenList() {
    static std::vector<Ref<UIBackKey>> open;
    return open;
}

void UIBackKey::OnEnable() {
    auto& open = OpenList();
    // Removed before it is appended, so a popup enabled again moves to the end and is never listed
    // twice.
    std::erase_if(open, [this](const Ref<UIBackKey>& r) { return !r || r.get() == this; });
    open.emplace_back(this);
}

void UIBackKey::OnDisable() {
    std::erase_if(OpenList(), [this](const Ref<UIBackKey>& r) { return !r || r.get() == this; });
}

UIBackKey* UIBackKey::Top() {
    auto& open = OpenList();
    while (!open.empty()) {
        UIBackKey* top = open.back().get();
        if (top && top->gameObject()->activeInHierarchy() && top->isActiveAndEnabled()) return top;
        // An entry that cannot take the key is dropped for good; only its next OnEnable lists it
        // again.
        open.pop_back();
    }
    return nullptr;
}

bool UIBackKey::CloseTop() {
    UIBackKey* top = Top();
    if (!top) return false;
    Button* close = top->closeButton.get();
    if (!close) {
        top->gameObject()->SetActive(false);
        return true;
    }
    if (close->gameObject()->activeInHierarchy() && close->IsInteractable()) close->Press();
    return true;
}
