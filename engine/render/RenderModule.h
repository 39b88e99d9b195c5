#pragma once
// Start-up and shut-down of the render module, called by Engine (engine/Engine.cpp).
//
// Init opens a resizable window with an accelerated renderer (falling back to SDL's
// software renderer), or, headless, SDL's software renderer on an RGBA surface of
// renderWidth x renderHeight (SDL's video driver is set to "dummy"); that draws the same
// picture on every run. Screen's size and safe area are set from it, and the render system
// joins the scene. Init may be called again to reopen with other options (tests).
#include "engine/EngineOptions.h"

namespace RenderModule {
void RegisterTypes();
bool Init(const EngineOptions& options);
void Shutdown();
// The input module calls this on a window resize event (sizes in window points); the
// screen takes the renderer's new output size in pixels.
void OnWindowResized(int width, int height);
bool IsOpen();
bool IsHeadless();
} // namespace RenderModule
