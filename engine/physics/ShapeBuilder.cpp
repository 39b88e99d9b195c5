/*
 * Turns a collider's local shape descriptions into checked pieces in body space. Each shape method
 * maps its input through toBody_ first, so the size limits apply after the object's scale, and
 * then either appends to pieces_ or leaves a note. A rejected shape does not stop the ones that
 * follow it. The notes gather while shapes are added, so Report belongs after the last of them.
 */
#include "engine/physics/ShapeBuilder.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <functional>

namespace {

// Circles smaller than this are no use to Box2D's solver (metres).
constexpr float kMinRadius = 0.001f;

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Squared, so callers compare it with a squared distance and no root is taken.
float DistanceSquared(Vector2 a, Vector2 b) {
    Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

} // namespace

std::string ShapeBuilder::Who() const {
    const TypeInfo* t = TypeRegistry::Get().TypeOf(&owner_);
    return fmt::format("{} on '{}'", t ? t->name : std::string("Collider2D"), owner_.gameObject()->Path());
}

// Only records the note. The calling method must still return by itself, before it pushes a piece.
void ShapeBuilder::Error(std::string_view what) { notes_.emplace_back(true, std::string(what) + "; that shape is skipped"); }

void ShapeBuilder::Warning(std::string_view what) { notes_.emplace_back(false, std::string(what)); }

void ShapeBuilder::Report(size_t& lastReport) const {
    if (notes_.empty()) {
        lastReport = 0;
        return;
    }
    std::string all;
    for (const auto& [error, text] : notes_) all += text + '\n';
    // The lowest bit is forced on so that the hash can't be 0, which stands for "nothing to
    // report". A build without notes resets lastReport to 0, so the same problem is logged again
    // if it comes back later.
    size_t h = std::hash<std::string>()(all) | 1u;
    if (h == lastReport) return;
    lastReport = h;
    std::string who = Who();
    for (const auto& [error, text] : notes_) {
        if (error) Log::Errorf("Physics: {}: {}", who, text);
        else Log::Warningf("Physics: {}: {}", who, text);
    }
}

void ShapeBuilder::Circle(Vector2 localCenter, float localRadius) {
    // A Box2D circle can't become an ellipse, so the larger axis scale wins: radius 0.5 under a
    // scale of 2 by 3 becomes 1.5. The sign of the radius is ignored.
    float scale = std::max(toBody_.ScaleX(), toBody_.ScaleY());
    CircleBodyRadius(localCenter, std::fabs(localRadius) * scale);
}

void ShapeBuilder::CircleBodyRadius(Vector2 localCenter, float bodyRadius) {
    Vector2 center = toBody_.Apply(localCenter);
    // Must come before the size test: a NaN radius compares false with kMinRadius and would slip
    // through it.
    if (!Finite(center) || !std::isfinite(bodyRadius)) {
        Error("a circle whose centre or radius is not a number");
        return;
    }
    if (bodyRadius < kMinRadius) {
        Error("a circle too small to use (radius under 1 mm)");
        return;
    }
    Piece p;
    p.kind = Piece::Kind::Circle;
    p.center = center;
    p.radius = bodyRadius;
    pieces_.push_back(std::move(p));
}

void ShapeBuilder::Convex(const std::vector<Vector2>& localPoints) {
    std::vector<Vector2> mapped;
    for (Vector2 q : localPoints) mapped.push_back(toBody_.Apply(q));
    std::vector<Vector2> hull;
    std::string why;
    // The hull is taken from the mapped points, so a mirroring scale can't leave the stored
    // polygon wound the wrong way.
    if (!ConvexDecomposition::ConvexHull(mapped, hull, &why)) {
        Error("a polygon with " + why);
        return;
    }
    Piece p;
    p.kind = Piece::Kind::Polygon;
    p.points = std::move(hull);
    pieces_.push_back(std::move(p));
}

void ShapeBuilder::Outline(const std::vector<Vector2>& localPath, int pathIndex) {
    std::vector<Vector2> mapped;
    for (Vector2 q : localPath) mapped.push_back(toBody_.Apply(q));
    std::vector<std::vector<Vector2>> parts;
    int dropped = 0;
    std::string why;
    // A failed split rejects the whole path, while dropped slivers only cause a warning and the
    // remaining parts are kept.
    if (!ConvexDecomposition::Decompose(mapped, parts, &dropped, &why)) {
        Error(fmt::format("path {}: {}", pathIndex, why));
        return;
    }
    if (dropped > 0) Warning(fmt::format("path {}: {} sliver(s) too thin for Box2D were left out", pathIndex, dropped));
    for (auto& part : parts) {
        Piece p;
        p.kind = Piece::Kind::Polygon;
        p.points = std::move(part);
        pieces_.push_back(std::move(p));
    }
}

void ShapeBuilder::Edges(const std::vector<Vector2>& localPoints) {
    const float slop = ConvexDecomposition::kLinearSlop;
    std::vector<Vector2> pts;
    for (Vector2 q : localPoints) {
        Vector2 m = toBody_.Apply(q);
        // Segments are added only after this loop, so one bad point rejects the whole line and
        // leaves no partial run of edges behind.
        if (!Finite(m)) {
            Error("a point that is not a number");
            return;
        }
        // Measured from the last point kept, not the last one given, so tiny steps add up instead
        // of all vanishing. With a 5 mm slop, points at 0, 3, 6, 9 and 12 mm leave 0, 6 and 12.
        if (pts.empty() || DistanceSquared(m, pts.back()) > slop * slop) pts.push_back(m);
    }
    if (pts.size() < 2) {
        Error("an edge needs two points at least 5 mm apart");
        return;
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Piece p;
        p.kind = Piece::Kind::Edge;
        p.points = {pts[i], pts[i + 1]};
        pieces_.push_back(std::move(p));
    }
}

void ShapeBuilder::Chain(const std::vector<Vector2>& localPoints, bool loop) {
    // Box2D asserts on neighbours closer than the linear slop; keep a margin above it.
    const float minGap = ConvexDecomposition::kLinearSlop * 1.05f;
    std::vector<Vector2> pts;
    int merged = 0;
    for (Vector2 q : localPoints) {
        Vector2 m = toBody_.Apply(q);
        if (!Finite(m)) {
            Error("a chain point that is not a number");
            return;
        }
        // As in Edges, the distance runs from the last point kept, but here each merged point is
        // counted for the warning.
        if (!pts.empty() && DistanceSquared(m, pts.back()) <= minGap * minGap) {
            ++merged;
            continue;
        }
        pts.push_back(m);
    }
    // A loop also has a closing edge from the last point to the first, which the pass above never
    // measured. Points are dropped from the end until that gap is wide enough; it repeats because
    // each removal exposes a new last point.
    if (loop)
        while (pts.size() > 1 && DistanceSquared(pts.front(), pts.back()) <= minGap * minGap) {
            pts.pop_back();
            ++merged;
        }
    // Counted after merging, so a loop given four points of which two coincide with their
    // neighbours is rejected here.
    if (pts.size() < (loop ? 3u : 2u)) {
        Error(loop ? "a chain loop needs 3 points at least 5 mm apart" : "a chain needs 2 points at least 5 mm apart");
        return;
    }
    if (merged > 0) Warning(fmt::format("{} chain point(s) closer than 5 mm to their neighbour were merged", merged));
    // A mirrored object would turn the solid side over; keep it where the points say.
    if (toBody_.Det() < 0) std::reverse(pts.begin(), pts.end());
    Piece p;
    p.kind = Piece::Kind::Chain;
    p.points = std::move(pts);
    p.loop = loop;
    pieces_.push_back(std::move(p));
}
