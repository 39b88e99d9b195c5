#pragma once
// Shrinks a panel, never enlarges it, so that children laid out for `contentHeight` units
// from its top still fit when the panel gets less height (a notch, a short screen). The
// scale is uniform, about the panel's pivot: pivot it at the edge that should stay in place.
#include "engine/scene/Behaviour.h"

template <typename C> class TypeBuilder;

class ScaleToFit : public Behaviour {
public:
    float contentHeight = 0;

    void LateUpdate() override;
    // The scale the panel takes for its present height.
    float FitScale() const;
    static void Reflect(TypeBuilder<ScaleToFit>& t);
};
