/*
 * Turns a polyline into one triangle list in target pixels and hands it to the draw list. Render
 * projects the points, measures the line in world units, and derives width, colour and texture
 * position at each point from its fraction of that length. It then emits a quad per segment, a fan
 * on the outer side of each turn and, for open lines, optional round caps. The working buffers are
 * thread-local and refilled on each call.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <cmath>

// A negative count empties the line; cast to size_t directly it would become a huge size.
void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(0, n)), Vector3(0)); }

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::Errorf("LineRenderer.SetPosition on '{}': index {} outside 0..{}", gameObject()->Path(), index, positionCount() - 1);
        return;
    }
    positions_[static_cast<size_t>(index)] = p;
}

// Out of range gives the origin silently, where SetPosition logs.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3(0);
    return positions_[static_cast<size_t>(index)];
}

// With a count of zero or less the line is emptied and the pointer is not read, so it may be null.
void LineRenderer::SetPositions(const Vector3* points, int count) {
    positions_.resize(static_cast<size_t>(std::max(0, count)));
    if (count > 0) std::copy(points, points + count, positions_.begin());
}

namespace {

struct LinePoint {
    Vector2 p;     // target pixels
    float half;    // half width, pixels
    float t;       // 0..1 along the length
    Color color;
};

// Collects the mesh of one line. Indices count from the start of `v`, as DrawList::AddTriangles
// expects.
struct LineBuilder {
    std::vector<RenderVertex> v;
    std::vector<int> idx;
    bool textured = false;

    // Returns the new vertex's index for use in Tri. Rounding in the length fraction could push u
    // just past 1, hence the clamp; without a texture both coordinates are 0.
    int Add(Vector2 p, Color c, float u, float vv) {
        v.push_back(RenderVertex::Make(p.x, p.y, c, textured ? std::clamp(u, 0.0f, 1.0f) : 0.0f, textured ? vv : 0.0f));
        return static_cast<int>(v.size()) - 1;
    }
    void Tri(int a, int b, int c) {
        idx.push_back(a);
        idx.push_back(b);
        idx.push_back(c);
    }
    // A fan around `centre` from direction angle a0 through `sweep` radians, `steps` slices.
    void Fan(const LinePoint& c, float a0, float sweep, int steps, float vRim) {
        // The centre lies on the middle of the band (0.5 across the texture), while the rim takes
        // the coordinate of the edge it continues.
        int centre = Add(c.p, c.color, c.t, 0.5f);
        int prev = Add(c.p + Vector2(std::cos(a0), std::sin(a0)) * c.half, c.color, c.t, vRim);
        for (int k = 1; k <= steps; ++k) {
            float a = a0 + sweep * static_cast<float>(k) / static_cast<float>(steps);
            int cur = Add(c.p + Vector2(std::cos(a), std::sin(a)) * c.half, c.color, c.t, vRim);
            Tri(centre, prev, cur);
            prev = cur;
        }
    }
};

// A quarter turn: (1, 0) becomes (0, 1), which points down on the target since pixel y grows
// downwards.
Vector2 Perp(Vector2 d) { return {-d.y, d.x}; }

// Brings an angle into (-PI, PI], so a fan takes the short way round: 1.5 PI becomes -0.5 PI.
float WrapAngle(float a) {
    while (a > Mathf::PI) a -= 2 * Mathf::PI;
    while (a <= -Mathf::PI) a += 2 * Mathf::PI;
    return a;
}

} // namespace

void LineRenderer::Render(RenderContext& ctx) {
    const size_t n = positions_.size();
    if (n < 2) return;
    const Texture* tex = material && material->mainTexture ? material->mainTexture.get() : nullptr;
    const Color tint = material ? material->color : Color::White();
    const Matrix4& local = transform()->localToWorldMatrix();

    // Kept between calls for their capacity; the resize below sets the length for this line.
    thread_local std::vector<LinePoint> pts;
    thread_local std::vector<float> along;
    pts.resize(n);
    along.resize(n);
    float total = 0;
    Vector3 prevWorld{};
    bool anyInside = false;
    for (size_t i = 0; i < n; ++i) {
        Vector3 w = useWorldSpace ? positions_[i] : Vector3(local * Vector4(positions_[i], 1.0f));
        Vector3 px = ctx.WorldToPixel(w);
        pts[i].p = Vector2(px.x, px.y);
        // The line is dropped only when all its points are outside the near and far planes. With
        // one point inside, it is drawn whole, not cut at the planes.
        anyInside = anyInside || (px.z >= ctx.nearClip() && px.z <= ctx.farClip());
        if (i > 0) total += glm::length(w - prevWorld);
        along[i] = total;
        prevWorld = w;
    }
    if (!anyInside) return;
    const float ppu = ctx.pixelsPerUnit();
    for (size_t i = 0; i < n; ++i) {
        // When all points practically coincide, the fraction falls back to the index, which avoids
        // a division by zero: five points get 0, 0.25, 0.5, 0.75 and 1.
        float t = total > 1e-6f ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        pts[i].t = t;
        // Example: widths 2 to 4, multiplier 1, t = 0.5 and 50 pixels per unit give 3 * 50 = 150
        // pixels, so `half` is 75.
        float width = Mathf::LerpUnclamped(startWidth, endWidth, t) * widthMultiplier * ppu;
        pts[i].half = std::max(0.5f, 0.5f * width);
        pts[i].color = Color::Lerp(startColor, endColor, t) * tint;
    }
    // The closing point repeats the first one's place, width and colour but has t = 1, so the
    // closing segment stays at the texture's end instead of running back across it. Its length is
    // not part of `total`. Two points cannot form a loop and are drawn as an open line.
    if (loop && n > 2) {
        LinePoint first = pts[0];
        first.t = 1.0f;
        pts.push_back(first);
    }
    const size_t m = pts.size();

    thread_local LineBuilder b;
    b.v.clear();
    b.idx.clear();
    b.textured = tex != nullptr;
    // Starting estimates only; rounder joints and caps need more and the vectors grow.
    b.v.reserve(m * 6);
    b.idx.reserve(m * 12);

    const int corner = std::clamp(numCornerVertices, 0, 32);
    const int cap = std::clamp(numCapVertices, 0, 32);
    bool havePrev = false;
    Vector2 prevDir{1, 0}, firstDir{1, 0};
    // Segments actually drawn, not simply the first and last index: repeated points at either end
    // are skipped, and the caps must sit on real segments.
    size_t firstSeg = 0, lastSeg = 0;
    for (size_t i = 0; i + 1 < m; ++i) {
        const LinePoint& a = pts[i];
        const LinePoint& c = pts[i + 1];
        Vector2 d = c.p - a.p;
        float len = glm::length(d);
        if (len < 1e-4f) continue; // a repeated point: no direction, nothing to draw
        d /= len;
        Vector2 nrm = Perp(d);
        if (havePrev) {
            // Fill the wedge on the outer side of the turn.
            float cross = prevDir.x * d.y - prevDir.y * d.x;
            // Both directions have unit length, so `cross` is the sine of the turn. Near zero the
            // line runs straight on and leaves no gap, except when it doubles back, which the
            // negative dot product catches.
            if (std::fabs(cross) > 1e-4f || glm::dot(prevDir, d) < 0) {
                // Picks the outer side. Turning from (1, 0) to (0, 1), cross is 1 and side is -1,
                // so the normals are (0, -1) and (1, 0) and the fan sweeps from -PI/2 through PI/2
                // radians.
                float side = cross > 0 ? -1.0f : 1.0f;
                Vector2 n0 = Perp(prevDir) * side, n1 = nrm * side;
                float a0 = std::atan2(n0.y, n0.x);
                float sweep = WrapAngle(std::atan2(n1.y, n1.x) - a0);
                // With no corner vertices this is one slice, a single triangle: the bevel.
                b.Fan(a, a0, sweep, corner + 1, side > 0 ? 0.0f : 1.0f);
            }
        } else {
            firstDir = d;
            firstSeg = i;
        }
        lastSeg = i;
        // Each segment has its own four vertices because its normal differs from its neighbours'.
        // The edge on the normal's side gets v = 0, the opposite edge v = 1.
        int v0 = b.Add(a.p + nrm * a.half, a.color, a.t, 0.0f);
        int v1 = b.Add(c.p + nrm * c.half, c.color, c.t, 0.0f);
        int v2 = b.Add(c.p - nrm * c.half, c.color, c.t, 1.0f);
        int v3 = b.Add(a.p - nrm * a.half, a.color, a.t, 1.0f);
        b.Tri(v0, v1, v2);
        b.Tri(v0, v2, v3);
        prevDir = d;
        havePrev = true;
    }
    // All points fell on the same pixel position, so there is no direction to build a band or cap
    // from.
    if (!havePrev) return;
    if (loop && n > 2) {
        // The joint where the loop closes, between the last and the first segment.
        float cross = prevDir.x * firstDir.y - prevDir.y * firstDir.x;
        if (std::fabs(cross) > 1e-4f) {
            float side = cross > 0 ? -1.0f : 1.0f;
            Vector2 n0 = Perp(prevDir) * side, n1 = Perp(firstDir) * side;
            float a0 = std::atan2(n0.y, n0.x);
            b.Fan(pts[0], a0, WrapAngle(std::atan2(n1.y, n1.x) - a0), corner + 1, 0.0f);
        }
    } else if (cap > 0) {
        // Each cap is a half turn starting at one edge of the band. From +normal it passes through
        // the backward direction at the start; from -normal it passes through the forward
        // direction at the end.
        Vector2 ns = Perp(firstDir);
        b.Fan(pts[firstSeg], std::atan2(ns.y, ns.x), Mathf::PI, cap + 1, 0.0f);
        Vector2 ne = -Perp(prevDir);
        b.Fan(pts[lastSeg + 1], std::atan2(ne.y, ne.x), Mathf::PI, cap + 1, 1.0f);
    }
    ctx.drawList().AddTriangles(tex, b.v.data(), static_cast<int>(b.v.size()), b.idx.data(), static_cast<int>(b.idx.size()));
}

// Positions go through SetPositions because the vector is private; the rest bind directly to
// public members.
void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
    t.Property<std::vector<Vector3>>("positions", [](const LineRenderer& l) { return l.positions(); },
                                     [](LineRenderer& l, const std::vector<Vector3>& p) { l.SetPositions(p); });
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("widthMultiplier", &LineRenderer::widthMultiplier);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("material", &LineRenderer::material);
    t.Field("numCornerVertices", &LineRenderer::numCornerVertices);
    t.Field("numCapVertices", &LineRenderer::numCapVertices);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
}
