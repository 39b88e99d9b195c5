#pragma once
// A fire in a stage (tagged "Fire", a trigger). For now only the switch that puts it out is
// here, which persons read when they walk or are carried into it; the burning itself (its
// flames, what it sets alight, how it goes out) comes with the fire and liquid work.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

class Fire : public Behaviour {
public:
    bool isFireOff = false;

    bool IsFireOff() const { return isFireOff; }

    static void Reflect(TypeBuilder<Fire>& t) { t.Field("isFireOff", &Fire::isFireOff); }
};
