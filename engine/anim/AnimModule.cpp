#include "engine/anim/AnimModule.h"

namespace AnimModule {
void RegisterTypes() {}
bool Init(const EngineOptions&) { return true; }
void Shutdown() {}
} // namespace AnimModule
