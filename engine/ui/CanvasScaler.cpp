/*
 * Turns a screen size into screen pixels per canvas unit, using a fixed factor, the smaller or
 * larger axis ratio, or a logarithmic blend of the two ratios.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/resources/TypeRegistry.h"

#include <algorithm>
#include <cmath>

float CanvasScaler::ScaleWithScreenSize(Vector2 screen, Vector2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // Blending exponents lets opposite ratios cancel: at twice the reference width, half its
    // height and match 0.5, the logs 1 and -1 meet at 0, so the scale is 1 where a plain average
    // gives 1.25.
    return std::exp2(logW + (logH - logW) * Mathf::Clamp01(match));
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Sizes that are not positive skip this branch and end in ScaleWithScreenSize, which answers 1
    // for them.
    if (screenMatchMode != CanvasScreenMatchMode::MatchWidthOrHeight && referenceResolution.x > 0 && referenceResolution.y > 0 &&
        screenSize.x > 0 && screenSize.y > 0) {
        const float w = screenSize.x / referenceResolution.x, h = screenSize.y / referenceResolution.y;
        return screenMatchMode == CanvasScreenMatchMode::Expand ? std::min(w, h) : std::max(w, h);
    }
    return ScaleWithScreenSize(screenSize, referenceResolution, matchWidthOrHeight);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
}
