#pragma once
// Sizes a child reports to the layout group above it, overriding what its graphic or its own
// layout group would report. A negative value means "not set".
//
// Fields: "minWidth", "minHeight", "preferredWidth", "preferredHeight", "flexibleWidth",
// "flexibleHeight" (canvas units; flexible: shares of the space left over), "ignoreLayout"
// (the group leaves this child alone).
#include "engine/scene/Behaviour.h"

template <typename C> class TypeBuilder;

class LayoutElement : public Behaviour {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;

    static void Reflect(TypeBuilder<LayoutElement>& t);
};
