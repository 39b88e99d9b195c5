#include "engine/render/RenderModule.h"

namespace RenderModule {
void RegisterTypes() {}
bool Init(const EngineOptions&) { return true; }
void Shutdown() {}
} // namespace RenderModule
