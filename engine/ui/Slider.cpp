/*
 * Turns a press or drag into a value within a range and shows it through anchors. UpdateDrag
 * converts the finger's position to a fraction, SetNormalizedValue maps that onto the range, and
 * SetValue clamps, stores, redraws and notifies. normalizedValue runs the other way, to place the
 * fill and the handle.
 */
#include "engine/ui/Slider.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

float Slider::ClampValue(float v) const {
    // The limits may be given in either order. With minValue 10 and maxValue 0 the value is
    // clamped to 0 to 10, and normalizedValue still counts from minValue: 2 gives 0.8.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = ClampValue(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float next = ClampValue(v);
    // Compared after clamping and rounding, so a drag within one whole number runs no listeners.
    if (next == value_) {
        UpdateVisuals();
        return;
    }
    value_ = next;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(v)); }

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 amin(0), amax(1);
        // Reversed, a fraction of 0.3 fills from 0.7 to 1 along the axis; otherwise from 0 to 0.3.
        if (reversed()) amin[a] = 1 - n;
        else amax[a] = n;
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 amin(0), amax(1);
        amin[a] = amax[a] = reversed() ? 1 - n : n;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // The parent is measured, not the handle, because the handle moves with the value.
    if (RectTransform* h = handleRect.get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area)
        if (RectTransform* f = fillRect.get()) area = dynamic_cast<RectTransform*>(f->parent());
    if (!area) return;
    const Rect r = area->rect();
    const float length = axis() == 0 ? r.width : r.height;
    if (length <= 0) return;
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, canvas ? canvas->eventCamera() : nullptr, local))
        return;
    // An area starting at -100 with length 200 and the finger at 50 gives 0.75, which becomes 0.25
    // when reversed.
    const float t = Mathf::Clamp01((local[axis()] - (axis() == 0 ? r.x : r.y)) / length);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

// Clamps the stored value without running onValueChanged.
void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    // Kept as written: the range may come later in the file; OnEnable clamps.
    t.Property<float>("value", [](const Slider& s) { return s.value(); }, [](Slider& s, const float& v) { s.value_ = v; });
    t.Field("onValueChanged", &Slider::onValueChanged);
}
