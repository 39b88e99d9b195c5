#pragma once
// Cuts everything drawn at and below its object to its rectangle (the scroll list's
// viewport), and keeps the pointer from reaching the parts that are cut away: a cell scrolled
// out of view cannot be tapped. The rectangle is taken upright on the screen.
#include "engine/scene/Behaviour.h"

template <typename C> class TypeBuilder;

class RectMask2D : public Behaviour {
public:
    RectMask2D() { AddKind(KindRectMask2D); }
    static void Reflect(TypeBuilder<RectMask2D>&) {}
};
