/*
 * Converts a finger's screen position into an input vector and moves the handle to match. Awake
 * centres the pivots and anchors that the later arithmetic relies on. Each press or drag
 * recomputes input_ from scratch, passes it through the virtual HandleInput and then places the
 * handle from the result; release clears both. Horizontal and Vertical only read input_, snapping
 * it on the way out, so the stored vector stays unsnapped.
 */
#include "engine/ui/Joystick.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

void Joystick::Awake() {
    canvas_ = gameObject()->GetComponentInParent<Canvas>();
    if (!canvas_) Log::Error("The Joystick is not placed inside a canvas");
    // OnDrag takes the background's position as the ring's centre, which holds only with a centred
    // pivot.
    if (RectTransform* bg = background.get()) bg->SetPivot(Vector2(0.5f));
    if (RectTransform* h = handle.get()) {
        // With centred anchors and pivot, an anchored position of zero is the middle of the ring.
        h->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        h->SetPivot(Vector2(0.5f));
        h->SetAnchoredPosition(Vector2(0));
    }
}

Camera* Joystick::eventCamera() const {
    Canvas* c = canvas_.get();
    return c ? c->eventCamera() : nullptr;
}

float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0) return value;
    if (axisOptions == AxisOptions::Both) {
        // Angle between the input and straight up, 0..180 degrees.
        const float len = glm::length(input_);
        // The clamp keeps rounding from pushing the ratio outside the range acos accepts.
        const float angle = len > 0 ? std::acos(Mathf::Clamp(input_.y / len, -1.0f, 1.0f)) * Mathf::Rad2Deg : 0.0f;
        // An axis reads zero when the input lies within 22.5 degrees of the other axis. Input
        // (0.3, 0.9) is about 18 degrees from up, so it snaps to (0, 1); (0.6, 0.6) is at 45 and
        // snaps to (1, 1).
        if (snapAxis == AxisOptions::Horizontal) {
            if (angle < 22.5f || angle > 157.5f) return 0;
            return value > 0 ? 1.0f : -1.0f;
        }
        if (angle > 67.5f && angle < 112.5f) return 0;
        return value > 0 ? 1.0f : -1.0f;
    }
    return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f;
}

bool Joystick::ScreenRing(Vector2& centre, float& radius) const {
    RectTransform* bg = background.get();
    // Looks the canvas up afresh, so it doesn't depend on Awake having run.
    Canvas* canvas = bg ? bg->gameObject()->GetComponentInParent<Canvas>() : nullptr;
    if (!bg || !canvas || !gameObject()->activeInHierarchy()) return false;
    Canvas::ForceUpdateCanvases();
    const Rect r = bg->rect();
    // Uses the rectangle's middle and not its pivot, so the result is right whatever the pivot is.
    centre = canvas->WorldToScreenPoint(bg->TransformPoint(Vector3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0)));
    const Vector2 edge = canvas->WorldToScreenPoint(bg->TransformPoint(Vector3(r.x + r.width, r.y + r.height * 0.5f, 0)));
    radius = glm::length(edge - centre);
    return radius > 1.0f;
}

float Joystick::Horizontal() const { return snapX ? SnapFloat(input_.x, AxisOptions::Horizontal) : input_.x; }
float Joystick::Vertical() const { return snapY ? SnapFloat(input_.y, AxisOptions::Vertical) : input_.y; }

void Joystick::HandleInput(float magnitude, Vector2 normalised) {
    if (magnitude > deadZone) {
        if (magnitude > 1) input_ = normalised;
    } else {
        input_ = Vector2(0);
    }
}

void Joystick::ResetInput() {
    input_ = Vector2(0);
    if (RectTransform* h = handle.get()) h->SetAnchoredPosition(Vector2(0));
}

// OnDrag is virtual, so a subclass that overrides it changes the press as well.
void Joystick::OnPointerDown(PointerEventData& e) { OnDrag(e); }

void Joystick::OnDrag(PointerEventData& e) {
    RectTransform* bg = background.get();
    if (!bg) return;
    const Vector2 centre = RectTransformUtility::WorldToScreenPoint(eventCamera(), bg->position());
    const Vector2 radius = bg->size() * 0.5f;
    const float scale = canvas_ ? canvas_->scaleFactor() : 1.0f;
    // The finger is in screen pixels and the ring in canvas units. A ring 200 wide at scale 2 has
    // d = 200, so a finger 100 pixels to the right gives input 0.5.
    const Vector2 d = radius * scale;
    const Vector2 p = e.position - centre;
    input_ = Vector2(d.x != 0 ? p.x / d.x : 0.0f, d.y != 0 ? p.y / d.y : 0.0f);
    // Done before the length is taken, so movement on the ignored axis can't pass the dead zone or
    // shorten the kept axis.
    if (axisOptions == AxisOptions::Horizontal) input_.y = 0;
    else if (axisOptions == AxisOptions::Vertical) input_.x = 0;
    const float magnitude = glm::length(input_);
    HandleInput(magnitude, magnitude > 0 ? input_ / magnitude : Vector2(0));
    // The handle lives in canvas units, hence radius and not d: input 0.5 with radius 100 and
    // range 1 puts it at 50.
    if (RectTransform* h = handle.get()) h->SetAnchoredPosition(input_ * radius * handleRange);
}

void Joystick::OnPointerUp(PointerEventData&) { ResetInput(); }

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screen) const {
    RectTransform* bg = background.get();
    auto* area = bg ? dynamic_cast<RectTransform*>(bg->parent()) : nullptr;
    if (!area) area = dynamic_cast<RectTransform*>(transform());
    if (!bg || !area) return Vector2(0);
    // Brings the canvas up to date before its rectangles are used for the conversion.
    if (Canvas* c = canvas_.get()) c->rootCanvas()->Refresh();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screen, eventCamera(), local)) return Vector2(0);
    // The background's anchored position puts its pivot there: the point less the anchor
    // reference point in the parent's rectangle.
    const Rect r = area->rect();
    // For a parent of 400 x 300 with a centred pivot and the background anchored at its lower
    // left, the reference is (-200, -150), so local point (0, 0) becomes (200, 150).
    const Vector2 anchorRef = Vector2(r.x, r.y) + Vector2(r.width, r.height) * (bg->anchorMin() + (bg->anchorMax() - bg->anchorMin()) * bg->pivot());
    return local - anchorRef;
}

void Joystick::Reflect(TypeBuilder<Joystick>& t) {
    t.Field("background", &Joystick::background);
    t.Field("handle", &Joystick::handle);
    t.Field("handleRange", &Joystick::handleRange);
    t.Field("deadZone", &Joystick::deadZone);
    t.Field("axisOptions", &Joystick::axisOptions);
    t.Field("snapX", &Joystick::snapX);
    t.Field("snapY", &Joystick::snapY);
}
