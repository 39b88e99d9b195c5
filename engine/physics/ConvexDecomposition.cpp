/*
 * Turns a polygon outline into convex counter-clockwise pieces that Box2D accepts, or says why it
 * cannot. Decompose cleans the outline, refuses crossings and tiny areas and brings it into
 * counter-clockwise order, which the steps after it rely on. Triangles and merged pieces are then
 * lists of indices into one point array, so a shared edge is found by comparing integers, not
 * coordinates. Only at the end do they become points again, and ConvexHull has the last word on
 * each piece. Nothing is kept between calls.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

namespace {

// Same arithmetic as b2Cross, so the hull below agrees with Box2D's to the last bit.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float LengthSquared(Vector2 v) { return v.x * v.x + v.y * v.y; }

// Twice the signed area of the triangle abc: > 0 when it turns left.
float Orient(Vector2 a, Vector2 b, Vector2 c) { return Cross(b - a, c - a); }

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void SetWhy(std::string* why, const char* text) {
    if (why) *why = text;
}

// A turn so small that the middle point lies on the line between its neighbours.
bool Straight(Vector2 a, Vector2 b, Vector2 c) {
    // The limit scales with both edge lengths, so it bounds the sine of the turn whatever the
    // size: edges of 2 and 3 allow a cross product of 6e-6. An outline that doubles straight back
    // also counts, since its cross product is zero too.
    Vector2 e1 = b - a, e2 = c - b;
    float scale = std::sqrt(LengthSquared(e1) * LengthSquared(e2));
    return std::fabs(Cross(e1, e2)) <= 1e-6f * scale;
}

bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Points on an edge count as inside: a diagonal through a vertex is not a valid cut.
    return Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0;
}

// Looks at the turns only, flat corners allowed. A five-pointed star drawn in one stroke turns
// left at each corner and would pass, so crossings must be ruled out beforehand, as Decompose
// does.
bool ConvexIndices(const std::vector<int>& poly, const std::vector<Vector2>& pts) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = pts[static_cast<size_t>(poly[(i + n - 1) % n])];
        Vector2 b = pts[static_cast<size_t>(poly[i])];
        Vector2 c = pts[static_cast<size_t>(poly[(i + 1) % n])];
        Vector2 e1 = b - a, e2 = c - b;
        float scale = std::sqrt(LengthSquared(e1) * LengthSquared(e2));
        if (Cross(e1, e2) < -1e-6f * scale) return false;
    }
    return true;
}

// The first test finds a proper crossing, where each segment has its ends strictly on both sides
// of the other. The second finds touches: for (0,0)-(2,0) and (1,0)-(1,1), d3 is 0 and (1,0) lies
// within the first segment's box, so the answer is true.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float d1 = Orient(c, d, a), d2 = Orient(c, d, b), d3 = Orient(a, b, c), d4 = Orient(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto on = [](Vector2 p, Vector2 q, Vector2 r, float o) {
        return o == 0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return on(c, d, a, d1) || on(c, d, b, d2) || on(a, b, c, d3) || on(a, b, d, d4);
}

// True when two edges that are not neighbours touch or cross.
bool SelfCrossing(const std::vector<Vector2>& pts) {
    size_t n = pts.size();
    // Neighbouring edges share a point and would count as touching, hence j starts at i + 2. With
    // 4 points only the edge pairs 0-2 and 1-3 are tested.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // neighbours across the closing edge
            if (SegmentsCross(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return true;
        }
    return false;
}

// Ear clipping of a counter-clockwise simple outline.
bool Triangulate(const std::vector<Vector2>& pts, std::vector<std::vector<int>>& tris) {
    // Holds the corners not yet cut off, in outline order. Each pass removes one index or returns
    // false, so the loop ends. For the unit square from (0,0), the first ear is 3 0 1 and the ring
    // left over is 1 2 3.
    std::vector<int> ring(pts.size());
    std::iota(ring.begin(), ring.end(), 0);
    while (ring.size() > 3) {
        size_t m = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            int ip = ring[(i + m - 1) % m], ic = ring[i], in = ring[(i + 1) % m];
            Vector2 a = pts[static_cast<size_t>(ip)], b = pts[static_cast<size_t>(ic)], c = pts[static_cast<size_t>(in)];
            if (Orient(a, b, c) <= 0) continue; // reflex or flat corner
            bool blocked = false;
            for (int k : ring) {
                if (k == ip || k == ic || k == in) continue;
                Vector2 p = pts[static_cast<size_t>(k)];
                // A vertex at the same place as a corner would count as lying on the triangle's
                // edge and block the ear.
                if (p == a || p == b || p == c) continue;
                if (PointInTriangle(p, a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            tris.push_back({ip, ic, in});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (clipped) continue;
        // No ear: either a flat corner is left over (drop it) or the outline crosses itself.
        bool dropped = false;
        for (size_t i = 0; i < m; ++i) {
            Vector2 a = pts[static_cast<size_t>(ring[(i + m - 1) % m])];
            Vector2 b = pts[static_cast<size_t>(ring[i])];
            Vector2 c = pts[static_cast<size_t>(ring[(i + 1) % m])];
            if (Straight(a, b, c)) {
                ring.erase(ring.begin() + static_cast<long>(i));
                dropped = true;
                break;
            }
        }
        if (!dropped) return false;
    }
    // The last three corners may be flat; then they add no triangle, and the ones already cut
    // still count.
    if (ring.size() == 3 &&
        Orient(pts[static_cast<size_t>(ring[0])], pts[static_cast<size_t>(ring[1])], pts[static_cast<size_t>(ring[2])]) > 0)
        tris.push_back(ring);
    return !tris.empty();
}

// Merges neighbouring pieces across their shared edge while the union stays convex and
// within the vertex limit.
std::vector<std::vector<int>> MergeConvex(std::vector<std::vector<int>> polys, const std::vector<Vector2>& pts, int maxVertices) {
    // All pieces run counter-clockwise, so a shared edge is u to v in one and v to u in its
    // neighbour. Looking up the reversed pair finds the piece on the other side.
    std::map<std::pair<int, int>, size_t> owner; // directed edge -> piece
    std::vector<bool> alive(polys.size(), true);
    auto index = [&](size_t p) {
        const auto& poly = polys[p];
        for (size_t i = 0; i < poly.size(); ++i) owner[{poly[i], poly[(i + 1) % poly.size()]}] = p;
    };
    for (size_t p = 0; p < polys.size(); ++p) index(p);
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t pa = 0; pa < polys.size(); ++pa) {
            if (!alive[pa]) continue;
            bool again = true;
            while (again) {
                again = false;
                const std::vector<int> a = polys[pa];
                for (size_t i = 0; i < a.size(); ++i) {
                    int u = a[i], v = a[(i + 1) % a.size()];
                    auto it = owner.find({v, u});
                    if (it == owner.end() || it->second == pa || !alive[it->second]) continue;
                    size_t pb = it->second;
                    const std::vector<int>& b = polys[pb];
                    // The two ends of the shared edge are in both pieces and count once: two
                    // triangles give 3 + 3 - 2 = 4 corners.
                    if (static_cast<int>(a.size() + b.size()) - 2 > maxVertices) continue;
                    // a: ... u v ...  b: ... v u ...   union: v .. (a) .. u, then b's points after u up to v.
                    std::vector<int> cand;
                    // With a = 3 0 1 and b = 1 2 3 the shared edge is u = 1, v = 3. The copy of a
                    // starts at v and gives 3 0 1, then b adds its points strictly between u and
                    // v, here 2, for 3 0 1 2.
                    size_t start = (i + 1) % a.size();
                    for (size_t k = 0; k < a.size(); ++k) cand.push_back(a[(start + k) % a.size()]);
                    size_t ju = static_cast<size_t>(std::find(b.begin(), b.end(), u) - b.begin());
                    for (size_t k = 1; k + 1 < b.size(); ++k) cand.push_back(b[(ju + k) % b.size()]);
                    if (!ConvexIndices(cand, pts)) continue;
                    // Both pieces' old edges go before the union is indexed. The shared edge is
                    // now inside the union and must not be found again.
                    for (size_t k = 0; k < b.size(); ++k) owner.erase({b[k], b[(k + 1) % b.size()]});
                    for (size_t k = 0; k < a.size(); ++k) owner.erase({a[k], a[(k + 1) % a.size()]});
                    polys[pa] = std::move(cand);
                    // Marked dead instead of erased, since the piece numbers stored in owner are
                    // positions in polys.
                    alive[pb] = false;
                    index(pa);
                    merged = again = true;
                    // The edge list being walked is out of date now, so the search starts over on
                    // the grown piece.
                    break;
                }
            }
        }
    }
    std::vector<std::vector<int>> out;
    for (size_t p = 0; p < polys.size(); ++p)
        if (alive[p]) out.push_back(std::move(polys[p]));
    return out;
}

} // namespace

// Shoelace sum, kept in double because large products can nearly cancel. The triangle (0,0),
// (1,0), (0,1) gives 1 * 0.5 = 0.5, and -0.5 in reverse order.
float ConvexDecomposition::SignedArea(const std::vector<Vector2>& poly) {
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(a * 0.5);
}

// Needs counter-clockwise order: a clockwise square turns right at each corner and is reported as
// not convex.
bool ConvexDecomposition::IsConvex(const std::vector<Vector2>& ccw) {
    std::vector<int> idx(ccw.size());
    std::iota(idx.begin(), idx.end(), 0);
    return ccw.size() >= 3 && ConvexIndices(idx, ccw);
}

std::vector<Vector2> ConvexDecomposition::Clean(const std::vector<Vector2>& outline, float weld) {
    std::vector<Vector2> pts;
    float w2 = weld * weld;
    // Each point is compared with the last one kept, not with the one before it. With a weld of
    // 0.0025, x = 0, 0.002, 0.004 keeps 0 and 0.004.
    for (Vector2 p : outline)
        if (pts.empty() || LengthSquared(p - pts.back()) >= w2) pts.push_back(p);
    while (pts.size() > 1 && LengthSquared(pts.front() - pts.back()) < w2) pts.pop_back();
    // Removing a point gives its neighbours a new turn, which may now be straight, so passes
    // repeat until one removes nothing. Fewer than 3 points can be left, which the caller has to
    // check.
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            size_t n = pts.size();
            if (Straight(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n])) {
                pts.erase(pts.begin() + static_cast<long>(i));
                changed = true;
                // Looks at the same position again, now holding the next point. At i = 0 the
                // unsigned value wraps round and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    return pts;
}

// The order of the points does not matter, and those inside the hull or along its edges are left
// out. When the result is false, hull is empty.
bool ConvexDecomposition::ConvexHull(const std::vector<Vector2>& points, std::vector<Vector2>& hull, std::string* why) {
    hull.clear();
    if (points.size() < 3) {
        SetWhy(why, "fewer than 3 points");
        return false;
    }
    if (points.size() > static_cast<size_t>(kMaxVertices)) {
        SetWhy(why, "more than 8 points in one convex piece");
        return false;
    }
    for (Vector2 p : points)
        if (!Finite(p)) {
            SetWhy(why, "a point is not a finite number");
            return false;
        }
    // Welding, as b2PolygonShape::Set does it.
    const float weld = 0.5f * kLinearSlop;
    std::vector<Vector2> ps;
    for (Vector2 v : points) {
        // Compared with all points kept so far, not just the previous one; the first of a close
        // group stays.
        bool unique = true;
        for (Vector2 q : ps)
            if (LengthSquared(v - q) < weld * weld) {
                unique = false;
                break;
            }
        if (unique) ps.push_back(v);
    }
    int n = static_cast<int>(ps.size());
    if (n < 3) {
        SetWhy(why, "points closer together than Box2D can tell apart");
        return false;
    }
    // Gift wrapping, the same comparisons in the same order.
    int i0 = 0;
    // Starts at the rightmost point, the lowest one on a tie, which is sure to be a hull corner.
    // For the unit square that is (1,0).
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        float x = ps[static_cast<size_t>(i)].x;
        if (x > x0 || (x == x0 && ps[static_cast<size_t>(i)].y < ps[static_cast<size_t>(i0)].y)) {
            i0 = i;
            x0 = x;
        }
    }
    std::vector<int> idx;
    int ih = i0;
    for (;;) {
        // A hull has at most n corners. If rounding made the walk miss its starting point, it
        // would otherwise never end.
        if (static_cast<int>(idx.size()) >= n) {
            SetWhy(why, "the hull does not close");
            return false;
        }
        idx.push_back(ih);
        Vector2 base = ps[static_cast<size_t>(ih)];
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            Vector2 r = ps[static_cast<size_t>(ie)] - base;
            Vector2 v = ps[static_cast<size_t>(j)] - base;
            float c = Cross(r, v);
            // A negative cross product puts j to the right of the line from base to ie, so j is
            // further out. On a tie the farther point wins, which skips points in the middle of an
            // edge.
            if (c < 0.0f) ie = j;
            if (c == 0.0f && LengthSquared(v) > LengthSquared(r)) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    if (idx.size() < 3) {
        SetWhy(why, "the points lie on one line");
        return false;
    }
    for (int i : idx) hull.push_back(ps[static_cast<size_t>(i)]);
    for (size_t i = 0; i < hull.size(); ++i) {
        Vector2 e = hull[(i + 1) % hull.size()] - hull[i];
        if (LengthSquared(e) <= FLT_EPSILON * FLT_EPSILON) {
            SetWhy(why, "an edge of zero length");
            hull.clear();
            return false;
        }
    }
    if (SignedArea(hull) < kMinArea) {
        SetWhy(why, "no area");
        hull.clear();
        return false;
    }
    return true;
}

bool ConvexDecomposition::Decompose(const std::vector<Vector2>& outline, std::vector<std::vector<Vector2>>& pieces,
                                    int* dropped, std::string* why) {
    pieces.clear();
    if (dropped) *dropped = 0;
    // Must run before Clean, where a NaN distance fails the comparison: a NaN point would vanish
    // silently, or as the first point make all the others vanish.
    for (Vector2 p : outline)
        if (!Finite(p)) {
            SetWhy(why, "a point is not a finite number");
            return false;
        }
    std::vector<Vector2> pts = Clean(outline, 0.5f * kLinearSlop);
    if (pts.size() < 3) {
        SetWhy(why, "fewer than 3 distinct points");
        return false;
    }
    if (SelfCrossing(pts)) {
        SetWhy(why, "the outline crosses itself");
        return false;
    }
    float area = SignedArea(pts);
    if (std::fabs(area) < kMinArea) {
        SetWhy(why, "no area");
        return false;
    }
    // Triangulate takes only left turns as ears, so a clockwise convex outline would have none.
    if (area < 0) std::reverse(pts.begin(), pts.end());

    std::vector<std::vector<int>> polys;
    // A convex outline of up to 8 points is one piece as it is. One with 9 is cut into triangles
    // and merged back within the limit.
    if (pts.size() <= static_cast<size_t>(kMaxVertices) && IsConvex(pts)) {
        std::vector<int> all(pts.size());
        std::iota(all.begin(), all.end(), 0);
        polys.push_back(std::move(all));
    } else {
        std::vector<std::vector<int>> tris;
        if (!Triangulate(pts, tris)) {
            SetWhy(why, "the outline crosses itself");
            return false;
        }
        polys = MergeConvex(std::move(tris), pts, kMaxVertices);
    }
    // Losing some pieces does not make the call fail; the result then has gaps, and only `dropped`
    // tells the caller.
    int lost = 0;
    for (const auto& poly : polys) {
        std::vector<Vector2> corners, hull;
        for (int i : poly) corners.push_back(pts[static_cast<size_t>(i)]);
        if (ConvexHull(corners, hull)) pieces.push_back(std::move(hull));
        else ++lost;
    }
    if (dropped) *dropped = lost;
    if (pieces.empty()) {
        SetWhy(why, "every convex piece is too thin for Box2D");
        return false;
    }
    return true;
}
