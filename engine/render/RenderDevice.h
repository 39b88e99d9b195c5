#pragma once
// Inside the render module only: the SDL objects behind it. Public headers never include
// this file; everything outside engine/render sees forward declarations at most.
#include <SDL.h>

namespace RenderDevice {
SDL_Renderer* renderer();
SDL_Window* window();
// The headless frame (null with a window).
SDL_Surface* target();
bool headless();
// SDL's software renderer (headless, or a window without acceleration).
bool software();
// Grows each time a renderer is created, so textures notice that their GPU copy belongs to
// a renderer that is gone (SDL freed it with the renderer).
unsigned generation();
} // namespace RenderDevice
