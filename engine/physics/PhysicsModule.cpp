#include "engine/physics/PhysicsModule.h"

namespace PhysicsModule {
void RegisterTypes() {}
bool Init(const EngineOptions&) { return true; }
void Shutdown() {}
} // namespace PhysicsModule
