/*
 * Fits root canvases to the screen or to a camera's viewport and maps their world points to screen
 * pixels. Canvases enter a shared registry when enabled and leave it when disabled; the update and
 * draw-order passes walk that list. Refresh works out the scale factor first, then the rectangle's
 * size, then its pose and local scale, so that size times scale covers the view again. Nested
 * canvases ask their root for scale and camera, so their answers are as fresh as the root's last
 * Refresh.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
std::vector<Canvas*>& Registry() {
    // Allocated once and never freed, so a canvas disabled late in process exit still finds a
    // valid list.
    static auto* r = new std::vector<Canvas*>();
    return *r;
}

bool Near(Vector3 a, Vector3 b, float eps) { return glm::length(a - b) <= eps; }
} // namespace

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

Canvas* Canvas::rootCanvas() const {
    // The walk goes right up to the top and the last match wins. Disabled canvases above are
    // skipped, so a canvas whose only ancestor canvas is disabled counts as a root itself.
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->enabled()) root = cv;
    return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root->scaleFactor_;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    return root->worldCamera.get();
}

Rect Canvas::pixelRect() const {
    if (Camera* cam = eventCamera()) return cam->pixelRect();
    return Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool Canvas::IsDrawn() const {
    if (!isActiveAndEnabled()) return false;
    const Canvas* root = rootCanvas();
    // Recurses one level at most, because a root's own root is itself.
    if (root != this) return root->IsDrawn();
    if (renderMode != RenderMode::ScreenSpaceCamera || !worldCamera) return true;
    return worldCamera->isActiveAndEnabled() && worldCamera->DrawsLayer(gameObject()->layer);
}

Matrix4 Canvas::worldToScreenMatrix() const {
    Camera* cam = eventCamera();
    if (!cam) return Matrix4(1.0f);
    // Orthographic: the projection is affine, so three axes and the origin describe it.
    const Vector3 o = cam->WorldToScreenPoint(Vector3(0));
    Matrix4 m(1.0f);
    // Each column is how far the screen point moves for one world unit along that axis; a
    // perspective camera would not fit this form.
    m[0] = Vector4(cam->WorldToScreenPoint(Vector3(1, 0, 0)) - o, 0);
    m[1] = Vector4(cam->WorldToScreenPoint(Vector3(0, 1, 0)) - o, 0);
    m[2] = Vector4(cam->WorldToScreenPoint(Vector3(0, 0, 1)) - o, 0);
    m[3] = Vector4(o, 1);
    return m;
}

Vector2 Canvas::WorldToScreenPoint(Vector3 world) const {
    if (Camera* cam = eventCamera()) return Vector2(cam->WorldToScreenPoint(world));
    return Vector2(world.x, world.y);
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) {
        if (!warnedNoRect_)
            Log::Errorf("Canvas on '{}' needs a RectTransform (\"transform\": {{\"type\": \"RectTransform\"}})",
                        gameObject()->Path());
        warnedNoRect_ = true;
        return;
    }
    rt->SetDrivenByCanvas(true);
    Camera* cam = eventCamera();
    const Rect view = pixelRect();
    const Vector2 viewSize(std::max(view.width, 1.0f), std::max(view.height, 1.0f));
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    float sf = scaler ? scaler->ComputeScaleFactor(viewSize) : CanvasScaler::ScaleWithScreenSize(viewSize, {1080, 1920}, 0);
    // Written as a negated test so that NaN, as well as zero and negatives, falls back to 1 before
    // the division below.
    if (!(sf > 0) || !std::isfinite(sf)) sf = 1.0f;
    scaleFactor_ = sf;

    rt->SetAnchors(Vector2(0), Vector2(0));
    rt->SetPivot(Vector2(0.5f));
    rt->SetSizeDelta(viewSize / sf);

    Vector3 pos;
    Quaternion rot = Quat::Identity();
    float worldScale = sf;
    if (cam) {
        Transform* ct = cam->transform();
        pos = ct->position() + ct->forward() * planeDistance;
        rot = ct->rotation();
        // World units per canvas unit. With halfHeight 5, a view 1920 pixels high and sf 2, the
        // rectangle is 960 units high and the scale is 2 * 2 * 5 / 1920, about 0.0104, which gives
        // 10 world units: the camera's full height.
        worldScale = sf * 2.0f * cam->halfHeight() / viewSize.y;
    } else {
        pos = Vector3(view.x + view.width * 0.5f, view.y + view.height * 0.5f, 0.0f);
    }
    Transform* t = transform();
    const float eps = 1e-4f * std::max(1.0f, glm::length(pos));
    // The transform is written only when it is off by more than a tolerance that grows with
    // distance from the origin, so a canvas at rest is not touched each frame.
    if (!Near(t->position(), pos, eps)) t->SetPosition(pos);
    const Quaternion cur = t->rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value.
    if (std::fabs(glm::dot(cur, rot)) < 1.0f - 1e-7f) t->SetRotation(rot);
    // Dividing by the parent's scale cancels it out; a zero axis is treated as 1 to avoid dividing
    // by zero.
    Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3(1);
    Vector3 wanted(worldScale / (parentScale.x != 0 ? parentScale.x : 1.0f), worldScale / (parentScale.y != 0 ? parentScale.y : 1.0f),
                   worldScale / (parentScale.z != 0 ? parentScale.z : 1.0f));
    if (!Near(t->localScale(), wanted, 1e-7f * std::max(1.0f, worldScale))) t->SetLocalScale(wanted);
}

void Canvas::ForceUpdateCanvases() {
    // Iterates over a copy, since enabling or disabling a canvas changes the registry.
    for (Canvas* c : std::vector<Canvas*>(Registry()))
        if (c->isRootCanvas()) c->Refresh();
    ContentSizeFitter::RunFitters();
    LayoutGroup::RunLayoutGroups();
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    auto key = [](const Canvas* c) {
        // Camera canvases first, by their camera's depth; overlays last.
        Camera* cam = c->eventCamera();
        return cam ? cam->depth : 1e30f;
    };
    std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
        float ka = key(a), kb = key(b);
        if (ka != kb) return ka < kb;
        Camera* ca = a->eventCamera();
        Camera* cb = b->eventCamera();
        // Cameras of equal depth are separated before sortingOrder is compared, which keeps one
        // camera's canvases together.
        if (ca != cb) return (ca ? ca->GetInstanceID() : 0) < (cb ? cb->GetInstanceID() : 0);
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return roots;
}

void Canvas::Awake() { EventSystem::EnsureRegistered(); }

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    // Gives the canvas its size and scale at once, without waiting for the next frame's refresh.
    Refresh();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("worldCamera", &Canvas::worldCamera);
    t.Field("planeDistance", &Canvas::planeDistance);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}
