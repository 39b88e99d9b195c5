#pragma once
// Inside the render module only (SDL types): pictures drawn at another size than their own,
// kept stretched to that size for SDL's software renderer. SDL stretches a scaled, blended
// copy into a temporary picture on every draw and then blends that through its slow general
// path; a sprite drawn at the same size frame after frame (a character at rest, a button)
// now pays for the stretch once and is blended unscaled. The stretch is SDL's own, done the
// same way (into a picture of the drawn size, then copied), so the stretched pixels come out
// the same.
//
// A copy is kept either as an SDL picture (drawn by SDL) or, for the headless target that
// the render system blends into itself, as plain RGBA bytes read back once after the stretch.
//
// Only sizes met in two frames running are kept (a popup growing in makes a new size every
// frame); what has not been drawn for a while, or what goes over the budget, is let go.
#include "engine/render/RenderDevice.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

class ScaledSpriteCache {
public:
    ~ScaledSpriteCache();

    // A kept copy: `texture` when kept for SDL, else `pixels` (width x height RGBA, rows from
    // the top, no padding). Both null when nothing is kept (yet).
    struct Kept {
        SDL_Texture* texture = nullptr;
        const uint8_t* pixels = nullptr;
        explicit operator bool() const { return texture || pixels; }
    };

    // The picture `source` (whose pixels are `version`, see Texture::version) over uv
    // (u0, v0, u1, v1) at w x h pixels, kept as bytes when `asBytes`, else as an SDL picture.
    // Making one switches the renderer's target and back, and leaves the clip rectangle unset.
    Kept Find(SDL_Renderer* r, SDL_Texture* source, unsigned version, const float uv[4], int w, int h, bool asBytes);
    // Once a frame, after drawing it.
    void EndFrame();
    void Clear();
    size_t size() const { return entries_.size(); }

private:
    using Key = std::tuple<unsigned, float, float, float, float, int, int>;
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::vector<uint8_t> pixels;
        long long lastUsed = 0;
        bool kept() const { return texture || !pixels.empty(); }
    };
    bool Make(SDL_Renderer* r, SDL_Texture* source, const float uv[4], int w, int h, bool asBytes, Entry& e);

    std::map<Key, Entry> entries_;
    long long frame_ = 1;
    long long pixels_ = 0;
    unsigned generation_ = 0;
};
