#include "engine/input/InputModule.h"

namespace InputModule {
void RegisterTypes() {}
bool Init(const EngineOptions&) { return true; }
void Shutdown() {}
} // namespace InputModule
