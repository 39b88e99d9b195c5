#pragma once
// Inside the render module only (SDL types): pictures drawn at another size than their own,
// kept stretched to that size for SDL's software renderer. SDL stretches a scaled, blended
// copy into a temporary picture on every draw and then blends that through its slow general
// path; a sprite drawn at the same size frame after frame (a character at rest, a button)
// now pays for the stretch once and is blended unscaled, the fast path. The stretch is
// SDL's own, done the same way (into a picture of the drawn size, then copied), so the pixels
// come out the same.
//
// Only sizes met in two frames running are kept (a popup growing in makes a new size every
// frame); what has not been drawn for a while, or what goes over the budget, is let go.
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <map>
#include <tuple>

class ScaledSpriteCache {
public:
    ~ScaledSpriteCache();

    // The picture `source` (whose pixels are `version`, see Texture::version) over uv
    // (u0, v0, u1, v1) at w x h pixels: null when it is not kept (yet). Making one switches
    // the renderer's target and back, and leaves the clip rectangle unset.
    SDL_Texture* Find(SDL_Renderer* r, SDL_Texture* source, unsigned version, const float uv[4], int w, int h);
    // Once a frame, after drawing it.
    void EndFrame();
    void Clear();
    size_t size() const { return entries_.size(); }

private:
    using Key = std::tuple<unsigned, float, float, float, float, int, int>;
    struct Entry {
        SDL_Texture* texture = nullptr;
        long long lastUsed = 0;
    };
    SDL_Texture* Make(SDL_Renderer* r, SDL_Texture* source, const float uv[4], int w, int h);

    std::map<Key, Entry> entries_;
    long long frame_ = 1;
    long long pixels_ = 0;
    unsigned generation_ = 0;
};
