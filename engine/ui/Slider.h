#pragma once
// A value between minValue and maxValue set by dragging along the slider. fillRect is
// stretched from the start to the value, handleRect sits at the value (both are laid out by
// anchors inside their parents, the fill area and the handle area). A press or drag sets the
// value from where the finger is across the handle area (or the fill area when there is no
// handle). wholeNumbers rounds to integers. onValueChanged runs with the new value.
//
// Fields: "minValue", "maxValue", "wholeNumbers", "value", "direction" ("LeftToRight",
// "RightToLeft", "BottomToTop", "TopToBottom"), "fillRect", "handleRect" ("#path"),
// "onValueChanged", plus Selectable's.
#include "engine/resources/Event.h"
#include "engine/ui/Selectable.h"

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    EventListOf<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;
    static void Reflect(TypeBuilder<Slider>& t);

private:
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    int axis() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

    float value_ = 0;
};
