#pragma once
// Shrinks a panel, never enlarges it, so that what was laid out for a full-height screen
// still fits when less height is left (a notch, a short screen). The scale is uniform.
//
// - A stretched panel whose children need `contentHeight` units from its top: the panel's
//   own height is measured, and it shrinks about its pivot (pivot it at its top edge).
// - A panel of fixed size (a popup, `fitParent`): it must fit in its parent's height less
//   `reserveTop` and `reserveBottom` (bars that stay drawn over it); it shrinks to that
//   band and sits in the band's middle, `offsetY` from it.
#include "engine/scene/Behaviour.h"

template <typename C> class TypeBuilder;

class ScaleToFit : public Behaviour {
public:
    float contentHeight = 0;
    bool fitParent = false;
    float reserveTop = 0, reserveBottom = 0, offsetY = 0;

    void LateUpdate() override;
    // The scale the panel takes for the height it has now.
    float FitScale() const;
    static void Reflect(TypeBuilder<ScaleToFit>& t);
};
