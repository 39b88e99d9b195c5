#pragma once
// The frame's drawing, recorded before anything reaches SDL: a list of commands (clear a
// rectangle, draw triangles) over one vertex and one index array. Every renderer, the UI
// and the debug overlay end up here; the render module replays it with one
// SDL_RenderGeometry call per command.
//
// Coordinates in a DrawList are target pixels with the origin at the TOP left (SDL's
// convention). Code outside the render module normally goes through RenderContext, which
// speaks screen coordinates (origin bottom left, y up) and world coordinates.
//
// Consecutive triangles with the same texture and clip rectangle share one command, so
// the order of submission is the drawing order and batching costs nothing to get right.
// Texture pointers are not owned: whoever submits keeps the texture alive until the frame
// is drawn (renderers hold shared_ptrs; the frame is drawn within the same OnRender).
#include "engine/scene/Math.h"

#include <cstdint>
#include <vector>

class Texture;

// One vertex, laid out exactly like SDL_Vertex so the arrays go to SDL unconverted.
struct RenderVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;

    static uint8_t ToByte(float c) {
        float k = c * 255.0f + 0.5f;
        return static_cast<uint8_t>(k <= 0.0f ? 0.0f : (k >= 255.0f ? 255.0f : k));
    }
    static RenderVertex Make(float x, float y, Color c, float u = 0, float v = 0) {
        return RenderVertex{x, y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), u, v};
    }
    void SetColor(Color c) {
        r = ToByte(c.r);
        g = ToByte(c.g);
        b = ToByte(c.b);
        a = ToByte(c.a);
    }
};

// A rectangle of target pixels, origin top left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
    bool Empty() const { return w <= 0 || h <= 0; }
    PixelRect Intersect(const PixelRect& o) const;
};

struct DrawCommand {
    enum class Kind : uint8_t { Clear, Triangles };
    Kind kind = Kind::Triangles;
    bool hasClip = false;
    const Texture* texture = nullptr; // null: untextured (vertex colours only)
    PixelRect clip;                   // when hasClip; for Clear, the rectangle cleared
    Color clearColor;
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0; // indices are relative to firstVertex
};

class DrawList {
public:
    void Reset();

    // Fills a rectangle with a colour, alpha included (no blending): a camera's clear.
    void AddClear(const PixelRect& rect, Color color);

    // Room for `vertexCount` vertices and `indexCount` indices drawn with `texture` (null for
    // untextured) under the current clip. Write the vertices to `vertices[0..vertexCount)` and
    // the indices as `base + k` for vertex k. The pointers stay valid until the next Reserve.
    struct Span {
        RenderVertex* vertices;
        int* indices;
        int base;
    };
    Span Reserve(const Texture* texture, int vertexCount, int indexCount);
    // Takes back the last Reserve (called right after it, with the same counts): nothing of
    // it is drawn, as if it had never been asked for.
    void Unreserve(int vertexCount, int indexCount);

    // A whole triangle list at once (indices relative to `v`); uv is clamped to 0..1 when
    // textured, since SDL rejects a call with any coordinate outside. False (and nothing
    // added) when an index is out of range or the count is not a multiple of 3.
    bool AddTriangles(const Texture* texture, const RenderVertex* v, int vertexCount, const int* indices, int indexCount);

    // Clip rectangle for the triangles that follow; none means the whole target.
    void SetClip(const PixelRect& rect);
    void ClearClip();
    bool hasClip() const { return hasClip_; }
    const PixelRect& clip() const { return clip_; }

    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<RenderVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    size_t TriangleCount() const { return indices_.size() / 3; }
    // Commands that draw triangles (SDL_RenderGeometry calls when replayed).
    size_t GeometryCommandCount() const;

    // Joins each command to an earlier one with the same texture and clip when nothing drawn
    // between them overlaps it (its triangles' bounding box), so sprites sharing a picture go
    // to SDL in one call wherever the picture on the screen stays the same. Never across a
    // clear.
    void BatchByTexture();

private:
    std::vector<DrawCommand> commands_;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    PixelRect clip_;
    bool hasClip_ = false;
};
