/*
 * Keeps stretched copies of sprites that are drawn at the same size again and again, so the
 * stretch is paid for once. A first Find only records the request; a repeat in the same or the
 * next frame calls Make, and later calls return the kept copy. EndFrame advances the frame counter
 * that decides what counts as recent, then drops stale entries and trims to the pixel budget. The
 * running pixel total has to match the copies held, so each path that adds or removes one adjusts
 * it.
 */
#include "engine/render/ScaledSpriteCache.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr long long kKeepFrames = 120;
constexpr long long kBudgetPixels = 8LL * 1024 * 1024; // 32 MB of pictures
} // namespace

ScaledSpriteCache::~ScaledSpriteCache() { Clear(); }

ScaledSpriteCache::Kept ScaledSpriteCache::Find(SDL_Renderer* r, SDL_Texture* source, unsigned version, const float uv[4], int w, int h,
                                                bool asBytes) {
    if (generation_ != RenderDevice::generation()) {
        // The renderer they belonged to is gone, and they with it.
        entries_.clear();
        pixels_ = 0;
        generation_ = RenderDevice::generation();
    }
    // The cast comes before the multiplication so that large sizes cannot overflow int. A third of
    // the budget is 2,796,202 pixels: 1080 x 1920 (2,073,600) is accepted, 2160 x 3840 is not.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kBudgetPixels / 3) return {}; // a whole frame fits
    // The source pointer is not part of the key, so `version` has to tell different pictures
    // apart.
    const Key key{version, uv[0], uv[1], uv[2], uv[3], w, h};
    auto [it, added] = entries_.try_emplace(key);
    Entry& e = it->second;
    // Read before it is overwritten, as the test below needs the previous use.
    const long long seen = e.lastUsed;
    e.lastUsed = frame_;
    if (added || (!e.kept() && seen < frame_ - 1)) return {}; // not drawn in the frame before
    // A failed Make leaves the entry empty and uncounted, so the next call tries again.
    if (!e.kept() && Make(r, source, uv, w, h, asBytes, e)) pixels_ += static_cast<long long>(w) * h;
    // Map nodes do not move, so the pointers hold until the entry is dropped, which EndFrame may
    // do even to a copy drawn in the frame just ended.
    return Kept{e.texture, e.pixels.empty() ? nullptr : e.pixels.data()};
}

bool ScaledSpriteCache::Make(SDL_Renderer* r, SDL_Texture* source, const float uv[4], int w, int h, bool asBytes, Entry& e) {
    Uint32 format = 0;
    if (SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr) != 0) return false;
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_GetTextureBlendMode(source, &blend);
    // A plain stretch: the colour, the alpha and the blending apply when the copy is drawn.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(r, t);
    SDL_RenderSetClipRect(r, nullptr);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const SDL_Color white{cr, cg, cb, ca};
    // The same quad as the sprite's (corner order, uv), moved to the origin: SDL turns it into
    // the same stretched copy.
    const SDL_Vertex v[4] = {{{0, 0}, white, {uv[0], uv[1]}},
                             {{fw, 0}, white, {uv[2], uv[1]}},
                             {{fw, fh}, white, {uv[2], uv[3]}},
                             {{0, fh}, white, {uv[0], uv[3]}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    bool ok = SDL_RenderGeometry(r, source, v, 4, idx, 6) == 0;
    if (ok && asBytes) {
        e.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        // Reads from the current render target, so it must run before the target is switched back.
        ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, e.pixels.data(), w * 4) == 0;
        if (!ok) std::vector<uint8_t>().swap(e.pixels);
    }
    // Reached on success and failure alike, so the source gets its own blend mode back either way.
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetTextureBlendMode(source, blend);
    // In bytes mode the picture was only a step on the way; `e.texture` stays null and the pixels
    // are the copy.
    if (!ok || asBytes) {
        SDL_DestroyTexture(t);
        return ok;
    }
    e.texture = t;
    return true;
}

void ScaledSpriteCache::EndFrame() {
    ++frame_;
    auto drop = [this](std::map<Key, Entry>::iterator it) {
        if (it->second.kept()) pixels_ -= static_cast<long long>(std::get<5>(it->first)) * std::get<6>(it->first);
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        return entries_.erase(it);
    };
    // An entry last used in frame 10 goes when frame_ reaches 131, since 10 < 131 - 120.
    for (auto it = entries_.begin(); it != entries_.end();) it = it->second.lastUsed < frame_ - kKeepFrames ? drop(it) : std::next(it);
    if (pixels_ <= kBudgetPixels) return;
    // Over the budget: the least recently drawn go first.
    std::vector<std::map<Key, Entry>::iterator> held;
    // Only entries holding a copy are listed, as dropping the others frees no pixels. Erasing from
    // a map leaves the other iterators valid, so the list survives the drops.
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.kept()) held.push_back(it);
    std::sort(held.begin(), held.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : held) {
        if (pixels_ <= kBudgetPixels) break;
        drop(it);
    }
}

void ScaledSpriteCache::Clear() {
    if (generation_ == RenderDevice::generation() && RenderDevice::renderer())
        for (auto& [key, e] : entries_)
            if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
    pixels_ = 0;
}
