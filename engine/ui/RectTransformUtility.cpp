/*
 * Finds where a screen point falls on a rectangle by meeting a ray with the rectangle's plane. The
 * calls build on each other: the containment test asks for the local point, which asks for the
 * world point, and a failure there comes back as false. Testing in local space lets a turned or
 * scaled rectangle be judged by its own edges.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 world) {
    if (cam) return Vector2(cam->WorldToScreenPoint(world));
    return Vector2(world.x, world.y);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen, const Camera* cam,
                                                              Vector3& world) {
    world = Vector3(0);
    if (!rect) return false;
    // The rotation and position read below depend on a finished layout.
    rect->EnsureLayout();
    Vector3 origin(screen, 0.0f), dir(0, 0, 1);
    if (cam) {
        origin = cam->ScreenToWorldPoint(Vector3(screen, 0.0f));
        dir = cam->transform()->forward();
    }
    const Vector3 normal = rect->rotation() * Vector3(0, 0, 1);
    const float denom = glm::dot(normal, dir);
    if (std::fabs(denom) < 1e-6f) return false;
    // t may be negative, so a plane behind the ray's origin is met as well. For an overlay
    // rectangle at z = 5 facing the ray, t is 5 and x and y stay those of the screen point.
    const float t = glm::dot(normal, rect->position() - origin) / denom;
    world = origin + dir * t;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen, const Camera* cam,
                                                              Vector2& local) {
    local = Vector2(0);
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) return false;
    local = Vector2(rect->InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
    const Rect r = rect->rect();
    // Points exactly on an edge count as inside, on all four sides.
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

void RectTransformUtility::BoundsIn(const RectTransform& rect, const RectTransform& space, Vector2& lo, Vector2& hi) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    const Matrix4 toSpace = space.worldToLocalMatrix();
    // Started inside out, so the first corner replaces both.
    lo = Vector2(1e30f);
    hi = Vector2(-1e30f);
    for (const Vector3& w : corners) {
        const Vector2 p = Vector2(toSpace * Vector4(w, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}
