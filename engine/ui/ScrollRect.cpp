/*
 * Moves a content rectangle behind a view by drag, wheel, inertia and a spring at the bounds.
 * UpdateBounds measures both in the view's local space, and CalculateOffset tells from those
 * bounds how far the content must go back, so the bounds have to be fresh before it is asked. A
 * drag places the content directly from its starting point; LateUpdate derives a velocity from
 * that movement and, once the drag ends, carries it on or springs back. LateUpdate also reports
 * changes through onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace {
// How far content pulled `over` past its bound shows, for a view `viewSize` long: close to
// the pull for small pulls, never more than the view.
float RubberDelta(float over, float viewSize) {
    // A view without length has no limit to approach, and dividing by it must be avoided.
    if (viewSize <= 0) return over;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the usual game-engine smoothing).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step went past the target: it then ends exactly there, with no speed left.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}
} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

// Drags are measured in the view's own units, so the canvas scale and a camera need no separate
// handling. Without a canvas the point is treated as on an overlay.
bool ScrollRect::ScreenToView(Vector2 screen, Vector2& local) const {
    RectTransform* view = viewRect();
    if (!view) return false;
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(view, screen, canvas ? canvas->eventCamera() : nullptr, local);
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view) return;
    const Rect vr = view->rect();
    viewBounds_ = Bounds{{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    if (!c) {
        contentBounds_ = Bounds{};
        return;
    }
    Vector2 lo, hi;
    RectTransformUtility::BoundsIn(*c, *view, lo, hi);
    // Content smaller than the view is treated as the view's size, kept at its pivot's side.
    Vector2 size = hi - lo, centre = (lo + hi) * 0.5f;
    const Vector2 excess = viewBounds_.size() - size;
    const Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            // Example in y: the view runs from -100 to 0 and the content, 40 tall with pivot 1,
            // from -40 to 0. The excess is 60, the centre goes from -20 to -50, and the bounds
            // become -100 to 0, so content at the top counts as in place.
            centre[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = viewBounds_.size()[a];
        }
    contentBounds_ = Bounds{centre - size * 0.5f, centre + size * 0.5f};
}

// Gives the correction that closes a gap between content and view after the content has moved by
// `delta`; zero means no gap. After UpdateBounds the content is at least as long as the view, so a
// gap can open at one end only. With the view's top at 0 and the content's top at -30, offset.y is
// 30.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
    if (horizontal) {
        const float maxOffset = viewBounds_.max.x - max.x, minOffset = viewBounds_.min.x - min.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        const float maxOffset = viewBounds_.max.y - max.y, minOffset = viewBounds_.min.y - min.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 cur = c->anchoredPosition();
    // A switched-off axis keeps its present value, whatever the caller worked out.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

// Pressing on a coasting list stops it, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    UpdateBounds();
    if (!ScreenToView(e.position, pointerStartLocal_)) return;
    // OnDrag measures from this pair each time, not from the previous event, so rounding and
    // resistance do not add up over a drag.
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vector2 local;
    if (!ScreenToView(e.position, local)) return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // The bounds describe the content where it is now, so the wanted place is passed as a distance
    // from there.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // `position` is at the bound by now, and part of the pull is given back: with a view 100
        // long and a pull of 30 past the bound, about 14.2 show. Clamped content stays at the
        // bound.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    delta.y = -delta.y; // wheel away from the user shows what is above
    if (vertical && !horizontal) {
        // A list with one axis follows whichever wheel direction is stronger, so a sideways wheel
        // scrolls a vertical list too.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may be scrolled past its bound here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    MarkCells(cullContent); // cells made since the last frame are marked before they are drawn
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2(0));
    if (!dragging_ && dt > 0 && (offset != Vector2(0) || velocity_ != Vector2(0))) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // Outside its bound an elastic axis is led by the spring alone; inertia takes over
            // again once the offset is zero. Each axis is decided separately.
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, so the result does not
                // depend on the frame rate: at 0.25, half a second leaves half the speed.
                velocity_[a] *= std::pow(decelerationRate, dt);
                // Decay alone would never reach zero; below one unit per second the axis stops.
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Has to run before prevPosition_ is overwritten below. The velocity moves only part of the
    // way to the newest reading, a fifth at dt = 0.02, so one uneven frame does not decide the
    // throw; the cap at 1 keeps long frames from overshooting.
    if (dragging_ && inertia && dt > 0) {
        const Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = velocity_ + (now - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || c->anchoredPosition() != prevPosition_) {
        // The first pass only records. Later the previous values are stored after the listeners
        // have run, so a scroll position set by a listener is not itself reported in the next
        // frame.
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = c->anchoredPosition();
        hasPrev_ = true;
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2(0);
    // No LateUpdate will refresh the marks from here on, so the cells are released from this view.
    MarkCells(false);
}

void ScrollRect::MarkCells(bool cull) {
    RectTransform* c = content.get();
    if (!c) return;
    // A null view clears the mark. Only direct children of the content are treated as cells.
    RectTransform* view = cull ? viewRect() : nullptr;
    for (Transform* child : c->children())
        if (auto* cell = dynamic_cast<RectTransform*>(child)) cell->SetCullView(view, cullMargin);
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    const float hidden = contentBounds_.size().x - viewBounds_.size().x;
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.001f) return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
    return (viewBounds_.min.x - contentBounds_.min.x) / hidden;
}

// 0 shows the bottom of the content and 1 its top. With the view's lower edge at 0, the content's
// at -50 and 200 units hidden, the result is 0.25.
float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    const float hidden = contentBounds_.size().y - viewBounds_.size().y;
    if (hidden <= 0.001f) return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
    return (viewBounds_.min.y - contentBounds_.min.y) / hidden;
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

// Each axis measures the bounds afresh, so the second one sees the move made by the first.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    Canvas::ForceUpdateCanvases(); // cells added this frame are laid out first
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // The inverse of the reading above: a value of 0.25 with 200 hidden puts the content's lower
    // edge 50 below the view's.
    const float wantedMin = viewBounds_.min[axis] - value * hidden;
    Vector2 p = c->anchoredPosition();
    p[axis] += wantedMin - contentBounds_.min[axis];
    // Straight to the place, whichever axes are enabled.
    if (std::fabs(p[axis] - c->anchoredPosition()[axis]) > 0.0001f) {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
    // Left-over speed would carry the content away from the place just set.
    velocity_[axis] = 0;
}

// These are plain fields with no setter behind them. A changed cullContent or cullMargin reaches
// the cells at the next LateUpdate, which marks them anew every frame.
void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("elasticity", &ScrollRect::elasticity);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    t.Field("cullContent", &ScrollRect::cullContent);
    t.Field("cullMargin", &ScrollRect::cullMargin);
    t.Field("onValueChanged", &ScrollRect::onValueChanged);
}
