#pragma once
// A picture in memory, drawable by the render module.
//
// The pixels live on the CPU side (RGBA, 8 bits a channel, rows from the top of the image)
// so that they can be read and changed (breakable ground reads its alpha mask and cuts
// holes); the GPU copy is made on first draw and refreshed after Apply(). A texture can
// therefore be made and edited before the window opens, in tools and in tests, and it
// survives the renderer being recreated.
//
// A PNG read from a file keeps only its compressed bytes and its header's size until its
// pixels are first wanted (drawn, read or saved): a start loads far more pictures than its
// first screen shows, and decoding them all was most of the start's time.
//
// Pixel coordinates are image coordinates: (0, 0) is the top-left pixel.
#include "engine/scene/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

class Texture : public std::enable_shared_from_this<Texture> {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A texture of the given size; `rgba` holds width*height*4 bytes (rows from the top), or
    // is null for a transparent picture. Null when the size is not positive.
    static std::shared_ptr<Texture> Create(int width, int height, const uint8_t* rgba = nullptr, std::string name = {});
    // A PNG (or any format SDL_image reads) from a file; null, with a log line, on failure.
    // A PNG whose header reads is decoded at first use; should its data then turn out
    // damaged, that is logged naming the file and the picture stays transparent.
    static std::shared_ptr<Texture> LoadFile(const std::string& file, std::string name = {});
    // A copy of an SDL surface of any format (render module internal: text, screenshots).
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name = {});
    // A picture of a known size whose pixels `make` draws when they are first wanted (a new
    // surface of that size, any format, or null on failure, then logged): text is sized at
    // layout and drawn only once it is shown. Null when the size is not positive.
    static std::shared_ptr<Texture> Deferred(int width, int height, std::function<SDL_Surface*()> make, std::string name = {});

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }

    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode f);

    // RGBA bytes, width*height*4, rows from the top. Call Apply() after writing.
    const uint8_t* pixels() const;
    uint8_t* mutablePixels();
    Color GetPixel(int x, int y) const;     // clamped to the edges
    void SetPixel(int x, int y, Color c);   // ignored outside
    // Uploads the changed pixels before the next draw.
    void Apply() { dirty_ = true; }

    // Writes the pixels as a PNG (tools, tests); false, logged, on failure.
    bool SavePng(const std::string& file) const;

    size_t ByteSize() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }

    // Render module internal: the GPU copy for the current renderer (made or refreshed as
    // needed), or null when no renderer is open.
    SDL_Texture* Native() const;
    // Every pixel fully opaque, as of the last upload (Native()): drawn without blending.
    bool IsOpaque() const { return opaque_; }
    // Different for every upload of any texture (Native()): what was made from these pixels
    // (a stretched copy) is known by it, and never mistaken for another picture's.
    unsigned version() const { return version_; }
    // Whether the pixels are in memory yet (a loaded PNG is decoded at first use, a deferred
    // picture drawn).
    bool IsDecoded() const { return surface_ != nullptr; }

private:
    Texture() = default;
    // The pixels, decoded from encoded_ first if need be; never null for a made texture.
    SDL_Surface* Surface() const;
    mutable SDL_Surface* surface_ = nullptr; // RGBA32
    mutable std::vector<uint8_t> encoded_;   // a PNG file's bytes, until decoded
    mutable std::function<SDL_Surface*()> make_; // or what draws the pixels, until drawn
    std::string file_;                       // where encoded_ came from, for messages
    int width_ = 0, height_ = 0;
    FilterMode filter_ = FilterMode::Bilinear;
    mutable SDL_Texture* native_ = nullptr;
    mutable unsigned nativeGeneration_ = 0;
    mutable bool dirty_ = true;
    mutable bool filterDirty_ = true;
    mutable bool opaque_ = false;
    mutable unsigned version_ = 0;
};
