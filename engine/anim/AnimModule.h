#pragma once
// Start-up and shut-down of the anim module, called by Engine (engine/Engine.cpp).
#include "engine/EngineOptions.h"

namespace AnimModule {
void RegisterTypes();
bool Init(const EngineOptions& options);
void Shutdown();
} // namespace AnimModule
