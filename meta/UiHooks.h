#pragma once
// The few things the publisher integration and the localised labels need from the UI
// toolkit: putting text on a label object and replacing a button's tap actions. The UI side
// sets these once its widgets exist; until then they are empty and the callers only keep
// their state (the texts they would show, the actions they would attach).
#include <functional>
#include <string>

class GameObject;

class UiHooks {
public:
    // Sets the text of the label carried by `label` (or one of the text renderer's labels);
    // false when the object carries none.
    static inline std::function<bool(GameObject* label, const std::string& text)> setText;
    // Removes every earlier tap action of the button on `button` and attaches `action`;
    // false when the object carries no button.
    static inline std::function<bool(GameObject* button, std::function<void()> action)> setOnClick;

    // Convenience: false when the hook is not set or the object is missing.
    static bool SetText(GameObject* label, const std::string& text) {
        return label && setText && setText(label, text);
    }
    static bool SetOnClick(GameObject* button, std::function<void()> action) {
        return button && setOnClick && setOnClick(button, std::move(action));
    }
};
