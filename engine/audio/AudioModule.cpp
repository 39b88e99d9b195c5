#include "engine/audio/AudioModule.h"

namespace AudioModule {
void RegisterTypes() {}
bool Init(const EngineOptions&) { return true; }
void Shutdown() {}
} // namespace AudioModule
