/*
 * Measures a marked rectangle in its view's own space and compares the two boxes.
 */
#include "engine/ui/UiCulling.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace UiCulling {

bool OutsideCullView(const RectTransform& rt) {
    const RectTransform* view = rt.cullView();
    if (!view) return false;
    Vector2 lo, hi;
    RectTransformUtility::BoundsIn(rt, *view, lo, hi);
    const Rect v = view->rect();
    const float m = rt.cullMargin();
    // The comparisons are strict: a cell that just touches the margin's edge is still drawn.
    return hi.x < v.x - m || lo.x > v.x + v.width + m || hi.y < v.y - m || lo.y > v.y + v.height + m;
}

} // namespace UiCulling
