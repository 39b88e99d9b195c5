/*
 * Stateless helpers for angles, index shuffles and projections; both projections go from world to
 * screen and from there onto the canvas rectangle.
 */
#include "world/CommonFunc.h"

#include "engine/render/Camera.h"
#include "engine/scene/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

float CommonFunc::CalculateAngle(Vector3 from, Vector3 to) {
    Quaternion turn = Quat::FromToRotation(Vec::up, to - from);
    float z = Quat::ToEuler(turn).z;
    // Relies on ToEuler giving z within 0 to 360: a negative angle would become 0 here, not wrap
    // around.
    return z >= 360.0f || z <= 0.0f ? 0.0f : z;
}

std::vector<int> CommonFunc::ShuffleIndex(int count) {
    std::vector<int> source;
    for (int i = 0; i < count; ++i) source.push_back(i);
    std::vector<int> result;
    result.reserve(source.size());
    while (!source.empty()) {
        // The bound shrinks with `source`, so `r` is a valid index and no index is drawn twice.
        // For count 3 and draws 1, 1, 0: take 1 from {0,1,2}, 2 from {0,2}, then 0, giving 1, 2,
        // 0.
        int r = Random::Range(0, static_cast<int>(source.size()));
        result.push_back(source[static_cast<size_t>(r)]);
        source.erase(source.begin() + r);
    }
    return result;
}

Vector2 CommonFunc::WorldToUISpace(Camera* cam, Canvas* parentCanvas, Vector3 worldPos, float offsetX, float offsetY) {
    if (!cam || !parentCanvas || !parentCanvas->rectTransform()) return Vector2(0);
    const Vector3 s = cam->WorldToScreenPoint(Vector3(worldPos.x + offsetX, worldPos.y + offsetY, worldPos.z));
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(parentCanvas->rectTransform(), Vector2(s), parentCanvas->eventCamera(),
                                                             local);
    return local;
}

Vector2 CommonFunc::WorldToUIWorldSpace(Canvas* parentCanvas, Vector3 worldPos, float offset) {
    Camera* main = Camera::main();
    if (!main || !parentCanvas || !parentCanvas->rectTransform()) return Vector2(0);
    // The offset is applied before projecting, so its length on screen depends on the camera's
    // view.
    const Vector3 s = main->WorldToScreenPoint(worldPos + Vec::up * offset);
    Vector3 world(0);
    RectTransformUtility::ScreenPointToWorldPointInRectangle(parentCanvas->rectTransform(), Vector2(s), parentCanvas->eventCamera(),
                                                             world);
    return Vector2(world.x, world.y);
}
