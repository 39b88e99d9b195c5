#pragma once
// A side wall of a stage (tagged "StageWall": a fist explodes there). On screens wider than
// the design the visible stage is wider too, so the wall moves out before its first frame:
// x grows by the inset and z by the screen's aspect ratio (AspectUtility); y stays.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

class StageWall : public Behaviour {
public:
    void Start() override;
    static void Reflect(TypeBuilder<StageWall>&) {}
};
