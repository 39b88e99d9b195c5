#pragma once
// Base of the widgets a finger operates (Button, Toggle, Slider): an interactable switch
// and a colour transition. With transition ColorTint the target graphic is tinted by
// colors.normalColor, pressedColor while a finger holds it, or disabledColor when it is not
// interactable (its own switch off, or a CanvasGroup above with interactable off).
//
// Fields: "interactable", "transition" ("None", "ColorTint"), "targetGraphic"
// ("#path:Image"; default: the graphic on the same object), "colors" ({"normalColor",
// "pressedColor", "disabledColor", "selectedColor"}). The transition never uses
// selectedColor: it is a colour kept on the button for screens that mark the chosen one of
// a group of buttons (tabs) themselves.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"

template <typename C> class TypeBuilder;
template <typename S> class RecordBuilder;
class Graphic;
class RectTransform;

enum class SelectableTransition { None = 0, ColorTint = 1 };

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1.0f};
    static void Reflect(RecordBuilder<ColorBlock>& r);
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // Its own switch and every CanvasGroup above allow it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    RectTransform* rectTransform() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    // Applies the transition for the current state now.
    void UpdateTransition();

private:
    bool pressed_ = false;
};
