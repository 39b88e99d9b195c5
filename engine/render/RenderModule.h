#pragma once
// Start-up and shut-down of the render module, called by Engine (engine/Engine.cpp).
#include "engine/EngineOptions.h"

namespace RenderModule {
void RegisterTypes();
bool Init(const EngineOptions& options);
void Shutdown();
} // namespace RenderModule
