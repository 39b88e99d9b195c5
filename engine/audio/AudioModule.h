#pragma once
// Start-up and shut-down of the audio module, called by Engine (engine/Engine.cpp).
#include "engine/EngineOptions.h"

namespace AudioModule {
void RegisterTypes();
bool Init(const EngineOptions& options);
void Shutdown();
} // namespace AudioModule
