/*
 * Draws canvases by walking their transform trees depth first and letting each graphic draw itself
 * through a UiDrawContext. A camera or overlay pass picks its root canvases, takes each one's
 * world-to-screen matrix and starts the walk at full alpha. On the way down, alpha is multiplied
 * and mask rectangles are pushed on the RenderContext's clip stack, so both reach the whole
 * subtree.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCulling.h"
#include "engine/ui/UiDrawContext.h"

#include <algorithm>

namespace {
// Alpha is passed by value, so a group's fade reaches its descendants but not its siblings. A
// node's graphics are drawn before its children, which therefore land on top.
void DrawNode(Transform* t, const Matrix4& worldToScreen, RenderContext& ctx, float alpha) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    RectTransform* rt = RectTransform::Of(t);
    // Comes before the cull test and ScreenBounds because both work from this rectangle.
    if (rt) rt->EnsureLayout();
    if (rt && UiCulling::OutsideCullView(*rt)) return;
    // One pass over the components by their kind tags; graphics are drawn after the groups
    // and masks of their own node are known.
    bool masked = false;
    bool hasGraphic = false;
    for (auto& c : go->components()) {
        Component* k = c.get();
        if (k->IsKind(Component::KindCanvasGroup)) {
            // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
            if (auto* g = static_cast<CanvasGroup*>(k); g->enabled()) alpha *= g->alpha;
        } else if (k->IsKind(Component::KindRectMask2D)) {
            if (rt && static_cast<RectMask2D*>(k)->enabled()) masked = true;
        } else if (k->IsKind(Component::KindGraphic)) {
            hasGraphic = true;
        }
    }
    // Leaves before PushClip, so the clip stack stays balanced; the subtree is skipped because no
    // group below is meant to bring it back from zero.
    if (alpha <= 0) return;
    if (masked) ctx.PushClip(UiRenderer::ScreenBounds(*rt, worldToScreen));
    if (rt && hasGraphic) {
        const Matrix4 localToScreen = worldToScreen * rt->localToWorldMatrix();
        for (auto& c : go->components())
            if (c->IsKind(Component::KindGraphic))
                if (auto* g = static_cast<Graphic*>(c.get()); g->enabled()) {
                    UiDrawContext dc(ctx, localToScreen, alpha);
                    g->Draw(dc);
                }
    }
    for (Transform* child : t->children()) DrawNode(child, worldToScreen, ctx, alpha);
    if (masked) ctx.PopClip();
}

// A null camera selects the canvases whose eventCamera is null, which is how DrawOverlays finds
// its own.
std::vector<Canvas*> CanvasesOf(const Camera* cam) {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder())
        if (c->eventCamera() == cam && c->IsDrawn()) out.push_back(c);
    return out;
}
} // namespace

// Takes the minimum and maximum over all four corners, since rotation or a flipped axis can make
// any corner the extreme one. Screen corners spanning x 10 to 110 and y 20 to 40 give {10, 20,
// 100, 20}. There is no divide by w, so the matrix must be affine.
Rect UiRenderer::ScreenBounds(const RectTransform& rt, const Matrix4& worldToScreen) {
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    Vector2 lo(1e30f), hi(-1e30f);
    for (const Vector3& w : corners) {
        const Vector2 s = Vector2(worldToScreen * Vector4(w, 1.0f));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void UiRenderer::DrawCanvas(Canvas& canvas, RenderContext& ctx) {
    const Matrix4 worldToScreen = canvas.worldToScreenMatrix();
    DrawNode(canvas.transform(), worldToScreen, ctx, 1.0f);
}

void UiRenderer::DrawForCamera(Camera& camera, RenderContext& ctx) {
    for (Canvas* c : CanvasesOf(&camera)) DrawCanvas(*c, ctx);
}

void UiRenderer::DrawOverlays(RenderContext& ctx) {
    for (Canvas* c : CanvasesOf(nullptr)) DrawCanvas(*c, ctx);
}
