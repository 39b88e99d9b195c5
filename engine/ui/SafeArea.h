#pragma once
// Keeps an overlay panel inside the part of the screen clear of notches and rounded corners.
// When created and every frame after, the device's safe area (Screen::safeArea, pixels) is
// read; when it differs from the last one applied, the panel's anchors become the safe area
// as fractions of the screen and three lines are logged:
//   anchorMin : (x, y)
//   anchorMax : (x, y)
//   New safe area applied to <object>: x=.., y=.., w=.., h=.. on full extents w=.., h=..
// Give the panel zero offsets (stretched, sizeDelta 0) so its edges are the anchors.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

template <typename C> class TypeBuilder;
class RectTransform;

class SafeArea : public Behaviour {
public:
    RectTransform* Panel = nullptr;
    Rect LastSafeArea{0, 0, 0, 0};

    void Refresh();
    void ApplySafeArea(Rect r);

    void Awake() override;
    void Update() override;
    static void Reflect(TypeBuilder<SafeArea>&) {}
};
