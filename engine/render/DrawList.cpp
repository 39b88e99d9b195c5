#include "engine/render/DrawList.h"

#include <algorithm>

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DrawList::Reset() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    hasClip_ = false;
    clip_ = {};
}

void DrawList::AddClear(const PixelRect& rect, Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clear;
    c.hasClip = true;
    c.clip = rect;
    c.clearColor = color;
    c.firstVertex = static_cast<int>(vertices_.size());
    c.firstIndex = static_cast<int>(indices_.size());
    commands_.push_back(c);
}

DrawList::Span DrawList::Reserve(const Texture* texture, int vertexCount, int indexCount) {
    DrawCommand* last = commands_.empty() ? nullptr : &commands_.back();
    bool merge = last && last->kind == DrawCommand::Kind::Triangles && last->texture == texture &&
                 last->hasClip == hasClip_ && (!hasClip_ || last->clip == clip_);
    if (!merge) {
        DrawCommand c;
        c.texture = texture;
        c.hasClip = hasClip_;
        c.clip = clip_;
        c.firstVertex = static_cast<int>(vertices_.size());
        c.firstIndex = static_cast<int>(indices_.size());
        commands_.push_back(c);
        last = &commands_.back();
    }
    int base = last->vertexCount;
    size_t v0 = vertices_.size(), i0 = indices_.size();
    vertices_.resize(v0 + static_cast<size_t>(vertexCount));
    indices_.resize(i0 + static_cast<size_t>(indexCount));
    last->vertexCount += vertexCount;
    last->indexCount += indexCount;
    return Span{vertices_.data() + v0, indices_.data() + i0, base};
}

bool DrawList::AddTriangles(const Texture* texture, const RenderVertex* v, int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return true;
    if (indexCount % 3 != 0) return false;
    for (int k = 0; k < indexCount; ++k)
        if (indices[k] < 0 || indices[k] >= vertexCount) return false;
    Span s = Reserve(texture, vertexCount, indexCount);
    std::copy(v, v + vertexCount, s.vertices);
    if (texture)
        for (int k = 0; k < vertexCount; ++k) {
            s.vertices[k].u = std::clamp(s.vertices[k].u, 0.0f, 1.0f);
            s.vertices[k].v = std::clamp(s.vertices[k].v, 0.0f, 1.0f);
        }
    for (int k = 0; k < indexCount; ++k) s.indices[k] = s.base + indices[k];
    return true;
}

void DrawList::SetClip(const PixelRect& rect) {
    clip_ = rect;
    hasClip_ = true;
}

void DrawList::ClearClip() {
    hasClip_ = false;
    clip_ = {};
}

size_t DrawList::GeometryCommandCount() const {
    size_t n = 0;
    for (auto& c : commands_)
        if (c.kind == DrawCommand::Kind::Triangles && c.indexCount > 0) ++n;
    return n;
}
