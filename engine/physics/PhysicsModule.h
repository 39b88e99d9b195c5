#pragma once
// Start-up and shut-down of the physics module, called by Engine (engine/Engine.cpp).
#include "engine/EngineOptions.h"

namespace PhysicsModule {
void RegisterTypes();
bool Init(const EngineOptions& options);
void Shutdown();
} // namespace PhysicsModule
