/*
 * Compares the height a panel needs with the height it has and applies the ratio as scale after
 * the frame's updates. The check runs every frame, so a changed parent or screen is followed, and
 * writes are made only past a small tolerance.
 */
#include "engine/ui/ScaleToFit.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

void ScaleToFit::Reflect(TypeBuilder<ScaleToFit>& t) {
    t.Field("contentHeight", &ScaleToFit::contentHeight);
    t.Field("fitParent", &ScaleToFit::fitParent);
    t.Field("reserveTop", &ScaleToFit::reserveTop);
    t.Field("reserveBottom", &ScaleToFit::reserveBottom);
    t.Field("offsetY", &ScaleToFit::offsetY);
}

namespace {
RectTransform* ParentRect(const Transform* t) { return t->parent() ? dynamic_cast<RectTransform*>(t->parent()) : nullptr; }
} // namespace

float ScaleToFit::FitScale() const {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return 1.0f;
    // rect() is in unscaled local units, so the scale set last frame does not feed back into the
    // measure.
    float needed = contentHeight, room = rt->rect().height;
    if (fitParent) {
        RectTransform* parent = ParentRect(rt);
        if (!parent) return 1.0f;
        if (needed <= 0) needed = rt->rect().height;
        room = parent->rect().height - reserveTop - reserveBottom;
    }
    // Needing 1000 with room for 800 gives 0.8; an unknown need or no room leaves the panel at
    // full size.
    if (needed <= 0 || room <= 0 || room >= needed) return 1.0f;
    return room / needed;
}

void ScaleToFit::LateUpdate() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    const float s = FitScale();
    const Vector3 now = rt->localScale();
    if (std::fabs(now.x - s) > 1e-4f || std::fabs(now.y - s) > 1e-4f) rt->SetLocalScale(Vector3(s, s, 1));
    if (fitParent) {
        // The middle of the band left between the bars, for a panel anchored at the middle.
        const Vector2 at(rt->anchoredPosition().x, (reserveBottom - reserveTop) * 0.5f + offsetY);
        // With 200 reserved at the top and 100 at the bottom, the panel sits 50 below the middle.
        if (std::fabs(rt->anchoredPosition().y - at.y) > 1e-3f) rt->SetAnchoredPosition(at);
    }
}
