#pragma once
// Start-up and shut-down of the ui module, called by Engine (engine/Engine.cpp).
//
// Init joins the event system to the scene and registers the canvas drawers with the render
// system (both once; Init may be called again). Reset forgets pointer state between runs.
#include "engine/EngineOptions.h"

namespace UiModule {
void RegisterTypes();
bool Init(const EngineOptions& options);
void Shutdown();
void Reset();
} // namespace UiModule
