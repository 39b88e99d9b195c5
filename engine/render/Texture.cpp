#include "engine/render/Texture.h"

#include "engine/render/RenderDevice.h"
#include "engine/scene/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

Texture::~Texture() {
    if (native_ && nativeGeneration_ == RenderDevice::generation() && RenderDevice::renderer()) SDL_DestroyTexture(native_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, const uint8_t* rgba, std::string name) {
    if (width <= 0 || height <= 0) {
        Log::Errorf("Texture.Create: size {} x {} is not drawable", width, height);
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Errorf("Texture.Create: {} x {}: {}", width, height, SDL_GetError());
        return nullptr;
    }
    auto* dst = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dst + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
        if (rgba) std::memcpy(row, rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4, static_cast<size_t>(width) * 4);
        else std::memset(row, 0, static_cast<size_t>(width) * 4);
    }
    std::shared_ptr<Texture> t(new Texture());
    t->surface_ = s;
    t->width_ = width;
    t->height_ = height;
    t->name = std::move(name);
    return t;
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) {
        Log::Errorf("Texture '{}': cannot convert the picture: {}", name, SDL_GetError());
        return nullptr;
    }
    if (s->pitch != s->w * 4) {
        // Keep rows tightly packed so pixels() is a plain array.
        SDL_Surface* packed = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_RGBA32);
        if (packed && packed->pitch == packed->w * 4) {
            for (int y = 0; y < s->h; ++y)
                std::memcpy(static_cast<uint8_t*>(packed->pixels) + static_cast<size_t>(y) * static_cast<size_t>(packed->pitch),
                            static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                            static_cast<size_t>(s->w) * 4);
            SDL_FreeSurface(s);
            s = packed;
        } else if (packed) {
            SDL_FreeSurface(packed);
        }
    }
    std::shared_ptr<Texture> t(new Texture());
    t->surface_ = s;
    t->width_ = s->w;
    t->height_ = s->h;
    t->name = std::move(name);
    return t;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file, std::string name) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Log::Errorf("{}: not a readable picture: {}", file, IMG_GetError());
        return nullptr;
    }
    // A picture with alpha decodes straight into our layout: keep it rather than copy it
    // (start-up decodes every picture of the start scene).
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32 && loaded->pitch == loaded->w * 4 && loaded->w > 0 && loaded->h > 0 &&
        !SDL_MUSTLOCK(loaded)) {
        std::shared_ptr<Texture> t(new Texture());
        t->surface_ = loaded;
        t->width_ = loaded->w;
        t->height_ = loaded->h;
        t->name = name.empty() ? file : std::move(name);
        return t;
    }
    auto t = FromSurface(loaded, name.empty() ? file : std::move(name));
    SDL_FreeSurface(loaded);
    return t;
}

bool Texture::SavePng(const std::string& file) const {
    if (IMG_SavePNG(surface_, file.c_str()) == 0) return true;
    Log::Errorf("Texture '{}': cannot write {}: {}", name, file, IMG_GetError());
    return false;
}

void Texture::SetFilterMode(FilterMode f) {
    if (f == filter_) return;
    filter_ = f;
    filterDirty_ = true;
}

const uint8_t* Texture::pixels() const { return static_cast<const uint8_t*>(surface_->pixels); }

uint8_t* Texture::mutablePixels() { return static_cast<uint8_t*>(surface_->pixels); }

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = pixels() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = mutablePixels() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

SDL_Texture* Texture::Native() const {
    SDL_Renderer* r = RenderDevice::renderer();
    if (!r || !surface_) return nullptr;
    if (nativeGeneration_ != RenderDevice::generation()) {
        native_ = nullptr; // freed with its renderer
        dirty_ = filterDirty_ = true;
    }
    if (!native_) {
        native_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
        if (!native_) {
            Log::Errorf("Texture '{}' ({} x {}): cannot be uploaded: {}", name, width_, height_, SDL_GetError());
            return nullptr;
        }
        nativeGeneration_ = RenderDevice::generation();
        SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
        dirty_ = filterDirty_ = true;
    }
    if (dirty_) {
        SDL_UpdateTexture(native_, nullptr, surface_->pixels, surface_->pitch);
        dirty_ = false;
        static unsigned uploads = 0;
        version_ = ++uploads;
        const uint8_t* p = pixels();
        const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
        bool opaque = true;
        for (size_t i = 0; i < n && opaque; ++i) opaque = p[i * 4 + 3] == 255;
        opaque_ = opaque;
    }
    if (filterDirty_) {
        SDL_SetTextureScaleMode(native_, filter_ == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        filterDirty_ = false;
    }
    return native_;
}
