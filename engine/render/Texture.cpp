/*
 * Holds a picture as tightly packed RGBA32 in an SDL surface and mirrors it in an SDL texture when
 * it is drawn. A picture starts with its pixels in memory, as the bytes of a PNG, or as a function
 * that draws them; the last two have only a size until Surface() makes the pixels, once, and drops
 * the source. Reading, writing, saving and uploading go through Surface(). Changes reach the GPU
 * through dirty flags that Native() checks, so edits must be followed by Apply() to show. The GPU
 * copy belongs to one renderer generation and is made again when that changes.
 */
#include "engine/render/Texture.h"

#include "engine/render/RenderDevice.h"
#include "engine/scene/Log.h"

#include <SDL_image.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// SDL frees a renderer's textures along with it, so native_ is destroyed here only while the
// renderer that made it is still open; after a change of generation the pointer is stale and
// destroying it would be a double free. The surface does not depend on a renderer.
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
        // Rows are placed by the surface's pitch but read from rgba by width * 4, because SDL may
        // pad its rows while the caller's array has no gaps.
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

namespace {

// A copy of any surface as tightly packed RGBA32 rows, so that pixels() is a plain array.
SDL_Surface* PackedRgba(SDL_Surface* surface, const std::string& name) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) {
        Log::Errorf("Texture '{}': cannot convert the picture: {}", name, SDL_GetError());
        return nullptr;
    }
    // GetPixel(), SetPixel() and the opacity scan step through the pixels by width alone, so a
    // padded surface is copied row by row into one whose pitch is exactly four bytes a pixel.
    if (s->pitch != s->w * 4) {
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
    return s;
}

// What SDL_image decoded, in our layout; `loaded` is taken. A picture with alpha decodes
// straight into it and is kept rather than copied.
SDL_Surface* AdoptDecoded(SDL_Surface* loaded, const std::string& name) {
    // A surface that needs locking cannot be kept as it is, since the pixels are later read
    // without a lock. Padded rows or another pixel format also send the picture through
    // PackedRgba().
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32 && loaded->pitch == loaded->w * 4 && loaded->w > 0 && loaded->h > 0 &&
        !SDL_MUSTLOCK(loaded))
        return loaded;
    SDL_Surface* s = loaded->w > 0 && loaded->h > 0 ? PackedRgba(loaded, name) : nullptr;
    // The converted picture is a separate surface, so the decoded one is released whether or not
    // the conversion worked.
    SDL_FreeSurface(loaded);
    return s;
}

// Each high byte is widened before its shift: left as an int, a first byte of 0x80 or more would
// run into the sign bit. The bytes 0, 0, 1, 0 give 256.
uint32_t BigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

bool IsPng(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

// The size in a PNG's header, or why the header is unusable (as libpng would refuse it).
bool ReadPngHeader(const std::vector<uint8_t>& bytes, int& width, int& height, std::string& why) {
    // signature, chunk length, "IHDR", width, height, depth, colour type, compression, filter, interlace
    if (bytes.size() < 8 + 8 + 13 || BigEndian32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) {
        why = "the PNG header is missing or cut short";
        return false;
    }
    // The length check above guarantees 29 bytes, so index 28, the last one read below, is in
    // bounds.
    const uint32_t w = BigEndian32(&bytes[16]), h = BigEndian32(&bytes[20]);
    const uint8_t depth = bytes[24], colour = bytes[25];
    // libpng's own limit on either side.
    constexpr uint32_t kMaxSide = 1000000;
    // Checked while still unsigned, so a huge value cannot turn negative in the casts to int
    // further down.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        why = fmt::format("the PNG header gives an unusable size {} x {}", w, h);
        return false;
    }
    bool depthOk = false;
    // Depths depend on the colour type: palette indices (3) stop at 8 bits, and the types with
    // several channels (2, 4, 6) take only 8 or 16. An unlisted type leaves depthOk false.
    switch (colour) {
    case 0: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 3: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 2:
    case 4:
    case 6: depthOk = depth == 8 || depth == 16; break;
    default: break;
    }
    if (!depthOk || bytes[26] != 0 || bytes[27] != 0 || bytes[28] > 1) {
        why = fmt::format("the PNG header gives an unknown format (colour type {}, {} bits)", colour, depth);
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The size comes from seeking to the end and back; a failed seek or tell leaves it at -1 and
// nothing is read. An empty file succeeds with no bytes, and a short read fails.
bool ReadWholeFile(const std::string& file, std::vector<uint8_t>& out) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    }
    std::fclose(f);
    return ok;
}

} // namespace

// The caller keeps ownership of its surface, since PackedRgba() makes a new one. A null or empty
// surface gives null without a log line.
std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return nullptr;
    SDL_Surface* s = PackedRgba(surface, name);
    if (!s) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->surface_ = s;
    t->width_ = s->w;
    t->height_ = s->h;
    t->name = std::move(name);
    return t;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file, std::string name) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, bytes)) {
        Log::Errorf("{}: not a readable picture: {}", file, std::strerror(errno));
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->name = name.empty() ? file : std::move(name);
    t->file_ = file;
    if (IsPng(bytes)) {
        std::string why;
        // The size is settled here without decoding, so width() and height() are right from the
        // start, and a PNG with a broken header fails now rather than at first draw.
        if (!ReadPngHeader(bytes, t->width_, t->height_, why)) {
            Log::Errorf("{}: not a readable picture: {}", file, why);
            return nullptr;
        }
        // With surface_ still null, these bytes are what Surface() decodes later.
        t->encoded_ = std::move(bytes);
        return t;
    }
    // Other formats are rare (tools, tests): decoded now, as SDL_image knows them.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close rw, also on failure. Decoding ends before the call returns, so
    // bytes need not outlive this function.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        Log::Errorf("{}: not a readable picture: {}", file, IMG_GetError());
        return nullptr;
    }
    t->surface_ = AdoptDecoded(loaded, t->name);
    if (!t->surface_) return nullptr;
    t->width_ = t->surface_->w;
    t->height_ = t->surface_->h;
    return t;
}

// make runs at most once, at the first need for pixels, which may be much later or never: whatever
// it captures must stay usable until then. The surface it returns is taken over and must measure
// width x height.
std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::function<SDL_Surface*()> make, std::string name) {
    if (width <= 0 || height <= 0 || !make) {
        Log::Errorf("Texture.Deferred: size {} x {} is not drawable", width, height);
        return nullptr;
    }
    std::shared_ptr<Texture> t(new Texture());
    t->width_ = width;
    t->height_ = height;
    t->make_ = std::move(make);
    t->name = std::move(name);
    return t;
}

// Although const, the first call fills surface_ and empties the source; later calls return the
// same surface.
SDL_Surface* Texture::Surface() const {
    if (surface_) return surface_;
    SDL_Surface* made = nullptr;
    std::string from = file_;
    if (make_) {
        made = make_();
        if (!made) Log::Errorf("Texture '{}' ({} x {}): its pixels could not be made: {}", name, width_, height_, SDL_GetError());
        from = fmt::format("Texture '{}'", name);
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(encoded_.data(), static_cast<int>(encoded_.size()));
        made = rw ? IMG_LoadPNG_RW(rw) : nullptr;
        // IMG_LoadPNG_RW leaves its stream open, unlike the IMG_Load_RW call in LoadFile().
        if (rw) SDL_RWclose(rw);
        if (!made) Log::Errorf("{}: not a readable picture: {}", file_, IMG_GetError());
    }
    SDL_Surface* s = made ? AdoptDecoded(made, name) : nullptr;
    // Callers have already laid things out by width_ and height_, and pixel offsets are computed
    // from them, so a surface of another size would be read out of bounds. It is replaced by a
    // clear one.
    if (s && (s->w != width_ || s->h != height_)) {
        Log::Errorf("{}: its pixels are {} x {}, not the {} x {} it was loaded with", from, s->w, s->h, width_, height_);
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (!s) {
        // Whoever holds the picture has its size already: it stays drawable, and clear.
        s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) {
            Log::Errorf("Texture '{}' ({} x {}): no memory for its pixels: {}", name, width_, height_, SDL_GetError());
            // Callers use the result without a null check, so there is nothing valid to return
            // here.
            std::abort();
        }
        std::memset(s->pixels, 0, static_cast<size_t>(s->pitch) * static_cast<size_t>(height_));
    }
    surface_ = s;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(encoded_);
    // Dropping the function also releases whatever it captured.
    make_ = nullptr;
    return surface_;
}

bool Texture::SavePng(const std::string& file) const {
    if (IMG_SavePNG(Surface(), file.c_str()) == 0) return true;
    Log::Errorf("Texture '{}': cannot write {}: {}", name, file, IMG_GetError());
    return false;
}

// Only marks the change; Native() applies it at the next draw, without uploading the pixels again.
void Texture::SetFilterMode(FilterMode f) {
    if (f == filter_) return;
    filter_ = f;
    filterDirty_ = true;
}

const uint8_t* Texture::pixels() const { return static_cast<const uint8_t*>(Surface()->pixels); }

uint8_t* Texture::mutablePixels() { return static_cast<uint8_t*>(Surface()->pixels); }

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Four bytes a pixel, row after row: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3)
    // * 4 = 92.
    const uint8_t* p = pixels() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = mutablePixels() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    // Clamping comes first so the cast stays within a byte, and adding 0.5 rounds to nearest: 0.5
    // becomes 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

SDL_Texture* Texture::Native() const {
    SDL_Renderer* r = RenderDevice::renderer();
    if (!r) return nullptr;
    // This must come before the null test below, so that a pointer from an earlier renderer is
    // dropped and the texture made afresh with its pixels and filter.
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
        // Recorded only once creation has succeeded; after a failure native_ is null and the next
        // call tries again.
        nativeGeneration_ = RenderDevice::generation();
        SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
        dirty_ = filterDirty_ = true;
    }
    if (dirty_) {
        // For a picture not decoded yet, this is where drawing it pays for the decoding.
        SDL_Surface* surface = Surface();
        SDL_UpdateTexture(native_, nullptr, surface->pixels, surface->pitch);
        dirty_ = false;
        // One counter serves all textures and is raised before use, so the first upload gets 1 and
        // 0 means not uploaded yet.
        static unsigned uploads = 0;
        version_ = ++uploads;
        const uint8_t* p = pixels();
        const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
        bool opaque = true;
        // Stops at the first pixel whose alpha is below 255, so only an opaque picture is scanned
        // to its end.
        for (size_t i = 0; i < n && opaque; ++i) opaque = p[i * 4 + 3] == 255;
        opaque_ = opaque;
    }
    if (filterDirty_) {
        // Bilinear and Trilinear both become linear scaling.
        SDL_SetTextureScaleMode(native_, filter_ == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        filterDirty_ = false;
    }
    return native_;
}
