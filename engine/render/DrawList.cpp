/*
 * Records a frame's geometry as draw commands over shared vertex and index arrays. Each command
 * covers one contiguous range of both, and its indices count from its own first vertex. Reserve
 * extends the last command while texture and clip stay the same, and otherwise starts another.
 * Once everything is recorded, BatchByTexture can join commands that are further apart, provided
 * the picture stays the same.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that don't meet give size 0, never a negative one: x 0 to 10 against 20 to 25
    // yields a width of max(0, 10 - 20) = 0.
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DrawList::Reset() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    hasClip_ = false;
    clip_ = {};
}

// The area travels in the command's clip, independent of the current SetClip. A clear also ends
// merging, since Reserve extends only Triangles commands.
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

// The returned pointers lead into the vectors, so they must be filled before the next Reserve,
// which may reallocate. The caller adds `base` to its indices: if the command already holds 4
// vertices, a new quad's 0..3 become 4..7.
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

// Gives back the tail of the latest Reserve, so no other command may have been added since and the
// counts may not exceed what was reserved. A command left empty is removed.
void DrawList::Unreserve(int vertexCount, int indexCount) {
    if (commands_.empty()) return;
    DrawCommand& last = commands_.back();
    vertices_.resize(vertices_.size() - static_cast<size_t>(vertexCount));
    indices_.resize(indices_.size() - static_cast<size_t>(indexCount));
    last.vertexCount -= vertexCount;
    last.indexCount -= indexCount;
    if (last.vertexCount == 0 && last.indexCount == 0) commands_.pop_back();
}

bool DrawList::AddTriangles(const Texture* texture, const RenderVertex* v, int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return true;
    // All checks come before Reserve, so a rejected call leaves the list untouched. Empty input
    // counts as success.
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

// Affects only geometry reserved from now on; recorded commands keep the clip they were made with.
void DrawList::SetClip(const PixelRect& rect) {
    clip_ = rect;
    hasClip_ = true;
}

void DrawList::ClearClip() {
    hasClip_ = false;
    clip_ = {};
}

void DrawList::BatchByTexture() {
    const size_t n = commands_.size();
    // Neighbours with equal state were already merged by Reserve, so joining needs at least a
    // third command between two alike.
    if (n < 3) return;
    struct Box {
        float x0, y0, x1, y1;
        // Strict comparisons: boxes that merely share an edge don't overlap and may be reordered.
        bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    std::vector<Box> box(n);
    for (size_t i = 0; i < n; ++i) {
        const DrawCommand& c = commands_[i];
        // Starts inside out so that the first vertex sets all four sides. A command without
        // vertices keeps this box, which overlaps nothing.
        Box b{1e30f, 1e30f, -1e30f, -1e30f};
        for (int k = 0; k < c.vertexCount; ++k) {
            const RenderVertex& v = vertices_[static_cast<size_t>(c.firstVertex + k)];
            b = Box{std::min(b.x0, v.x), std::min(b.y0, v.y), std::max(b.x1, v.x), std::max(b.y1, v.y)};
        }
        box[i] = b;
    }
    // into[j]: the command j joins (j itself when it stays).
    std::vector<size_t> into(n);
    bool moved = false;
    for (size_t j = 0; j < n; ++j) {
        into[j] = j;
        const DrawCommand& c = commands_[j];
        if (c.kind != DrawCommand::Kind::Triangles || c.indexCount == 0) continue;
        // Joining i means j is drawn earlier, ahead of everything between them. The walk back
        // therefore stops at a clear, or at a command j overlaps but can't join. For textures A,
        // B, A, the third joins the first only if its box is clear of B's.
        for (size_t i = j; i-- > 0;) {
            const DrawCommand& e = commands_[i];
            if (e.kind == DrawCommand::Kind::Clear) break;
            if (into[i] != i) continue; // already part of an earlier one, judged there
            if (e.texture == c.texture && e.hasClip == c.hasClip && (!c.hasClip || e.clip == c.clip) && e.indexCount > 0) {
                into[j] = i;
                moved = true;
                // The host's box grows to cover j, so a later command trying to pass the host is
                // also tested against what was joined to it.
                box[i] = Box{std::min(box[i].x0, box[j].x0), std::min(box[i].y0, box[j].y0), std::max(box[i].x1, box[j].x1),
                             std::max(box[i].y1, box[j].y1)};
                break;
            }
            if (e.indexCount > 0 && box[i].Overlaps(box[j])) break;
        }
    }
    if (!moved) return;
    std::vector<DrawCommand> commands;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    vertices.reserve(vertices_.size());
    indices.reserve(indices_.size());
    for (size_t i = 0; i < n; ++i) {
        if (into[i] != i) continue;
        DrawCommand out = commands_[i];
        out.firstVertex = static_cast<int>(vertices.size());
        out.firstIndex = static_cast<int>(indices.size());
        out.vertexCount = out.indexCount = 0;
        // Members are gathered in their recorded order, so overlapping triangles within a batch
        // still paint in the same sequence.
        for (size_t j = i; j < n; ++j) {
            if (into[j] != i) continue;
            const DrawCommand& c = commands_[j];
            vertices.insert(vertices.end(), vertices_.begin() + c.firstVertex, vertices_.begin() + c.firstVertex + c.vertexCount);
            // out.vertexCount is still the number of vertices copied before this member, which is
            // the shift its indices need: after a host with 4 vertices, index 2 becomes 6. It may
            // only be raised after this loop.
            for (int k = 0; k < c.indexCount; ++k) indices.push_back(indices_[static_cast<size_t>(c.firstIndex + k)] + out.vertexCount);
            out.vertexCount += c.vertexCount;
            out.indexCount += c.indexCount;
        }
        commands.push_back(out);
    }
    commands_.swap(commands);
    vertices_.swap(vertices);
    indices_.swap(indices);
}

// Clears and commands without indices are left out of the count.
size_t DrawList::GeometryCommandCount() const {
    size_t n = 0;
    for (auto& c : commands_)
        if (c.kind == DrawCommand::Kind::Triangles && c.indexCount > 0) ++n;
    return n;
}
