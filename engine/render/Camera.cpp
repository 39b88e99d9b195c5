/*
 * Keeps a global list of cameras and converts points between world, viewport and screen space. The
 * conversions and the projection share halfHeight and aspect, which rest on pixelRect, so what is
 * drawn and what a screen point maps to agree. World to screen passes through viewport space, and
 * the way back takes the same two steps in reverse. allCameras and main pick the active cameras
 * out of the list. Reflect describes the fields for loading and cloning, with its own parser for
 * the culling mask.
 */
#include "engine/render/Camera.h"

#include "engine/render/Screen.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

#include <algorithm>

namespace {
// Never freed: objects still in the scene when the process exits are destroyed after
// every function-local static.
std::vector<Camera*>& Registry() {
    static auto* r = new std::vector<Camera*>();
    return *r;
}
} // namespace

// Registered from construction, whether enabled or not, so every query over the list has to filter
// by isActiveAndEnabled.
Camera::Camera() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

Camera::~Camera() {
    auto& r = Registry();
    // The last camera moves into the freed slot and takes over its index, so removal needs no
    // search. This shuffles the list, and its order therefore says nothing about creation order.
    // When this camera is itself the last, the two writes change nothing.
    Camera* last = r.back();
    r[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    r.pop_back();
}

void Camera::Awake() {
    if (!orthographic)
        Log::Warningf("Camera on '{}': perspective is not supported, drawing orthographic", gameObject()->Path());
}

Rect Camera::pixelRect() const {
    // The normalised rect is cut to the screen, as a viewport cannot reach outside it.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The far edges are clamped rather than the size, so the part off screen is cut away: x -0.25
    // with width 1 runs from 0 to 0.75, which is 600 pixels of an 800 pixel screen.
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return Rect{x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height + 0.5f); }

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty viewport reports 1, so callers need not guard against a division by zero height.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::minimumAspect = 0;

float Camera::halfHeight() const {
    const float h = std::max(orthographicSize, 1e-6f), a = aspect();
    // With orthographicSize 5, minimumAspect 0.5 and an aspect of 0.4, the half height becomes 5 *
    // 0.5 / 0.4 = 6.25. The half width is then 6.25 * 0.4 = 2.5, the same as an aspect of 0.5
    // would show.
    return minimumAspect > 0 && a > 0 && a < minimumAspect ? h * minimumAspect / a : h;
}

Matrix4 Camera::worldToCameraMatrix() const { return glm::inverse(transform()->localToWorldMatrix()); }

Matrix4 Camera::projectionMatrix() const {
    const float h = halfHeight(), w = h * aspect();
    const float range = std::max(farClipPlane - nearClipPlane, 1e-6f);
    // glm matrices are indexed by column first, so p[3][2] is the z translation. Depth maps
    // linearly: with planes at 1 and 3, z = 1 gives 1 - 2 = -1 and z = 3 gives 3 - 2 = 1.
    Matrix4 p(1.0f);
    p[0][0] = 1.0f / w;
    p[1][1] = 1.0f / h;
    p[2][2] = 2.0f / range;
    p[3][2] = -(farClipPlane + nearClipPlane) / range;
    return p;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 c = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
    const float h = halfHeight(), w = h * aspect();
    // Camera space has its origin in the middle of the view, so x from -w to w becomes 0 to 1. z
    // stays in world units, which lets ViewportToWorldPoint undo this exactly.
    return {(c.x / w + 1.0f) * 0.5f, (c.y / h + 1.0f) * 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float h = halfHeight(), w = h * aspect();
    Vector3 c((v.x * 2.0f - 1.0f) * w, (v.y * 2.0f - 1.0f) * h, v.z);
    return Vector3(transform()->localToWorldMatrix() * Vector4(c, 1.0f));
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    // An empty viewport gives 0 on that axis instead of dividing by zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Equal depths fall back to the instance ID, because neither the shuffled list nor std::sort
    // would keep a steady order between them.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // The whole list is searched for the lowest instance ID, as the first match could change
    // whenever a camera is destroyed.
    for (Camera* c : Registry())
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera") &&
            (!best || c->GetInstanceID() < best->GetInstanceID()))
            best = c;
    return best;
}

namespace {
// Writes `out` only when the whole value is accepted, so a faulty mask leaves the camera's current
// one in place.
bool ReadMask(const PValue& v, unsigned& out, LoadContext& ctx) {
    if (v.IsNumber() && v.integral) {
        // Going through a signed 64-bit value lets -1 mean all 32 layers.
        out = static_cast<unsigned>(static_cast<long long>(v.number) & 0xffffffffll);
        return true;
    }
    if (v.IsString()) {
        if (v.text == "Everything") out = Layers::Everything;
        else if (v.text == "Nothing") out = 0;
        else return ctx.Error("expected a layer mask (number, \"Everything\", \"Nothing\" or a list of layer names), got " + v.Describe());
        return true;
    }
    if (!v.IsArray()) return ctx.Error("expected a layer mask (number, \"Everything\", \"Nothing\" or a list of layer names), got " + v.Describe());
    unsigned mask = 0;
    bool ok = true;
    // Goes on after an unknown layer so that one load reports each bad entry. Numbers inside the
    // list count as unknown, and an empty list gives a mask of 0.
    for (const PValue& item : v.items) {
        int layer = item.IsString() ? Layers::NameToLayer(item.text) : -1;
        if (layer < 0) ok = ctx.Error("unknown layer " + item.Describe() + " in the mask");
        else mask |= Layers::Mask(layer);
    }
    if (ok) out = mask;
    return ok;
}
} // namespace

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Property<Vector4>("rect", [](const Camera& c) { return Vector4(c.rect.x, c.rect.y, c.rect.width, c.rect.height); },
                        [](Camera& c, const Vector4& v) { c.rect = Rect{v.x, v.y, v.z, v.w}; });
    t.Field("depth", &Camera::depth);
    FieldInfo mask;
    mask.name = "cullingMask";
    mask.kind = "layer mask";
    mask.read = [](void* obj, const PValue& v, LoadContext& ctx) {
        // The void pointer is treated as a Component pointer, so it must go back through Component
        // before the cast down to Camera; the two addresses need not be equal.
        return ReadMask(v, static_cast<Camera*>(static_cast<Component*>(obj))->cullingMask, ctx);
    };
    mask.copy = [](void* dst, const void* src, CloneContext&) {
        static_cast<Camera*>(static_cast<Component*>(dst))->cullingMask =
            static_cast<const Camera*>(static_cast<const Component*>(src))->cullingMask;
    };
    t.info()->fields.Add(std::move(mask));
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
}
