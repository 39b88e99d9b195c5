#pragma once
// How a root canvas maps its units to screen pixels. ScaleWithScreenSize (the default)
// scales the reference resolution to the screen (or the canvas camera's viewport): by its
// width when matchWidthOrHeight is 0, by its height at 1, in between on a logarithmic
// blend, so a wide screen either shows more of the canvas sideways (match height) or the
// same width larger (match width). ConstantPixelSize uses `scaleFactor` as it is.
//
// A canvas without a CanvasScaler scales as a default one does (1080 x 1920, match 0).
//
// Fields: "uiScaleMode" ("ConstantPixelSize", "ScaleWithScreenSize"), "referenceResolution"
// ([w, h]), "matchWidthOrHeight" (0..1), "scaleFactor".
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

template <typename C> class TypeBuilder;

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Behaviour {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;

    // Screen pixels per canvas unit on a screen (or viewport) of this size.
    float ComputeScaleFactor(Vector2 screenSize) const;
    static float ScaleWithScreenSize(Vector2 screenSize, Vector2 reference, float match);

    static void Reflect(TypeBuilder<CanvasScaler>& t);
};
