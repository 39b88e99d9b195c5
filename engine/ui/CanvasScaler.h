#pragma once
// How a root canvas maps its units to screen pixels. ScaleWithScreenSize (the default)
// scales the reference resolution to the screen (or the canvas camera's viewport): by its
// width when matchWidthOrHeight is 0, by its height at 1, in between on a logarithmic
// blend, so a wide screen either shows more of the canvas sideways (match height) or the
// same width larger (match width). ConstantPixelSize uses `scaleFactor` as it is.
//
// screenMatchMode Expand instead takes the smaller of the two scales, so the whole reference
// frame is always on screen and a screen of another shape only adds room (above and below
// on a tall phone, at the sides on a wide screen); Shrink takes the larger one.
//
// A canvas without a CanvasScaler scales as a default one does (1080 x 1920, match 0).
//
// Fields: "uiScaleMode" ("ConstantPixelSize", "ScaleWithScreenSize"), "referenceResolution"
// ([w, h]), "screenMatchMode" ("MatchWidthOrHeight", "Expand", "Shrink"),
// "matchWidthOrHeight" (0..1), "scaleFactor".
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

template <typename C> class TypeBuilder;

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class CanvasScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Behaviour {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    CanvasScreenMatchMode screenMatchMode = CanvasScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;

    // Screen pixels per canvas unit on a screen (or viewport) of this size.
    float ComputeScaleFactor(Vector2 screenSize) const;
    static float ScaleWithScreenSize(Vector2 screenSize, Vector2 reference, float match);

    static void Reflect(TypeBuilder<CanvasScaler>& t);
};
