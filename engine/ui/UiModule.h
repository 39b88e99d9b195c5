#pragma once
// Start-up and shut-down of the ui module, called by Engine (engine/Engine.cpp).
#include "engine/EngineOptions.h"

namespace UiModule {
void RegisterTypes();
bool Init(const EngineOptions& options);
void Shutdown();
} // namespace UiModule
