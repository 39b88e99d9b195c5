#pragma once
// Start-up and shut-down of the input module, called by Engine (engine/Engine.cpp).
#include "engine/EngineOptions.h"

namespace InputModule {
void RegisterTypes();
bool Init(const EngineOptions& options);
void Shutdown();
} // namespace InputModule
