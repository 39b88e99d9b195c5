/*
 * Turns a rectangle of mask samples into closed outlines around its solid parts, by marching
 * squares. Trace passes the rectangle to TraceRect, where a Tracer links crossings into loops.
 * When a hole turns up, the rectangle is split through it and both halves are traced afresh, so
 * the outlines need no inner rings. Loops then go through Reduce and Tidy, and one that crosses
 * itself afterwards is built again without simplification. Outlines that end up too small or with
 * too short a side are dropped. Points are in mask sample coordinates.
 */
#include "engine/destructible/MaskOutline.h"

#include <algorithm>
#include <cmath>

namespace {

// Crossings stay this far (a fraction of a sample) from the samples, so no two outline
// points of different loops fall on one spot.
constexpr float kEdgeMargin = 0.05f;

// Each sample owns three point ids: the crossing towards x + 1, the crossing towards y + 1, and
// the sample itself, used where an outline runs along the rectangle's border.
enum PointType { kHorizontal = 0, kVertical = 1, kNode = 2 };

struct TracePoint {
    Vector2 p;
    bool fixed; // on the rectangle's border
};

// Links the outline points of one rectangle whose bounds are both inclusive. The buffers are
// thread_local and reused, so a Tracer is valid only until the next one is made on the same
// thread; TraceRect is done with its own before it recurses.
class Tracer {
public:
    Tracer(const DestructibleMask& m, int x0, int y0, int x1, int y1) : m_(m), X0(x0), Y0(y0), X1(x1), Y1(y1) {
        // Counts samples, not squares: bounds 0 and 16 give 17.
        nx_ = X1 - X0 + 1;
        ny_ = Y1 - Y0 + 1;
        thread_local std::vector<int> next;
        thread_local std::vector<char> solid;
        next.assign(static_cast<size_t>(nx_) * static_cast<size_t>(ny_) * 3, -1);
        solid.resize(static_cast<size_t>(nx_) * static_cast<size_t>(ny_));
        for (int y = Y0; y <= Y1; ++y)
            for (int x = X0; x <= X1; ++x) solid[static_cast<size_t>((y - Y0) * nx_ + (x - X0))] = m.Solid(x, y);
        next_ = &next;
        solid_ = solid.data();
    }

    // The outer loops of the rectangle; false when there is a hole, with an empty sample
    // inside the (first) hole in `hx, hy`.
    bool Loops(std::vector<std::vector<TracePoint>>& loops, int& hx, int& hy) {
        Link();
        bool hole = false;
        std::vector<int>& next = *next_;
        thread_local std::vector<char> seen;
        thread_local std::vector<int> ids;
        thread_local std::vector<Vector2> pts;
        seen.assign(next.size(), 0);
        for (size_t start = 0; start < next.size(); ++start) {
            // A point without a successor cannot start a loop, and a seen one belongs to a chain
            // already walked.
            if (next[start] < 0 || seen[start]) continue;
            ids.clear();
            int id = static_cast<int>(start);
            bool closed = false;
            while (id >= 0 && !seen[static_cast<size_t>(id)]) {
                seen[static_cast<size_t>(id)] = 1;
                ids.push_back(id);
                id = next[static_cast<size_t>(id)];
                if (id == static_cast<int>(start)) {
                    closed = true;
                    break;
                }
            }
            if (!closed || ids.size() < 3) continue;
            std::vector<TracePoint> loop;
            loop.reserve(ids.size());
            for (int k : ids) loop.push_back(Point(k));
            pts.clear();
            for (const TracePoint& t : loop) pts.push_back(t.p);
            // Links keep solid on their left, so outer loops run counter-clockwise with a positive
            // area and loops around holes come out negative.
            if (MaskOutline::SignedArea(pts) < 0) {
                // A hole: each of its crossings has an empty sample inside it.
                for (int k : ids) {
                    // Only the first hole is reported, since the caller splits there and traces
                    // both halves again. Nodes are skipped because they have no edge with an empty
                    // end.
                    if (hole || k % 3 == kNode) continue;
                    int ax, ay, bx, by;
                    Ends(k, ax, ay, bx, by);
                    hx = S(ax, ay) ? bx : ax;
                    hy = S(ax, ay) ? by : ay;
                    hole = true;
                }
                continue;
            }
            loops.push_back(std::move(loop));
        }
        return !hole;
    }

private:
    // Packs type and position into one index. In a rectangle 5 samples wide, the vertical crossing
    // at offset (2, 1) is (1 * 5 + 2) * 3 + 1 = 22; Ends and Point undo it with 22 / 3 = 7, then 7
    // % 5 = 2 and 7 / 5 = 1.
    int Id(int type, int x, int y) const { return ((y - Y0) * nx_ + (x - X0)) * 3 + type; }
    bool S(int x, int y) const { return solid_[(y - Y0) * nx_ + (x - X0)] != 0; }
    void Edge(int from, int to) { (*next_)[static_cast<size_t>(from)] = to; }

    // The two samples of a crossing's edge.
    void Ends(int id, int& ax, int& ay, int& bx, int& by) const {
        const int cell = id / 3, type = id % 3;
        ax = X0 + cell % nx_;
        ay = Y0 + cell / nx_;
        bx = ax + (type == kHorizontal ? 1 : 0);
        by = ay + (type == kVertical ? 1 : 0);
    }

    // How far along the edge, from 0 to 1, the threshold is passed, by linear interpolation. With
    // iso() at 128, samples 255 and 127 give (127.5 - 255) / (127 - 255), about 0.996, which is
    // clamped to 0.95.
    float Cross(int ax, int ay, int bx, int by) const {
        const float va = m_.At(ax, ay), vb = m_.At(bx, by);
        const float iso = static_cast<float>(m_.iso()) - 0.5f;
        float t = vb == va ? 0.5f : (iso - va) / (vb - va);
        return std::clamp(t, kEdgeMargin, 1.0f - kEdgeMargin);
    }

    // A crossing is fixed when its edge lies along the border. Nodes are linked only by the border
    // walk, so they are always fixed.
    TracePoint Point(int id) const {
        const int cell = id / 3, type = id % 3;
        const int x = X0 + cell % nx_, y = Y0 + cell / nx_;
        if (type == kNode) return {Vector2(static_cast<float>(x), static_cast<float>(y)), true};
        if (type == kHorizontal)
            return {Vector2(static_cast<float>(x) + Cross(x, y, x + 1, y), static_cast<float>(y)), y == Y0 || y == Y1};
        return {Vector2(static_cast<float>(x), static_cast<float>(y) + Cross(x, y, x, y + 1)), x == X0 || x == X1};
    }

    void Link() {
        // The squares: solid on the left of every segment.
        for (int j = Y0; j < Y1; ++j)
            for (int i = X0; i < X1; ++i) {
                // One bit per solid corner, counter-clockwise from the bottom left: 1, 2, 4, 8.
                // With just the two bottom samples solid c is 3, and the segment runs from right
                // to left with the solid below it.
                const int c = (S(i, j) ? 1 : 0) | (S(i + 1, j) ? 2 : 0) | (S(i + 1, j + 1) ? 4 : 0) | (S(i, j + 1) ? 8 : 0);
                if (c == 0 || c == 15) continue;
                const int bottom = Id(kHorizontal, i, j), right = Id(kVertical, i + 1, j);
                const int top = Id(kHorizontal, i, j + 1), left = Id(kVertical, i, j);
                switch (c) {
                case 1: Edge(bottom, left); break;
                case 2: Edge(right, bottom); break;
                case 3: Edge(right, left); break;
                case 4: Edge(top, right); break;
                // Two solid samples on a diagonal stay apart: here and in case 10 each gets a
                // segment of its own, so the square does not join them.
                case 5: Edge(bottom, left); Edge(top, right); break;
                case 6: Edge(top, bottom); break;
                case 7: Edge(top, left); break;
                case 8: Edge(left, top); break;
                case 9: Edge(bottom, top); break;
                case 10: Edge(right, bottom); Edge(left, top); break;
                case 11: Edge(right, top); break;
                case 12: Edge(left, right); break;
                case 13: Edge(bottom, right); break;
                case 14: Edge(left, bottom); break;
                default: break;
                }
            }
        // The border, counter-clockwise: the solid part of each border segment.
        auto side = [&](int ax, int ay, int bx, int by, int crossing) {
            // At a crossing where the border turns empty, the link made by the squares takes over
            // and leads the outline inwards. Two empty samples need no link.
            const bool sa = S(ax, ay), sb = S(bx, by);
            if (sa && sb) Edge(Id(kNode, ax, ay), Id(kNode, bx, by));
            else if (sa) Edge(Id(kNode, ax, ay), crossing);
            else if (sb) Edge(crossing, Id(kNode, bx, by));
        };
        for (int i = X0; i < X1; ++i) side(i, Y0, i + 1, Y0, Id(kHorizontal, i, Y0));
        for (int j = Y0; j < Y1; ++j) side(X1, j, X1, j + 1, Id(kVertical, X1, j));
        for (int i = X1 - 1; i >= X0; --i) side(i + 1, Y1, i, Y1, Id(kHorizontal, i, Y1));
        for (int j = Y1 - 1; j >= Y0; --j) side(X0, j + 1, X0, j, Id(kVertical, X0, j));
    }

    const DestructibleMask& m_;
    int X0, Y0, X1, Y1;
    int nx_ = 0, ny_ = 0;
    std::vector<int>* next_ = nullptr; // per point id, the id of the next point, or -1
    const char* solid_ = nullptr;      // the rectangle's samples, solid or not
};

// Clamping t measures to the nearer end when p projects beyond the segment. A segment of no length
// counts as the point a.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? glm::dot(p - a, ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Marks the points of loop[first..last] (indices taken modulo n) that Douglas-Peucker keeps.
void Simplify(const std::vector<TracePoint>& loop, size_t first, size_t last, float tolerance, std::vector<char>& keep) {
    // A span that wraps round has its last index past n: with 10 points, 7 to 12 ends at point 2.
    // The two ends are not marked here, so the caller must already have kept them.
    const size_t n = loop.size();
    std::vector<std::pair<size_t, size_t>> stack{{first, last}};
    while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        if (b <= a + 1) continue;
        float worst = -1;
        size_t at = a;
        const Vector2 pa = loop[a % n].p, pb = loop[b % n].p;
        for (size_t k = a + 1; k < b; ++k) {
            const float d = SegmentDistance(loop[k % n].p, pa, pb);
            if (d > worst) {
                worst = d;
                at = k;
            }
        }
        if (worst > tolerance) {
            keep[at % n] = 1;
            stack.push_back({a, at});
            stack.push_back({at, b});
        }
    }
}

// On one side of the rectangle (the same border x, or the same border y).
bool SameSide(Vector2 a, Vector2 b, Vector2 c, int x0, int y0, int x1, int y1) {
    // Exact comparison works because border coordinates are whole numbers converted to float, and
    // points are only dropped later, never moved.
    auto onX = [](Vector2 p, int x) { return p.x == static_cast<float>(x); };
    auto onY = [](Vector2 p, int y) { return p.y == static_cast<float>(y); };
    return (onX(a, x0) && onX(b, x0) && onX(c, x0)) || (onX(a, x1) && onX(b, x1) && onX(c, x1)) ||
           (onY(a, y0) && onY(b, y0) && onY(c, y0)) || (onY(a, y1) && onY(b, y1) && onY(c, y1));
}

// Drops points closer than `minEdge` to the one before, and points almost on the line
// between their neighbours.
void Tidy(std::vector<Vector2>& pts, float minEdge) {
    constexpr float kStraight = 0.02f; // samples off the line
    bool changed = true;
    while (changed && pts.size() > 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() > 3; ++i) {
            const size_t m = pts.size();
            const Vector2 a = pts[(i + m - 1) % m], b = pts[i], c = pts[(i + 1) % m];
            // For example, (1, 0.01) between (0, 0) and (2, 0) is 0.01 off the line and goes.
            // Border points are not exempt.
            if (glm::length(b - a) < minEdge || SegmentDistance(b, a, c) < kStraight) {
                pts.erase(pts.begin() + static_cast<long>(i));
                changed = true;
                // Tests the point that moved into this slot next. At 0 the index wraps, and the
                // loop's ++i brings it back to 0.
                --i;
            }
        }
    }
}

// Picks the points of a loop that stay. Points on the border are anchors that simplification
// cannot drop, so rectangles sharing a border start from the same crossings on it; only the spans
// between anchors are thinned.
std::vector<Vector2> Reduce(const std::vector<TracePoint>& loop, float tolerance, bool simplify, int x0, int y0, int x1, int y1) {
    const size_t n = loop.size();
    thread_local std::vector<char> keep;
    thread_local std::vector<size_t> anchors;
    keep.assign(n, 0);
    anchors.clear();
    for (size_t i = 0; i < n; ++i)
        if (loop[i].fixed) {
            keep[i] = 1;
            anchors.push_back(i);
        }
    if (!simplify) {
        std::fill(keep.begin(), keep.end(), 1);
    } else {
        if (anchors.empty()) {
            // An island inside the rectangle: anchored at its first point and the point
            // farthest from it.
            size_t far = 0;
            // Starting below zero makes `far` at least 1, so the two anchors are different points.
            float best = -1;
            for (size_t i = 1; i < n; ++i) {
                const float d = glm::length(loop[i].p - loop[0].p);
                if (d > best) {
                    best = d;
                    far = i;
                }
            }
            anchors.assign({0, far});
            keep[0] = keep[far] = 1;
        }
        for (size_t k = 0; k < anchors.size(); ++k) {
            const size_t a = anchors[k];
            // The last span runs on past the end of the loop to the first anchor: anchors 2 and 7
            // of 10 points give the spans 2 to 7 and 7 to 12.
            size_t b = k + 1 < anchors.size() ? anchors[k + 1] : anchors[0] + n;
            Simplify(loop, a, b, tolerance, keep);
        }
    }
    std::vector<Vector2> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(loop[i].p);
    // Border points in the middle of a straight run along the border add nothing.
    bool changed = true;
    while (changed && out.size() > 3) {
        changed = false;
        for (size_t i = 0; i < out.size() && out.size() > 3; ++i) {
            const size_t m = out.size();
            // A corner of the rectangle survives this, as its neighbours lie along two different
            // sides.
            if (SameSide(out[(i + m - 1) % m], out[i], out[(i + 1) % m], x0, y0, x1, y1)) {
                out.erase(out.begin() + static_cast<long>(i));
                changed = true;
                --i;
            }
        }
    }
    return out;
}

void TraceRect(const DestructibleMask& mask, int x0, int y0, int x1, int y1, const MaskOutline::Options& options,
               std::vector<std::vector<Vector2>>& out, int depth) {
    std::vector<std::vector<TracePoint>> loops;
    int hx = 0, hy = 0;
    Tracer tracer(mask, x0, y0, x1, y1);
    // Loops found beside a hole are discarded here, because the halves find them again. At depth
    // 64 splitting stops and the outer loops are used as they are.
    if (!tracer.Loops(loops, hx, hy) && depth < 64) {
        // Split through the hole's empty sample: each half has it on its border, so the
        // hole opens into that half's outline. (It is always strictly inside the
        // rectangle; the test only keeps a mistake from recursing on the same rectangle.)
        if (hx > x0 && hx < x1) {
            // A split at 6 of 0 to 16 gives 0 to 6 and 6 to 16. Both halves include column 6 and
            // compute the same crossings on it, and each is narrower than the whole, so the
            // recursion ends.
            TraceRect(mask, x0, y0, hx, y1, options, out, depth + 1);
            TraceRect(mask, hx, y0, x1, y1, options, out, depth + 1);
            return;
        }
        if (hy > y0 && hy < y1) {
            TraceRect(mask, x0, y0, x1, hy, options, out, depth + 1);
            TraceRect(mask, x0, hy, x1, y1, options, out, depth + 1);
            return;
        }
    }
    for (const auto& loop : loops) {
        std::vector<Vector2> pts = Reduce(loop, options.tolerance, true, x0, y0, x1, y1);
        Tidy(pts, options.minEdge);
        // Dropping points can fold a thin shape over itself, so the test comes after both steps.
        // The second attempt skips the tolerance and leaves only border runs and Tidy to remove
        // points.
        if (pts.size() >= 3 && MaskOutline::SelfCrossing(pts)) {
            pts = Reduce(loop, options.tolerance, false, x0, y0, x1, y1);
            Tidy(pts, options.minEdge);
        }
        // The area is in squared samples.
        if (pts.size() < 3 || MaskOutline::SignedArea(pts) < options.minArea) continue;
        // A loop left with a side shorter than minEdge is a sliver Box2D would weld away.
        bool sliver = false;
        // Only a triangle can fail here: with more than three points, Tidy repeats until no side
        // is too short.
        for (size_t i = 0; i < pts.size() && !sliver; ++i) sliver = glm::length(pts[(i + 1) % pts.size()] - pts[i]) < options.minEdge;
        if (sliver) continue;
        out.push_back(std::move(pts));
    }
}

// Twice the signed area of the triangle, positive when c lies left of the line from a to b: (0,
// 0), (2, 0), (0, 1) gives 2.
float Orient(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Tests only the box around p and q, so it answers correctly just for an r already known to be on
// their line, where Orient gave 0.
bool OnSegment(Vector2 p, Vector2 q, Vector2 r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
}

bool SegmentsTouch(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    // Boxes that do not overlap rule out contact cheaply, before the four orientations are needed.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) || std::max(a.y, b.y) < std::min(c.y, d.y) ||
        std::max(c.y, d.y) < std::min(a.y, b.y))
        return false;
    const float d1 = Orient(c, d, a), d2 = Orient(c, d, b), d3 = Orient(a, b, c), d4 = Orient(a, b, d);
    // A true crossing has each segment's ends strictly on opposite sides of the other. The return
    // below adds contact at an end and overlap along one line.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) || (d3 == 0 && OnSegment(a, b, c)) ||
           (d4 == 0 && OnSegment(a, b, d));
}

} // namespace

void MaskOutline::Trace(const DestructibleMask& mask, int x0, int y0, int x1, int y1, const Options& options,
                        std::vector<std::vector<Vector2>>& loops) {
    // With fewer than two samples either way there is no square to march, and `loops` stays
    // unchanged. Otherwise outlines are added after those already in it.
    if (x1 <= x0 || y1 <= y0) return;
    TraceRect(mask, x0, y0, x1, y1, options, loops, 0);
}

// Compares each pair of sides that are not neighbours, so the cost grows with the square of the
// point count. A triangle has no such pair and gives false.
bool MaskOutline::SelfCrossing(const std::vector<Vector2>& pts) {
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The first and last sides share point 0 and would always count as touching.
            if (i == 0 && j == n - 1) continue;
            if (SegmentsTouch(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return true;
        }
    return false;
}

// Shoelace sum, positive for counter-clockwise loops with y up: (0, 0), (2, 0), (2, 1) adds 0, 2
// and 0, which halves to 1. An empty loop gives 0.
float MaskOutline::SignedArea(const std::vector<Vector2>& loop) {
    double a = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vector2 p = loop[i], q = loop[(i + 1) % loop.size()];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(a * 0.5);
}
