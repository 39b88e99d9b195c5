#include "engine/ui/UiCulling.h"

#include "engine/ui/RectTransform.h"

namespace UiCulling {

bool OutsideCullView(const RectTransform& rt) {
    const RectTransform* view = rt.cullView();
    if (!view) return false;
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    const Matrix4 toView = view->worldToLocalMatrix();
    Vector2 lo(1e30f), hi(-1e30f);
    for (const Vector3& w : corners) {
        const Vector2 p = Vector2(toView * Vector4(w, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Rect v = view->rect();
    const float m = rt.cullMargin();
    return hi.x < v.x - m || lo.x > v.x + v.width + m || hi.y < v.y - m || lo.y > v.y + v.height + m;
}

} // namespace UiCulling
