#include "engine/render/RenderSystem.h"

#include "engine/physics/PhysicsDebug.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScaledSpriteCache.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"


#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <unordered_map>

static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex), "RenderVertex must match SDL_Vertex");
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color), "RenderVertex must match SDL_Vertex");
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord), "RenderVertex must match SDL_Vertex");

namespace {
// A renderer's place in a camera's drawing order: first its group's (or its own) layer,
// order and distance, then, inside a group, its own.
struct SortEntry {
    Renderer* renderer;
    int layer;
    int order;
    float depth;
    int group;  // instance id of the group, 0 for a lone renderer
    int subLayer;
    int subOrder;
    float subDepth;
    int id;
};

bool DrawnBefore(const SortEntry& a, const SortEntry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.group != b.group) return a.group < b.group;
    if (a.subLayer != b.subLayer) return a.subLayer < b.subLayer;
    if (a.subOrder != b.subOrder) return a.subOrder < b.subOrder;
    if (a.subDepth != b.subDepth) return a.subDepth > b.subDepth;
    return a.id < b.id;
}

// The groups drawing this frame, by the transform they sit on (empty on a stage: no cost).
void ActiveGroups(std::unordered_map<const Transform*, SortingGroup*>& out) {
    out.clear();
    for (SortingGroup* g : SortingGroup::All())
        if (g->isActiveAndEnabled()) out.emplace(g->transform(), g);
}

SortingGroup* GroupOf(const Renderer& r, const std::unordered_map<const Transform*, SortingGroup*>& groups) {
    if (groups.empty()) return nullptr;
    for (const Transform* t = r.transform(); t; t = t->parent())
        if (auto it = groups.find(t); it != groups.end()) return it->second;
    return nullptr;
}

// Screen-space viewport of a camera as target pixels (origin top left).
PixelRect ViewportPixels(const Rect& pr, int height) {
    int x0 = static_cast<int>(std::lround(pr.x)), x1 = static_cast<int>(std::lround(pr.x + pr.width));
    int top = static_cast<int>(std::lround(static_cast<float>(height) - (pr.y + pr.height)));
    int bottom = static_cast<int>(std::lround(static_cast<float>(height) - pr.y));
    return PixelRect{x0, top, x1 - x0, bottom - top};
}

// World to target pixels for a camera: camera space scaled to the viewport, y flipped, z
// kept as the distance in front of the camera.
Matrix4 WorldToPixel(const Camera& cam, const Rect& pr, int height, float& pixelsPerUnit) {
    const float halfH = cam.halfHeight();
    const float halfW = halfH * (pr.height > 0 ? pr.width / pr.height : 1.0f);
    const float sx = pr.width / (2.0f * halfW), sy = pr.height / (2.0f * halfH);
    Matrix4 s(1.0f);
    s[0][0] = sx;
    s[1][1] = -sy;
    s[3][0] = pr.x + pr.width * 0.5f;
    s[3][1] = static_cast<float>(height) - (pr.y + pr.height * 0.5f);
    pixelsPerUnit = sy;
    return s * cam.worldToCameraMatrix();
}

// The six indices from `q` as a plain rectangle, in the order SnapUprightQuads leaves one in
// (top left, top right, bottom right / top left, bottom right, bottom left): one colour,
// the picture mapped straight. False for anything else.
bool PlainRect(const RenderVertex* v, const int* q, PixelRect& rect) {
    if (q[0] != q[3] || q[2] != q[4]) return false;
    const RenderVertex &tl = v[q[0]], &tr = v[q[1]], &br = v[q[2]], &bl = v[q[5]];
    if (!(tl.x < tr.x && tl.y < bl.y && tl.x == bl.x && tr.x == br.x && tl.y == tr.y && bl.y == br.y)) return false;
    for (const RenderVertex* p : {&tr, &br, &bl})
        if (p->r != tl.r || p->g != tl.g || p->b != tl.b || p->a != tl.a) return false;
    if (tl.u != bl.u || tr.u != br.u || tl.v != tr.v || bl.v != br.v) return false;
    rect = PixelRect{static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x - tl.x), static_cast<int>(br.y - tl.y)};
    return true;
}

// What the first quad of `c` overwrites for certain: a plain rectangle at full alpha with an
// opaque picture is drawn as a plain copy (Submit), which leaves nothing of what was under
// it. Empty when it is not such a quad.
PixelRect OpaqueCover(const DrawCommand& c, const std::vector<RenderVertex>& verts, const std::vector<int>& idx) {
    PixelRect rect;
    if (c.kind != DrawCommand::Kind::Triangles || c.indexCount < 6 || !c.texture) return {};
    const RenderVertex* v = verts.data() + c.firstVertex;
    const int* q = idx.data() + c.firstIndex;
    if (!PlainRect(v, q, rect) || v[q[0]].a != 255) return {};
    if (!c.texture->Native() || !c.texture->IsOpaque()) return {};
    return c.hasClip ? rect.Intersect(c.clip) : rect;
}

// Whether the two triangles at `q` share two corners as vertices, not only as positions: the
// pairs SDL can take for a rectangle (it counts the indices the two have in common).
bool SharesTwoCorners(const int* q) {
    int common = 0;
    for (int n = 0; n < 3; ++n)
        if (q[n] == q[3] || q[n] == q[4] || q[n] == q[5]) ++common;
    return common == 2;
}

// SDL takes a pair of triangles for a rectangle only when the second one holds the top-left
// and bottom-right corners. An upright quad of one colour whose picture is mapped straight
// (each edge of the picture along an edge of the quad) draws the same split either way, so
// its six indices are rewritten as top left, top right, bottom right / top left, bottom
// right, bottom left. Anything else (shaded corners, a skewed mapping, a repeated corner)
// keeps its own triangles.
void CanonicalQuad(const RenderVertex* v, int* q, float left, float top) {
    int corner[4] = {-1, -1, -1, -1}; // top left, top right, bottom right, bottom left
    for (int n = 0; n < 6; ++n) {
        const RenderVertex& p = v[q[n]];
        const bool l = p.x == left, t = p.y == top;
        const int slot = t ? (l ? 0 : 1) : (l ? 3 : 2);
        if (corner[slot] >= 0 && corner[slot] != q[n]) return;
        corner[slot] = q[n];
    }
    for (int s : corner)
        if (s < 0) return;
    const RenderVertex &tl = v[corner[0]], &tr = v[corner[1]], &br = v[corner[2]], &bl = v[corner[3]];
    auto sameColour = [](const RenderVertex& a, const RenderVertex& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    if (!sameColour(tl, tr) || !sameColour(tl, br) || !sameColour(tl, bl)) return;
    if (tl.u != bl.u || tr.u != br.u || tl.v != tr.v || bl.v != br.v) return;
    const int order[6] = {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]};
    std::copy(order, order + 6, q);
}

// An untextured command made only of plain rectangles, blended straight into the headless
// target: SDL blends a filled rectangle at several nanoseconds a pixel, and a half-transparent
// banner or a popup's dimming would cost milliseconds. False, nothing drawn, for anything else.
bool FillPlainRects(SDL_Renderer* r, const DrawCommand& c, const std::vector<RenderVertex>& verts, const std::vector<int>& idx) {
    SDL_Surface* target = RenderDevice::target();
    if (!target || target->format->format != SDL_PIXELFORMAT_RGBA32 || c.indexCount % 6 != 0) return false;
    const RenderVertex* v = verts.data() + c.firstVertex;
    const int* q = idx.data() + c.firstIndex;
    PixelRect rect;
    for (int k = 0; k < c.indexCount; k += 6)
        if (!PlainRect(v, q + k, rect)) return false;
    SDL_RenderFlush(r); // what SDL still holds goes first
    const PixelRect bounds = c.hasClip ? c.clip.Intersect(PixelRect{0, 0, target->w, target->h}) : PixelRect{0, 0, target->w, target->h};
    for (int k = 0; k < c.indexCount; k += 6) {
        PlainRect(v, q + k, rect);
        const RenderVertex& col = v[q[k]];
        const PixelRect area = rect.Intersect(bounds);
        if (area.Empty() || col.a == 0) continue;
        for (int y = area.y; y < area.y + area.h; ++y) {
            uint8_t* p = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * static_cast<size_t>(target->pitch) +
                         static_cast<size_t>(area.x) * 4;
            PixelBlend::Fill(p, area.w, col.r, col.g, col.b, col.a);
        }
    }
    return true;
}

// Sprites drawn scaled, kept at their drawn size (software only).
ScaledSpriteCache& Stretched() {
    static ScaledSpriteCache cache;
    return cache;
}

// The two triangles at `q` as one parallelogram with its picture mapped straight (a sprite
// turned by any angle): `corner` the corner the two edges leave from, `edge` their other ends
// (the diagonal the triangles share). One colour. False for anything else.
bool Parallelogram(const RenderVertex* v, const int* q, int& corner, int edge[2], int& opposite) {
    // The vertex of each triangle the other lacks.
    int a = -1, b = -1;
    for (int i = 0; i < 3; ++i) {
        if (q[i] != q[3] && q[i] != q[4] && q[i] != q[5]) {
            if (a >= 0) return false;
            a = q[i];
        }
        if (q[3 + i] != q[0] && q[3 + i] != q[1] && q[3 + i] != q[2]) {
            if (b >= 0) return false;
            b = q[3 + i];
        }
    }
    if (a < 0 || b < 0 || a == b) return false;
    int shared[2], n = 0;
    for (int i = 0; i < 3; ++i)
        if (q[i] != a) {
            if (n == 2) return false;
            shared[n++] = q[i];
        }
    if (n != 2 || shared[0] == shared[1]) return false;
    const RenderVertex &pa = v[a], &pb = v[b], &s0 = v[shared[0]], &s1 = v[shared[1]];
    constexpr float kPixel = 0.01f, kTexel = 1e-4f;
    if (std::fabs(pa.x + pb.x - s0.x - s1.x) > kPixel || std::fabs(pa.y + pb.y - s0.y - s1.y) > kPixel) return false;
    if (std::fabs(pa.u + pb.u - s0.u - s1.u) > kTexel || std::fabs(pa.v + pb.v - s0.v - s1.v) > kTexel) return false;
    for (const RenderVertex* p : {&pb, &s0, &s1})
        if (p->r != pa.r || p->g != pa.g || p->b != pa.b || p->a != pa.a) return false;
    corner = a;
    edge[0] = shared[0];
    edge[1] = shared[1];
    opposite = b;
    return true;
}

// A turned sprite drawn straight into the headless target: SDL draws each blended triangle
// through a temporary picture of its bounding box (made, cleared, drawn, blended: four passes
// and an allocation per triangle), which made the turned bodies of a stage the dearest part
// of a frame. Nearest texel at each pixel centre and SDL's blending, as SDL's triangles do.
void BlitParallelogram(SDL_Surface* target, const PixelRect& bounds, const Texture& tex, bool blend, const RenderVertex* v,
                       int corner, const int edge[2]) {
    const RenderVertex &o = v[corner], &p1 = v[edge[0]], &p2 = v[edge[1]];
    const float e1x = p1.x - o.x, e1y = p1.y - o.y, e2x = p2.x - o.x, e2y = p2.y - o.y;
    const float det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-3f) return;
    // Pixel to (s, t) on the edges: p - o = s e1 + t e2.
    const float sx = e2y / det, sy = -e2x / det, tx = -e1y / det, ty = e1x / det;
    const float x0f = std::min({o.x, p1.x, p2.x, p1.x + p2.x - o.x}), x1f = std::max({o.x, p1.x, p2.x, p1.x + p2.x - o.x});
    const float y0f = std::min({o.y, p1.y, p2.y, p1.y + p2.y - o.y}), y1f = std::max({o.y, p1.y, p2.y, p1.y + p2.y - o.y});
    const int xa = std::max(bounds.x, static_cast<int>(std::floor(x0f))), xb = std::min(bounds.x + bounds.w, static_cast<int>(std::ceil(x1f)));
    const int ya = std::max(bounds.y, static_cast<int>(std::floor(y0f))), yb = std::min(bounds.y + bounds.h, static_cast<int>(std::ceil(y1f)));
    if (xa >= xb || ya >= yb) return;
    const int tw = tex.width(), th = tex.height();
    // Texels along the edges, from the corner.
    const float u0 = o.u * static_cast<float>(tw), w0 = o.v * static_cast<float>(th);
    const float du1 = (p1.u - o.u) * static_cast<float>(tw), dv1 = (p1.v - o.v) * static_cast<float>(th);
    const float du2 = (p2.u - o.u) * static_cast<float>(tw), dv2 = (p2.v - o.v) * static_cast<float>(th);
    const uint8_t* src = tex.pixels();
    const uint32_t tr = o.r, tg = o.g, tb = o.b, ta = o.a;
    const bool tinted = (tr & tg & tb & ta) != 255;
    for (int y = ya; y < yb; ++y) {
        const float py = static_cast<float>(y) + 0.5f - o.y;
        // s and t along the row are linear in x: the span where both lie in [0, 1).
        const float s0 = sy * py + sx * (static_cast<float>(xa) + 0.5f - o.x), t0 = ty * py + tx * (static_cast<float>(xa) + 0.5f - o.x);
        float lo = 0, hi = static_cast<float>(xb - xa);
        auto clampSpan = [&](float start, float step) {
            if (step == 0) {
                if (start < 0 || start >= 1) hi = lo - 1;
                return;
            }
            float k0 = (0 - start) / step, k1 = (1 - start) / step;
            if (k0 > k1) std::swap(k0, k1);
            lo = std::max(lo, k0);
            hi = std::min(hi, k1);
        };
        clampSpan(s0, sx);
        clampSpan(t0, tx);
        if (hi <= lo) continue;
        const int ka = static_cast<int>(std::ceil(lo - 1e-4f)), kb = std::min(xb - xa, static_cast<int>(std::ceil(hi - 1e-4f)));
        uint8_t* row = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * static_cast<size_t>(target->pitch);
        for (int k = ka; k < kb; ++k) {
            const float s = s0 + sx * static_cast<float>(k), t = t0 + tx * static_cast<float>(k);
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            const int ux = std::clamp(static_cast<int>(u0 + s * du1 + t * du2), 0, tw - 1);
            const int vy = std::clamp(static_cast<int>(w0 + s * dv1 + t * dv2), 0, th - 1);
            const uint8_t* sp = src + (static_cast<size_t>(vy) * static_cast<size_t>(tw) + static_cast<size_t>(ux)) * 4;
            uint32_t r = sp[0], g = sp[1], b = sp[2], a = sp[3];
            if (tinted) {
                r = (r * tr + 127) / 255;
                g = (g * tg + 127) / 255;
                b = (b * tb + 127) / 255;
                a = (a * ta + 127) / 255;
            }
            uint8_t* dp = row + static_cast<size_t>(xa + k) * 4;
            if (!blend || a == 255) {
                dp[0] = static_cast<uint8_t>(r);
                dp[1] = static_cast<uint8_t>(g);
                dp[2] = static_cast<uint8_t>(b);
                dp[3] = blend ? 255 : static_cast<uint8_t>(a);
                continue;
            }
            if (a == 0) continue;
            const uint32_t keep = 255 - a;
            dp[0] = static_cast<uint8_t>((r * a + dp[0] * keep) / 255);
            dp[1] = static_cast<uint8_t>((g * a + dp[1] * keep) / 255);
            dp[2] = static_cast<uint8_t>((b * a + dp[2] * keep) / 255);
            dp[3] = static_cast<uint8_t>(a + dp[3] * keep / 255);
        }
    }
}

// How a picture's texels go onto the target: copied or blended, under the quad's colour.
struct Paint {
    bool blend = true;
    PixelBlend::Tint tint;
};

// One row of `n` texels onto the target, as SDL's blitters do it.
void PaintRow(uint8_t* dst, const uint8_t* src, int n, const Paint& paint) {
    if (paint.blend) {
        if (paint.tint.none())
            PixelBlend::Over(dst, src, n);
        else
            PixelBlend::OverTinted(dst, src, n, paint.tint);
        return;
    }
    if (paint.tint.none()) {
        std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        return;
    }
    const PixelBlend::Tint t = paint.tint;
    for (int x = 0; x < n; ++x, src += 4, dst += 4) {
        dst[0] = static_cast<uint8_t>(src[0] * t.r / 255);
        dst[1] = static_cast<uint8_t>(src[1] * t.g / 255);
        dst[2] = static_cast<uint8_t>(src[2] * t.b / 255);
        dst[3] = static_cast<uint8_t>(src[3] * t.a / 255);
    }
}

// An upright picture drawn unscaled straight into the headless target, clipped to `bounds`:
// a sprite at its picture's own size (from the picture's texels at sx, sy) or a kept stretched
// copy. SDL spends several nanoseconds a pixel on its blend, where most texels of the game's
// pictures are opaque or clear.
void BlitUpright(SDL_Surface* target, const PixelRect& bounds, const uint8_t* pixels, int pitch, const Paint& paint, const PixelRect& rect,
                 int sx, int sy) {
    const PixelRect area = rect.Intersect(bounds);
    if (area.Empty()) return;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const uint8_t* src = pixels + static_cast<size_t>(sy + y - rect.y) * static_cast<size_t>(pitch) + static_cast<size_t>(sx + area.x - rect.x) * 4;
        uint8_t* dst = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * static_cast<size_t>(target->pitch) + static_cast<size_t>(area.x) * 4;
        PaintRow(dst, src, area.w, paint);
    }
}

// Whether the plain rectangle `rect` with the picture's `uv` (u0, v0, u1, v1) on a picture of
// tw x th texels takes exactly one texel a pixel, and from which (sx, sy). SDL takes the
// texels from the truncated texel coordinates (63.9999 is texel 63): anything else, a corner
// just short of a whole texel too, is a stretch.
bool AtOwnSize(const float uv[4], const PixelRect& rect, int tw, int th, int& sx, int& sy) {
    const float fx = uv[0] * static_cast<float>(tw), fy = uv[1] * static_cast<float>(th);
    const float fx1 = uv[2] * static_cast<float>(tw), fy1 = uv[3] * static_cast<float>(th);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy), x1 = static_cast<int>(fx1), y1 = static_cast<int>(fy1);
    auto whole = [](float f, int i) { return f - static_cast<float>(i) < 0.001f; };
    if (!(whole(fx, x0) && whole(fy, y0) && whole(fx1, x1) && whole(fy1, y1) && x1 - x0 == rect.w && y1 - y0 == rect.h && x1 <= tw && y1 <= th))
        return false;
    sx = x0;
    sy = y0;
    return true;
}

// The headless target's backdrop kept from frame to frame. A stage's first picture is an
// opaque full-screen sky, 8 MB copied every frame, while what is drawn over it covers a part
// of the screen: the target keeps last frame's pixels, so where nothing was drawn over the
// sky it is still there, and only the tiles drawn over since are copied again. Anything that
// is not the same picture at the same place (a shaking camera, a new stage, a new target) is
// copied whole.
class KeptBackdrop {
public:
    // Draws the backdrop: `tex` at its own size over `rect` from texel (sx, sy), opaque, onto
    // the whole target, but for the tiles that opaque pictures drawn later this frame cover
    // whole (`covers`). Forgets what was drawn over it.
    void Draw(SDL_Surface* target, const Texture& tex, const PixelRect& rect, int sx, int sy, const std::vector<PixelRect>& covers) {
        const Key key{&tex, tex.version(), rect, sx, sy, target->pixels, target->w, target->h, RenderDevice::generation()};
        const int cols = (target->w + kTile - 1) / kTile, rows = (target->h + kTile - 1) / kTile;
        const bool same = held_ && key == key_;
        // Tiles to copy: drawn over since (all of them for a new backdrop), and not covered.
        todo_.assign(static_cast<size_t>(cols * rows), 1);
        if (same) todo_ = dirty_;
        for (const PixelRect& c : covers) {
            if (c.Empty()) continue;
            // Tiles (the last row and column may be short) wholly inside the cover.
            for (int ty = std::max(0, c.y / kTile); ty < rows && ty * kTile < c.y + c.h; ++ty) {
                if (ty * kTile < c.y || std::min(target->h, (ty + 1) * kTile) > c.y + c.h) continue;
                for (int tx = std::max(0, c.x / kTile); tx < cols && tx * kTile < c.x + c.w; ++tx)
                    if (tx * kTile >= c.x && std::min(target->w, (tx + 1) * kTile) <= c.x + c.w) todo_[static_cast<size_t>(ty * cols + tx)] = 0;
            }
        }
        for (int ty = 0; ty < rows; ++ty) {
            for (int tx = 0; tx < cols;) {
                if (!todo_[static_cast<size_t>(ty * cols + tx)]) {
                    ++tx;
                    continue;
                }
                int end = tx + 1;
                while (end < cols && todo_[static_cast<size_t>(ty * cols + end)]) ++end;
                const int x0 = tx * kTile, x1 = std::min(target->w, end * kTile);
                for (int y = ty * kTile; y < std::min(target->h, (ty + 1) * kTile); ++y)
                    std::memcpy(static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * static_cast<size_t>(target->pitch) + static_cast<size_t>(x0) * 4,
                                tex.pixels() + (static_cast<size_t>(sy + y - rect.y) * static_cast<size_t>(tex.width()) + static_cast<size_t>(sx + x0 - rect.x)) * 4,
                                static_cast<size_t>(x1 - x0) * 4);
                tx = end;
            }
        }
        key_ = key;
        held_ = true;
        cols_ = cols;
        rows_ = rows;
        dirty_.assign(static_cast<size_t>(cols * rows), 0);
    }
    // Pixels drawn over the backdrop: copied again next frame.
    void Mark(float x0, float y0, float x1, float y1) {
        if (!held_) return;
        const int tx0 = std::max(0, static_cast<int>(std::floor(x0)) - 1) / kTile, ty0 = std::max(0, static_cast<int>(std::floor(y0)) - 1) / kTile;
        const int tx1 = std::min(cols_ - 1, (static_cast<int>(std::ceil(x1)) + 1) / kTile), ty1 = std::min(rows_ - 1, (static_cast<int>(std::ceil(y1)) + 1) / kTile);
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx) dirty_[static_cast<size_t>(ty * cols_ + tx)] = 1;
    }
    void MarkTriangles(const DrawCommand& c, const std::vector<RenderVertex>& verts, const std::vector<int>& idx) {
        if (!held_) return;
        const RenderVertex* v = verts.data() + c.firstVertex;
        const int* q = idx.data() + c.firstIndex;
        for (int k = 0; k + 2 < c.indexCount; k += 3) {
            const RenderVertex &a = v[q[k]], &b = v[q[k + 1]], &d = v[q[k + 2]];
            float x0 = std::min({a.x, b.x, d.x}), y0 = std::min({a.y, b.y, d.y}), x1 = std::max({a.x, b.x, d.x}), y1 = std::max({a.y, b.y, d.y});
            if (c.hasClip) {
                x0 = std::max(x0, static_cast<float>(c.clip.x));
                y0 = std::max(y0, static_cast<float>(c.clip.y));
                x1 = std::min(x1, static_cast<float>(c.clip.x + c.clip.w));
                y1 = std::min(y1, static_cast<float>(c.clip.y + c.clip.h));
            }
            if (x0 <= x1 && y0 <= y1) Mark(x0, y0, x1, y1);
        }
    }
    // The target was drawn without a backdrop kept: copy it whole next time.
    void Forget() { held_ = false; }

private:
    static constexpr int kTile = 16;
    struct Key {
        const Texture* texture = nullptr;
        unsigned version = 0;
        PixelRect rect;
        int sx = 0, sy = 0;
        void* pixels = nullptr;
        int w = 0, h = 0;
        unsigned generation = 0;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    bool held_ = false;
    int cols_ = 0, rows_ = 0;
    std::vector<uint8_t> dirty_, todo_;
};

KeptBackdrop& Backdrop() {
    static KeptBackdrop backdrop;
    return backdrop;
}

// What opaque pictures drawn from command `from` on overwrite for certain, within the target
// `screen`: plain rectangles of pictures with no transparent texel, at full alpha (drawn
// without blending, Submit), wholly inside their clip. Each is copied over every pixel of its
// rectangle, at its own size or stretched, here or by SDL. Mirrored ones are left out.
void OpaqueCovers(const std::vector<DrawCommand>& commands, size_t from, const std::vector<RenderVertex>& verts, const std::vector<int>& idx,
                  const PixelRect& screen, std::vector<PixelRect>& out) {
    out.clear();
    for (size_t ci = from; ci < commands.size(); ++ci) {
        const DrawCommand& c = commands[ci];
        if (c.kind != DrawCommand::Kind::Triangles || !c.texture || !c.texture->Native() || !c.texture->IsOpaque() || c.indexCount % 6 != 0) continue;
        const RenderVertex* v = verts.data() + c.firstVertex;
        bool opaque = true;
        for (int k = 0; opaque && k < c.vertexCount; ++k) opaque = v[k].a == 255;
        if (!opaque) continue;
        const int* q = idx.data() + c.firstIndex;
        const PixelRect bounds = c.hasClip ? c.clip.Intersect(screen) : screen;
        PixelRect rect;
        for (int k = 0; k < c.indexCount; k += 6)
            if (PlainRect(v, q + k, rect) && v[q[k]].u < v[q[k + 2]].u && v[q[k]].v < v[q[k + 2]].v && rect.Intersect(bounds) == rect.Intersect(screen))
                out.push_back(rect.Intersect(screen));
    }
}

// The command at which the frame's backdrop is drawn, with the backdrop's place and first
// texel, or false: the first drawing after clears that leave nothing (their area is under
// it), its first quad a plain rectangle over the whole target with an opaque picture at its
// own size, white, not cut by a clip.
bool FindBackdrop(const std::vector<DrawCommand>& commands, const std::vector<RenderVertex>& verts, const std::vector<int>& idx,
                  const PixelRect& screen, size_t& at, PixelRect& rect, int& sx, int& sy) {
    for (size_t ci = 0; ci < commands.size(); ++ci) {
        const DrawCommand& c = commands[ci];
        if (c.kind == DrawCommand::Kind::Clear) {
            if (ci + 1 >= commands.size() || !(OpaqueCover(commands[ci + 1], verts, idx).Intersect(c.clip) == c.clip)) return false;
            continue;
        }
        const PixelRect cover = OpaqueCover(c, verts, idx);
        if (cover.Intersect(screen) != screen || (c.hasClip && c.clip.Intersect(screen) != screen)) return false;
        const RenderVertex* v = verts.data() + c.firstVertex;
        const int* q = idx.data() + c.firstIndex;
        const RenderVertex &tl = v[q[0]], &br = v[q[2]];
        if ((tl.r & tl.g & tl.b) != 255 || !PlainRect(v, q, rect)) return false;
        const float uv[4] = {tl.u, tl.v, br.u, br.v};
        if (!AtOwnSize(uv, rect, c.texture->width(), c.texture->height(), sx, sy)) return false;
        at = ci;
        return true;
    }
    return false;
}

// A textured command of quads in software, each drawn the cheapest way that gives SDL's
// pixels (up to SDL's rounding of half-transparent texels): a plain rectangle at its
// picture's own size, or one drawn scaled through its kept stretched copy
// (ScaledSpriteCache), straight into the headless target (BlitUpright); a turned one likewise
// (BlitParallelogram); the rest by SDL, in their order. False, nothing drawn, when no quad
// gains (or the command is not made of quads).
bool DrawQuads(SDL_Renderer* r, const DrawCommand& c, SDL_Texture* tex, const std::vector<RenderVertex>& verts,
               const std::vector<int>& idx, const PixelRect& bounds, const PixelRect& screen) {
    if (c.indexCount % 6 != 0) return false;
    SDL_Surface* target = RenderDevice::target();
    const bool direct = target && target->format->format == SDL_PIXELFORMAT_RGBA32;
    const bool stretch = c.texture->filterMode() != FilterMode::Point;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return false;
    const RenderVertex* v = verts.data() + c.firstVertex;
    const int* q = idx.data() + c.firstIndex;
    const int quads = c.indexCount / 6;
    struct Plan {
        ScaledSpriteCache::Kept kept;
        bool turned = false, upright = false;
        int corner = 0, edge[2] = {0, 0};
        PixelRect rect;
        int sx = 0, sy = 0;
    };
    thread_local std::vector<Plan> plan;
    plan.assign(static_cast<size_t>(quads), Plan{});
    bool any = false, madeCopies = false;
    PixelRect rect;
    for (int k = 0; k < quads; ++k) {
        const int* quad = q + k * 6;
        Plan& p = plan[static_cast<size_t>(k)];
        if (PlainRect(v, quad, rect)) {
            const RenderVertex &tl = v[quad[0]], &br = v[quad[2]];
            const float uv[4] = {tl.u, tl.v, br.u, br.v};
            if (!(uv[0] < uv[2] && uv[1] < uv[3])) continue;
            if (direct && AtOwnSize(uv, rect, tw, th, p.sx, p.sy)) {
                p.upright = true;
                p.rect = rect;
                any = true;
                continue;
            }
            const bool scaled = std::fabs((uv[2] - uv[0]) * static_cast<float>(tw) - static_cast<float>(rect.w)) >= 0.5f ||
                                std::fabs((uv[3] - uv[1]) * static_cast<float>(th) - static_cast<float>(rect.h)) >= 0.5f;
            // Cut by a clip, SDL stretches only the part shown, which a kept copy would not
            // match to the pixel: those stay SDL's. Over the target's edge it stretches the
            // whole first, as the copy is made.
            const bool overEdge = rect.x < 0 || rect.y < 0 || rect.x + rect.w > screen.w || rect.y + rect.h > screen.h;
            const bool inView = overEdge || rect.Intersect(bounds) == rect;
            // Kept for SDL only where it saves a stretch; for the headless target, any stretch
            // (a texel more or less too) is cheaper blended here.
            if (!stretch || !inView || (!scaled && !direct)) continue;
            p.kept = Stretched().Find(r, tex, c.texture->version(), uv, rect.w, rect.h, direct);
            p.rect = rect;
            madeCopies = true;
            any = any || p.kept;
            continue;
        }
        int opposite = 0;
        if (direct && Parallelogram(v, quad, p.corner, p.edge, opposite)) {
            p.turned = true;
            any = true;
        }
    }
    // Making a copy moves the renderer's target away and back, which drops the clip.
    if (madeCopies) {
        if (c.hasClip) {
            SDL_Rect cr{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
            SDL_RenderSetClipRect(r, &cr);
        } else {
            SDL_RenderSetClipRect(r, nullptr);
        }
    }
    if (!any) return false;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &blend);
    const SDL_Vertex* sv = reinterpret_cast<const SDL_Vertex*>(v);
    int from = 0;
    auto drawRun = [&](int to) {
        if (to > from) SDL_RenderGeometry(r, tex, sv, c.vertexCount, q + from * 6, (to - from) * 6);
    };
    for (int k = 0; k < quads; ++k) {
        const Plan& p = plan[static_cast<size_t>(k)];
        if (!p.kept && !p.turned && !p.upright) continue;
        drawRun(k);
        from = k + 1;
        const RenderVertex& tl = v[q[k * 6]];
        if (!p.kept.texture) SDL_RenderFlush(r); // what SDL holds is drawn first
        const Paint paint{blend != SDL_BLENDMODE_NONE, {tl.r, tl.g, tl.b, tl.a}};
        if (p.upright) {
            BlitUpright(target, bounds, c.texture->pixels(), c.texture->width() * 4, paint, p.rect, p.sx, p.sy);
            continue;
        }
        if (p.kept.pixels) {
            BlitUpright(target, bounds, p.kept.pixels, p.rect.w * 4, paint, p.rect, 0, 0);
            continue;
        }
        if (p.turned) {
            BlitParallelogram(target, bounds, *c.texture, blend != SDL_BLENDMODE_NONE, v, p.corner, p.edge);
            continue;
        }
        const RenderVertex& br = v[q[k * 6 + 2]];
        const SDL_Color col{tl.r, tl.g, tl.b, tl.a};
        const SDL_Vertex corners[4] = {{{tl.x, tl.y}, col, {0, 0}}, {{br.x, tl.y}, col, {1, 0}}, {{br.x, br.y}, col, {1, 1}}, {{tl.x, br.y}, col, {0, 1}}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetTextureBlendMode(p.kept.texture, blend);
        SDL_RenderGeometry(r, p.kept.texture, corners, 4, order, 6);
    }
    drawRun(quads);
    return true;
}

} // namespace

RenderSystem& RenderSystem::Instance() {
    static RenderSystem s;
    return s;
}

int RenderSystem::RegisterCanvasDrawer(CanvasDrawer drawer) {
    canvasDrawers_.emplace_back(nextHandle_, std::move(drawer));
    return nextHandle_++;
}

void RenderSystem::UnregisterCanvasDrawer(int handle) {
    std::erase_if(canvasDrawers_, [handle](auto& d) { return d.first == handle; });
}

int RenderSystem::RegisterOverlayDrawer(OverlayDrawer drawer) {
    overlayDrawers_.emplace_back(nextHandle_, std::move(drawer));
    return nextHandle_++;
}

void RenderSystem::UnregisterOverlayDrawer(int handle) {
    std::erase_if(overlayDrawers_, [handle](auto& d) { return d.first == handle; });
}

void RenderSystem::OnRender() {
    PollDebugKey();
    SimulateParticles(Time::deltaTime());
    BuildFrame();
    const long long frame = Time::frameCount();
    if (RenderDevice::headless()) {
        // Rasterised on demand (see the header); a screenshot due now asks for it.
        pendingSubmit_ = true;
        retained_.clear();
        for (const DrawCommand& c : frame_.commands())
            if (c.texture && (retained_.empty() || retained_.back().get() != c.texture)) retained_.push_back(c.texture->shared_from_this());
    } else {
        Submit();
    }
    for (auto& [f, path] : screenshots_)
        if (f == frame && SaveScreenshot(path)) Log::Infof("screenshot {} -> {}", f, path);
    if (!RenderDevice::headless()) Present();
}

void RenderSystem::SimulateParticles(float dt) {
    // Copied: a system's simulation never creates or destroys systems, but stay safe.
    for (ParticleSystem* ps : std::vector<ParticleSystem*>(ParticleSystem::All()))
        if (ps->isActiveAndEnabled()) ps->Simulate(dt);
}

void RenderSystem::BuildFrame() {
    const int width = Screen::width(), height = Screen::height();
    frame_.Reset();
    stats_ = {};
    std::vector<Camera*> cams = Camera::allCameras();
    // Black outside every viewport, unless the first camera paints the whole target anyway.
    const bool firstCovers = !cams.empty() &&
                             (cams[0]->clearFlags == CameraClearFlags::SolidColor || cams[0]->clearFlags == CameraClearFlags::Skybox) &&
                             ViewportPixels(cams[0]->pixelRect(), height) == PixelRect{0, 0, width, height};
    if (!firstCovers) frame_.AddClear(PixelRect{0, 0, width, height}, Color::Black());
    stats_.cameras = static_cast<int>(cams.size());
    for (Camera* cam : cams) DrawCamera(*cam, width, height);

    RenderContext overlay(frame_, width, height, nullptr);
    for (auto& [handle, draw] : std::vector<std::pair<int, OverlayDrawer>>(overlayDrawers_)) {
        overlay.SetBaseClip(nullptr);
        draw(overlay);
    }
    frame_.ClearClip();
    if (physicsDebug_) DrawPhysicsDebug(width, height);
    frame_.BatchByTexture();
    stats_.triangles = frame_.TriangleCount();
    stats_.drawCalls = frame_.GeometryCommandCount();
}

void RenderSystem::DrawCamera(Camera& cam, int width, int height) {
    const Rect pr = cam.pixelRect();
    const PixelRect view = ViewportPixels(pr, height).Intersect(PixelRect{0, 0, width, height});
    if (view.Empty()) return;
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox)
        frame_.AddClear(view, cam.backgroundColor);

    float ppu = 1;
    const Matrix4 toPixel = WorldToPixel(cam, pr, height, ppu);
    const Matrix4 view3 = cam.worldToCameraMatrix();
    RenderContext ctx(frame_, width, height, &cam);
    ctx.SetWorld(toPixel, ppu, cam.nearClipPlane, cam.farClipPlane);
    ctx.SetBaseClip(&view);

    auto depthOf = [&view3](Vector3 p) { return view3[0][2] * p.x + view3[1][2] * p.y + view3[2][2] * p.z + view3[3][2]; };
    thread_local std::vector<SortEntry> list;
    thread_local std::unordered_map<const Transform*, SortingGroup*> groups;
    ActiveGroups(groups);
    list.clear();
    for (Renderer* r : Renderer::All()) {
        if (!r->isActiveAndEnabled() || !cam.DrawsLayer(r->gameObject()->layer)) continue;
        const float depth = depthOf(r->SortPoint());
        const int layer = r->sortingLayerIndex(), order = r->sortingOrder;
        if (SortingGroup* g = GroupOf(*r, groups))
            list.push_back({r, g->sortingLayerIndex(), g->sortingOrder, depthOf(g->transform()->position()), g->GetInstanceID(),
                            layer, order, depth, r->GetInstanceID()});
        else
            list.push_back({r, layer, order, depth, 0, layer, order, depth, r->GetInstanceID()});
    }
    std::sort(list.begin(), list.end(), DrawnBefore);
    for (const SortEntry& e : list) e.renderer->Render(ctx);
    stats_.renderersDrawn += static_cast<int>(list.size());

    for (auto& [handle, draw] : std::vector<std::pair<int, CanvasDrawer>>(canvasDrawers_)) {
        ctx.SetBaseClip(&view);
        draw(cam, ctx);
    }
    frame_.ClearClip();
}

void RenderSystem::DrawPhysicsDebug(int width, int height) {
    std::vector<Camera*> cams = Camera::allCameras();
    Camera* cam = Camera::main();
    if (!cam && !cams.empty()) cam = cams.front();
    if (!cam) return;
    std::vector<PhysicsDebugSegment> segments;
    PhysicsDebug::CollectSegments(segments);
    if (segments.empty()) return;
    const Rect pr = cam->pixelRect();
    float ppu = 1;
    const Matrix4 toPixel = WorldToPixel(*cam, pr, height, ppu);
    (void)width;
    const float half = 1.0f; // pixels: a two-pixel line at any zoom
    DrawList::Span s = frame_.Reserve(nullptr, static_cast<int>(segments.size()) * 4, static_cast<int>(segments.size()) * 6);
    for (size_t i = 0; i < segments.size(); ++i) {
        const PhysicsDebugSegment& seg = segments[i];
        Vector4 a = toPixel * Vector4(seg.a, 0.0f, 1.0f), b = toPixel * Vector4(seg.b, 0.0f, 1.0f);
        Vector2 d(b.x - a.x, b.y - a.y);
        float len = glm::length(d);
        Vector2 n = len > 1e-4f ? Vector2(-d.y, d.x) / len * half : Vector2(half, 0);
        RenderVertex* v = s.vertices + i * 4;
        v[0] = RenderVertex::Make(a.x + n.x, a.y + n.y, seg.color);
        v[1] = RenderVertex::Make(b.x + n.x, b.y + n.y, seg.color);
        v[2] = RenderVertex::Make(b.x - n.x, b.y - n.y, seg.color);
        v[3] = RenderVertex::Make(a.x - n.x, a.y - n.y, seg.color);
        int* idx = s.indices + i * 6;
        int base = s.base + static_cast<int>(i) * 4;
        const int pattern[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) idx[k] = base + pattern[k];
    }
}

void RenderSystem::PollDebugKey() {
    if (RenderDevice::headless() || !RenderDevice::window()) return;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    bool down = keys && keys[SDL_SCANCODE_F3];
    if (down && !f3Down_) {
        physicsDebug_ = !physicsDebug_;
        Log::Infof("physics debug overlay {}", physicsDebug_ ? "on" : "off");
    }
    f3Down_ = down;
}

void RenderSystem::Submit() {
    SDL_Renderer* r = RenderDevice::renderer();
    pendingSubmit_ = false;
    if (!r) return;
    const int width = Screen::width(), height = Screen::height();
    // SDL's software renderer draws an upright quad as a rectangle copy (fast) when it sees
    // one, and anything else as triangles (many times slower); its rectangles truncate the
    // position and the size apart, which leaves one-pixel seams between neighbouring tiles and
    // slices. Upright quads are rounded to whole pixels and put in the corner order it
    // recognises (SnapUprightQuads); other triangles keep their sub-pixel positions.
    const bool software = RenderDevice::software();
    const std::vector<RenderVertex>* source = &frame_.vertices();
    const std::vector<int>* sourceIndices = &frame_.indices();
    if (software) {
        SnapUprightQuads();
        source = &snapped_;
        sourceIndices = &snappedIndices_;
    }
    const auto& verts = *source;
    const auto& idx = *sourceIndices;
    SDL_RenderSetClipRect(r, nullptr);
    bool clipOn = false;
    PixelRect clip;
    const auto& commands = frame_.commands();
    // The backdrop kept in the headless target from the last frame, where there is one.
    SDL_Surface* target = RenderDevice::target();
    const PixelRect screen{0, 0, width, height};
    size_t backdropAt = commands.size();
    PixelRect backdropRect;
    int backdropX = 0, backdropY = 0;
    if (!(software && target && target->format->format == SDL_PIXELFORMAT_RGBA32 && target->w == width && target->h == height &&
          FindBackdrop(commands, verts, idx, screen, backdropAt, backdropRect, backdropX, backdropY)))
        Backdrop().Forget();
    for (size_t ci = 0; ci < commands.size(); ++ci) {
        DrawCommand trimmed;
        const DrawCommand* cp = &commands[ci];
        if (ci == backdropAt) {
            SDL_RenderFlush(r);
            thread_local std::vector<PixelRect> covers;
            OpaqueCovers(commands, ci + 1, verts, idx, screen, covers);
            Backdrop().Draw(target, *cp->texture, backdropRect, backdropX, backdropY, covers);
            // The rest of its quads are drawn as any others.
            trimmed = *cp;
            trimmed.firstIndex += 6;
            trimmed.indexCount -= 6;
            cp = &trimmed;
        }
        const DrawCommand& c = *cp;
        if (ci >= backdropAt) {
            if (c.kind == DrawCommand::Kind::Clear)
                Backdrop().Mark(static_cast<float>(c.clip.x), static_cast<float>(c.clip.y), static_cast<float>(c.clip.x + c.clip.w),
                                static_cast<float>(c.clip.y + c.clip.h));
            else
                Backdrop().MarkTriangles(c, verts, idx);
        }
        if (c.kind == DrawCommand::Kind::Clear) {
            SDL_Color k{RenderVertex::ToByte(c.clearColor.r), RenderVertex::ToByte(c.clearColor.g), RenderVertex::ToByte(c.clearColor.b),
                        RenderVertex::ToByte(c.clearColor.a)};
            SDL_SetRenderDrawColor(r, k.r, k.g, k.b, k.a);
            // What the camera's first picture (a full-screen background) paints over anyway is
            // not cleared: only the strips around it (a shaking camera moves it about).
            const PixelRect cover = software && ci + 1 < commands.size() ? OpaqueCover(commands[ci + 1], verts, idx).Intersect(c.clip) : PixelRect{};
            if (cover.Empty() && c.clip == PixelRect{0, 0, width, height}) {
                SDL_RenderClear(r);
            } else if (!c.clip.Empty()) {
                if (clipOn) SDL_RenderSetClipRect(r, nullptr);
                clipOn = false;
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                const PixelRect& a = c.clip;
                const std::array<PixelRect, 4> parts =
                    cover.Empty() ? std::array<PixelRect, 4>{a, {}, {}, {}}
                                  : std::array<PixelRect, 4>{PixelRect{a.x, a.y, a.w, cover.y - a.y},
                                                             PixelRect{a.x, cover.y + cover.h, a.w, a.y + a.h - cover.y - cover.h},
                                                             PixelRect{a.x, cover.y, cover.x - a.x, cover.h},
                                                             PixelRect{cover.x + cover.w, cover.y, a.x + a.w - cover.x - cover.w, cover.h}};
                for (const PixelRect& p : parts)
                    if (!p.Empty()) {
                        SDL_Rect rect{p.x, p.y, p.w, p.h};
                        SDL_RenderFillRect(r, &rect);
                    }
            }
            continue;
        }
        if (c.indexCount <= 0) continue;
        if (c.hasClip) {
            if (c.clip.Empty()) continue; // SDL would read an empty clip as "no clipping"
            if (!clipOn || !(clip == c.clip)) {
                SDL_Rect rect{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
                SDL_RenderSetClipRect(r, &rect);
                clipOn = true;
                clip = c.clip;
            }
        } else if (clipOn) {
            SDL_RenderSetClipRect(r, nullptr);
            clipOn = false;
        }
        // SDL blends a filled rectangle at several nanoseconds a pixel (a half-transparent
        // banner or a popup's dimming costs milliseconds): plain fills are done here.
        if (software && !c.texture && FillPlainRects(r, c, verts, idx)) continue;
        SDL_Texture* tex = nullptr;
        if (c.texture) {
            tex = c.texture->Native();
            if (!tex) continue;
            // In software, blending costs several times a plain copy: an opaque picture drawn
            // at full alpha needs none.
            if (software) {
                bool opaque = c.texture->IsOpaque();
                for (int k = 0; opaque && k < c.vertexCount; ++k) opaque = verts[static_cast<size_t>(c.firstVertex + k)].a == 255;
                SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            }
        } else {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        }
        if (software && tex && DrawQuads(r, c, tex, verts, idx, c.hasClip ? c.clip.Intersect(PixelRect{0, 0, width, height}) : PixelRect{0, 0, width, height},
                                         PixelRect{0, 0, width, height}))
            continue;
        const SDL_Vertex* v = reinterpret_cast<const SDL_Vertex*>(verts.data() + c.firstVertex);
        if (SDL_RenderGeometry(r, tex, v, c.vertexCount, idx.data() + c.firstIndex, c.indexCount) != 0 && !reportedSubmitError_) {
            reportedSubmitError_ = true;
            Log::Errorf("RenderSystem: SDL_RenderGeometry failed: {}", SDL_GetError());
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    if (software) Stretched().EndFrame();
}

// Quads whose corners all lie within half a pixel of an upright rectangle (a crate at rest
// turned by a ten-thousandth of a degree is one) are drawn as that rectangle, rounded to whole
// pixels: SDL draws them as a copy instead of as triangles, and without the seams its
// rectangles would leave between neighbouring tiles, which truncate position and size apart.
void RenderSystem::SnapUprightQuads() {
    constexpr float kNearly = 0.5f; // pixels
    snapped_ = frame_.vertices();
    snappedIndices_ = frame_.indices();
    for (const DrawCommand& c : frame_.commands()) {
        if (c.kind != DrawCommand::Kind::Triangles) continue;
        RenderVertex* v = snapped_.data() + c.firstVertex;
        int* i = snappedIndices_.data() + c.firstIndex;
        for (int k = 0; k + 5 < c.indexCount; k += 6) {
            int* q = i + k;
            // A mesh that gives each triangle vertices of its own (the liquid's surface) is
            // drawn as triangles however its quads lie, and SDL cuts every triangle's corners
            // to whole pixels towards zero. Rounded to the nearest pixel, some of its cells
            // would no longer meet the neighbours beside them that are not quads (or not
            // found as such here): an edge at 717.5 goes to 718 on one side and stays 717 on
            // the other, and the pixel row between is filled by neither.
            if (!SharesTwoCorners(q)) continue;
            float x0 = v[q[0]].x, y0 = v[q[0]].y, x1 = x0, y1 = y0;
            for (int n = 1; n < 6; ++n) {
                x0 = std::min(x0, v[q[n]].x);
                x1 = std::max(x1, v[q[n]].x);
                y0 = std::min(y0, v[q[n]].y);
                y1 = std::max(y1, v[q[n]].y);
            }
            if (x1 - x0 < 2 * kNearly + 1 || y1 - y0 < 2 * kNearly + 1) continue;
            // Each corner on the left or the right edge and on the top or the bottom one, and
            // every corner of the rectangle used.
            bool upright = true;
            int seen = 0;
            for (int n = 0; n < 6 && upright; ++n) {
                const float x = v[q[n]].x, y = v[q[n]].y;
                const bool l = x - x0 <= kNearly, r = x1 - x <= kNearly, t = y - y0 <= kNearly, b = y1 - y <= kNearly;
                upright = (l || r) && (t || b);
                seen |= 1 << ((t ? 0 : 2) + (l ? 0 : 1));
            }
            if (!upright || seen != 15) continue;
            const float left = std::nearbyint(x0), right = std::nearbyint(x1), top = std::nearbyint(y0), bottom = std::nearbyint(y1);
            for (int n = 0; n < 6; ++n) {
                RenderVertex& p = v[q[n]];
                p.x = p.x - x0 <= kNearly ? left : right;
                p.y = p.y - y0 <= kNearly ? top : bottom;
            }
            CanonicalQuad(v, q, left, top);
        }
    }
}

void RenderSystem::Present() {
    SDL_Renderer* r = RenderDevice::renderer();
    if (!r) return;
    if (RenderDevice::headless()) {
        SDL_RenderFlush(r);
        retained_.clear();
    } else {
        SDL_RenderPresent(r);
    }
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    SDL_Renderer* r = RenderDevice::renderer();
    if (!r) return false;
    if (pendingSubmit_) {
        Submit();
        Present();
    }
    SDL_RenderFlush(r);
    if (SDL_Surface* t = RenderDevice::target()) {
        width = t->w;
        height = t->h;
        rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (int y = 0; y < height; ++y)
            std::memcpy(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                        static_cast<const uint8_t*>(t->pixels) + static_cast<size_t>(y) * static_cast<size_t>(t->pitch),
                        static_cast<size_t>(width) * 4);
        return true;
    }
    if (SDL_GetRendererOutputSize(r, &width, &height) != 0) return false;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0, stride = 0;
    const uint8_t* pixels = nullptr;
    SDL_Surface* t = RenderDevice::target();
    if (t && t->format->format == SDL_PIXELFORMAT_RGBA32 && RenderDevice::renderer()) {
        // Headless: written straight from the frame.
        if (pendingSubmit_) {
            Submit();
            Present();
        }
        SDL_RenderFlush(RenderDevice::renderer());
        pixels = static_cast<const uint8_t*>(t->pixels);
        w = t->w;
        h = t->h;
        stride = t->pitch;
    } else if (ReadPixels(px, w, h)) {
        pixels = px.data();
        stride = w * 4;
    } else {
        Log::Errorf("screenshot {}: nothing is drawn (the render module is not open)", path);
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string error;
    if (PngWriter::Write(path, pixels, w, h, stride, error)) return true;
    Log::Errorf("screenshot {}: cannot be written: {}", path, error);
    return false;
}
