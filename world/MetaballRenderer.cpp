#include "world/MetaballRenderer.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "world/MetaballDefs.h"

#include <algorithm>
#include <cmath>

void MetaballRenderer::Reflect(TypeBuilder<MetaballRenderer>& t) {
    t.Field("items", &MetaballRenderer::items);
    // [x min, y min, width, height]
    t.Property<Vector4>(
        "bounds", [](const MetaballRenderer& m) { return Vector4(m.bounds.x, m.bounds.y, m.bounds.width, m.bounds.height); },
        [](MetaballRenderer& m, const Vector4& v) { m.bounds = Rect{v.x, v.y, v.z, v.w}; });
    t.Field("gridResolution", &MetaballRenderer::gridResolution);
    t.Field("radius", &MetaballRenderer::radius);
    t.Field("sampleX", &MetaballRenderer::sampleX);
    t.Field("align", &MetaballRenderer::align);
}

void MetaballRenderer::Awake() { SetUp(); }

void MetaballRenderer::Update() { Refresh(); }

void MetaballRenderer::SetUp() {
    setUp_ = true;
    Application::targetFrameRate = 60;
    // The fist flies through liquid (it would burst on the first drop in its way), and blasts
    // pass it by too: a punch into a tank must not splash it over its walls.
    Physics2D::IgnoreLayerCollision(Layers::Liquid, Layers::Punch);
    Physics2D::IgnoreLayerCollision(Layers::Liquid, Layers::Effect);
    children_.clear();
    balls_.clear();
    if (GameObject* parent = items.get()) {
        for (Transform* child : parent->transform()->children()) {
            children_.emplace_back(child);
            // The particles' own pictures are for editing; the surface draws them.
            if (SpriteRenderer* sprite = child->gameObject()->GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
            balls_.push_back({child->position(), radius});
        }
    }
    numberOfBalls = static_cast<int>(children_.size());

    rx_ = std::max(1, static_cast<int>(std::floor(gridResolution.x)));
    ry_ = std::max(1, static_cast<int>(std::floor(gridResolution.y)));
    gridSize_ = bounds.width / static_cast<float>(rx_);
    gridSizeHalf_ = gridSize_ * 0.5f;
    const int n = rx_ * ry_;
    grid_.assign(static_cast<size_t>(n), GridSample{});
    for (int iy = 0; iy < ry_; ++iy)
        for (int ix = 0; ix < rx_; ++ix) {
            GridSample& g = grid_[static_cast<size_t>(ix + iy * rx_)];
            g.x = bounds.x + static_cast<float>(ix) * gridSize_;
            g.y = bounds.y + static_cast<float>(iy) * gridSize_;
            const int self = ix + iy * rx_;
            const bool lastColumn = ix == rx_ - 1, firstRow = iy == 0;
            g.iB = lastColumn ? self : self + 1;
            g.iC = firstRow ? self : self - rx_;
            g.iD = firstRow || lastColumn ? self : self - rx_ + 1;
        }
    edgeX_.resize(static_cast<size_t>(rx_) + 1);
    edgeY_.resize(static_cast<size_t>(ry_) + 1);
    for (int k = 0; k <= rx_; ++k) edgeX_[static_cast<size_t>(k)] = bounds.x + static_cast<float>(k) * gridSize_ - gridSizeHalf_;
    for (int k = 0; k <= ry_; ++k) edgeY_[static_cast<size_t>(k)] = bounds.y + static_cast<float>(k) * gridSize_ - gridSizeHalf_;
    drawList_.clear();
    drawList_.reserve(static_cast<size_t>(n));
    drawnIn_.assign(static_cast<size_t>(n), 0);
    // Every point is drawn at most once per build and a cell adds at most 9 vertices, so
    // this is the most a build can write.
    const size_t capacity = static_cast<size_t>(n) * MetaballDefs::MaxVerticesPerCell;
    vertexBuffer_.assign(capacity, Vector3(0));
    indexBuffer_.assign(capacity, 0);
    written_ = zeroedFrom_ = 0;

    mesh_ = std::make_shared<Mesh>();
    mesh_->name = gameObject()->name + " (liquid)";
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    filter->mesh = mesh_;
}

bool MetaballRenderer::Refresh() {
    if (!setUp_) SetUp();
    bool moved = false;
    for (size_t i = 0; i < balls_.size(); ++i) {
        Transform* child = children_[i].get();
        if (!child) continue;
        const Vector3 p = child->position();
        if (glm::length(p - balls_[i].position) > RedrawDistance) moved = true;
        balls_[i].position = p;
    }
    if (!moved && !firstRun) return false;

    // Only the points the last build touched carry a field.
    for (int point : drawList_) grid_[static_cast<size_t>(point)].sample = 0;
    drawList_.clear();
    if (++build_ == 0) {
        std::fill(drawnIn_.begin(), drawnIn_.end(), 0u);
        build_ = 1;
    }
    const int a = gridSize_ > 0 ? static_cast<int>(std::floor(radius / gridSize_)) : 0;
    for (const Ball& ball : balls_) AddField(ball, a);
    written_ = 0;
    for (int point : drawList_) March(point);
    Publish();
    if (firstRun) {
        transform()->SetLocalPosition(transform()->localPosition() + align);
        firstRun = false;
    }
    ++builds_;
    return true;
}

void MetaballRenderer::AddField(const Ball& ball, int a) {
    if (!(gridSize_ > 0)) return;
    const float px = ball.position.x, py = ball.position.y;
    const float fx = std::floor((px - bounds.x) / gridSize_);
    const float fy = std::floor((py - bounds.y) / gridSize_);
    // A ball thrown far off the grid (or a body gone wrong) touches nothing.
    constexpr float kFar = 1e6f;
    if (!(std::fabs(fx) < kFar && std::fabs(fy) < kFar)) return;
    int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
    if (px - (bounds.x + static_cast<float>(cx) * gridSize_) > gridSizeHalf_) ++cx;
    if (py - (bounds.y + static_cast<float>(cy) * gridSize_) > gridSizeHalf_) ++cy;
    const float strength = ball.radius * ball.radius * sampleX;
    // A ball exactly on a grid point would give it an infinite field (and the surface NaN
    // corners): distances are counted from a hundredth of a cell at least.
    const float minD2 = gridSize_ * gridSize_ * 1e-4f;
    const int n = static_cast<int>(grid_.size());
    const int reach = a + 1;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            // Offsets past a row's end land on the neighbouring row; their share is tiny.
            const int index = (cx + dx) + (cy + dy) * rx_;
            if (index < 0 || index >= n) continue;
            GridSample& g = grid_[static_cast<size_t>(index)];
            const float ddx = g.x - px, ddy = g.y - py;
            g.sample += strength / std::max(ddy * ddy + ddx * ddx, minD2);
            if (drawnIn_[static_cast<size_t>(index)] != build_) {
                drawnIn_[static_cast<size_t>(index)] = build_;
                drawList_.push_back(index);
            }
        }
}

namespace {
// Where along an edge (-1 .. 1) the field crosses 1 between the values at its two ends.
float Crossing(float from, float to) {
    const float d = to - from;
    const float t = d != 0 ? (1.0f - from) / d : 0.5f;
    return Mathf::Lerp(-1.0f, 1.0f, t);
}

// A cell coordinate (-1 .. 1) between two edges; the ends are the edges themselves, exactly.
float Between(float lo, float hi, float v) {
    if (v <= -1.0f) return lo;
    if (v >= 1.0f) return hi;
    return lo + (hi - lo) * (v + 1.0f) * 0.5f;
}
} // namespace

void MetaballRenderer::March(int point) {
    const GridSample& g = grid_[static_cast<size_t>(point)];
    const float tl = g.sample;
    const float tr = grid_[static_cast<size_t>(g.iB)].sample;
    const float bl = grid_[static_cast<size_t>(g.iC)].sample;
    const float br = grid_[static_cast<size_t>(g.iD)].sample;
    const int index = (bl >= 1 ? 1 : 0) + (br >= 1 ? 2 : 0) + (tr >= 1 ? 4 : 0) + (tl >= 1 ? 8 : 0);
    if (index == 0) return;
    const MetaballCase& c = MetaballDefs::Case(index);
    Vector2 pts[6];
    for (int i = 0; i < c.pointCount; ++i) {
        const MetaballPoint& p = c.points[i];
        Vector2 v(p.x, p.y);
        if (index != 15) {
            switch (p.edge) {
            case MetaballPoint::Top: v.x = Crossing(tl, tr); break;
            case MetaballPoint::Right: v.y = Crossing(br, tr); break;
            case MetaballPoint::Bottom: v.x = Crossing(bl, br); break;
            case MetaballPoint::Left: v.y = Crossing(bl, tl); break;
            default: break;
            }
        }
        pts[i] = v;
    }
    const int needed = c.triangleCount * 3;
    if (written_ + needed > static_cast<int>(vertexBuffer_.size())) return; // cannot happen: sized for the worst case
    const size_t ix = static_cast<size_t>(point % rx_), iy = static_cast<size_t>(point / rx_);
    const float x0 = edgeX_[ix], x1 = edgeX_[ix + 1], y0 = edgeY_[iy], y1 = edgeY_[iy + 1];
    for (int k = 0; k < needed; ++k) {
        const Vector2& v = pts[c.triangles[k]];
        vertexBuffer_[static_cast<size_t>(written_)] = Vector3(Between(x0, x1, v.x), Between(y0, y1, v.y), 0);
        indexBuffer_[static_cast<size_t>(written_)] = written_;
        ++written_;
    }
}

void MetaballRenderer::Publish() {
    // Past what this build wrote the buffers hold zeros again (only what the last build left
    // there needs clearing). The mesh takes the written part alone: the zero tail would only
    // be triangles of no area.
    for (int i = written_; i < zeroedFrom_; ++i) {
        vertexBuffer_[static_cast<size_t>(i)] = Vector3(0);
        indexBuffer_[static_cast<size_t>(i)] = 0;
    }
    zeroedFrom_ = written_;
    mesh_->Clear();
    mesh_->vertices.assign(vertexBuffer_.begin(), vertexBuffer_.begin() + written_);
    mesh_->triangles.assign(indexBuffer_.begin(), indexBuffer_.begin() + written_);
}
