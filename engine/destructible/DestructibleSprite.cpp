/*
 * Copies a sprite's picture into a canvas of its own, erases cut shapes from it, and keeps a solid
 * mask and polygon colliders in step with the pixels. Build goes from canvas to mask to one
 * collider slot per chunk. Cut follows the same path for what changed: pixels, samples, runs,
 * loose parts, then the chunks around the changed samples. Pixel rows count from the top while
 * mask rows and local space count from the bottom, so going between them flips y. A loose part
 * becomes a new object with this same component and a ready-made canvas.
 */
#include "engine/destructible/DestructibleSprite.h"

#include "engine/destructible/DestructibleFixtureGroup.h"
#include "engine/destructible/MaskOutline.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The list holds plain pointers, so a sprite has to be taken out before it is destroyed.
std::vector<DestructibleSprite*>& Registry() {
    static std::vector<DestructibleSprite*> all;
    return all;
}

// A canvas larger than this is a content mistake (16 million pixels, 64 MB).
constexpr long long kMaxCanvasPixels = 4096LL * 4096LL;

} // namespace

void DestructibleSprite::Reflect(TypeBuilder<DestructibleSprite>& t) {
    t.Field("cellSize", &DestructibleSprite::cellSize);
    t.Field("alphaThreshold", &DestructibleSprite::alphaThreshold);
    t.Field("chunkCells", &DestructibleSprite::chunkCells);
    t.Field("simplify", &DestructibleSprite::simplify);
    t.Field("anchor", &DestructibleSprite::anchor);
    t.Field("minPieceCells", &DestructibleSprite::minPieceCells);
    t.Field("density", &DestructibleSprite::density);
    t.Field("friction", &DestructibleSprite::friction);
    t.Field("bounciness", &DestructibleSprite::bounciness);
}

// This is the live list: enabling or disabling a sprite while walking it changes it, which is why
// CutAll works on a copy.
const std::vector<DestructibleSprite*>& DestructibleSprite::All() { return Registry(); }

void DestructibleSprite::Awake() {
    // Groups that are not enabled yet join through their own OnEnable.
    for (DestructibleFixtureGroup* g : gameObject()->GetComponents<DestructibleFixtureGroup>())
        if (g->isActiveAndEnabled()) groups_.emplace_back(g);
    Build();
}

void DestructibleSprite::OnEnable() {
    // A sprite that is not built stays out of the registry; Build calls this again when it
    // succeeds, and registered_ prevents a second entry.
    if (built_ && !registered_) {
        Registry().push_back(this);
        registered_ = true;
    }
}

void DestructibleSprite::OnDisable() {
    if (!registered_) return;
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    registered_ = false;
}

// Uses the same removal, which does nothing when OnDisable has already run.
void DestructibleSprite::OnDestroy() { OnDisable(); }

Rigidbody2D* DestructibleSprite::Body() const {
    // Looked up once: the object carries a collider per square, and lookups walk them all.
    if (Rigidbody2D* rb = body_.get()) return rb;
    // Reached before Build has stored the body, or after the stored one is gone.
    return GetComponentInParent<Rigidbody2D>();
}

// ---- building ------------------------------------------------------------------------------

bool DestructibleSprite::MakeCanvas() {
    const Sprite* s = source_.get();
    const Texture* tex = s ? s->texture.get() : nullptr;
    if (!tex) return false;
    // Later code divides by ppu_, so a value that is not positive is replaced.
    ppu_ = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f;
    const int rx = static_cast<int>(std::lround(s->rect.x)), ry = static_cast<int>(std::lround(s->rect.y));
    const int rw = std::max(1, static_cast<int>(std::lround(s->rect.width)));
    const int rh = std::max(1, static_cast<int>(std::lround(s->rect.height)));
    int cw = rw, ch = rh;
    Vector2 worldSize = s->size();
    // Outside Simple mode the renderer's size sets the canvas, which is filled by repeating the
    // source rectangle: 3 x 1 units at 100 pixels per unit give 300 x 100 pixels.
    if (drawMode_ != SpriteDrawMode::Simple) {
        cw = std::max(1, static_cast<int>(std::lround(size_.x * ppu_)));
        ch = std::max(1, static_cast<int>(std::lround(size_.y * ppu_)));
        worldSize = size_;
    }
    // Widened before multiplying, so that two large sides cannot overflow an int.
    if (static_cast<long long>(cw) * ch > kMaxCanvasPixels) {
        Log::Errorf("DestructibleSprite on '{}': a picture of {} x {} pixels is too large to cut", gameObject()->Path(), cw, ch);
        return false;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4);
    const uint8_t* src = tex->pixels();
    const int tw = tex->width(), th = tex->height();
    for (int y = 0; y < ch; ++y) {
        // Tiles start at the top left; a flip mirrors the canvas as the renderer would.
        const int sy = std::clamp(ry + (flipY_ ? ch - 1 - y : y) % rh, 0, th - 1);
        for (int x = 0; x < cw; ++x) {
            // With rw = 4 and a canvas 10 wide, column 5 reads source column rx + 1, or, flipped,
            // 10 - 1 - 5 = 4 and so rx + 0. The clamp makes a rectangle that leaves the texture
            // repeat its edge pixels.
            const int sx = std::clamp(rx + (flipX_ ? cw - 1 - x : x) % rw, 0, tw - 1);
            std::memcpy(&rgba[(static_cast<size_t>(y) * static_cast<size_t>(cw) + static_cast<size_t>(x)) * 4],
                        src + (static_cast<size_t>(sy) * static_cast<size_t>(tw) + static_cast<size_t>(sx)) * 4, 4);
        }
    }
    pivot_ = s->pivot;
    // The pixels were mirrored, so the pivot moves to the other side with them: 0.25 becomes 0.75.
    if (flipX_) pivot_.x = 1.0f - pivot_.x;
    if (flipY_) pivot_.y = 1.0f - pivot_.y;
    // The local position of the canvas's bottom left corner: a centred pivot on 3 x 1 units gives
    // (-1.5, -0.5).
    origin_ = -pivot_ * worldSize;
    // Keep the holes cut so far when the canvas keeps its size.
    const size_t n = static_cast<size_t>(cw) * static_cast<size_t>(ch);
    // The pixel count alone would take 200 x 50 for 100 x 100 and put the holes in the wrong
    // places; the width settles both sides.
    if (cut_.size() == n && canvas_ && canvas_->width() == cw) {
        for (size_t i = 0; i < n; ++i)
            if (cut_[i]) std::memset(&rgba[i * 4], 0, 4);
    } else {
        cut_.assign(n, 0);
    }
    canvas_ = Texture::Create(cw, ch, rgba.data(), s->name + " (cut)");
    if (!canvas_) return false;
    canvas_->SetFilterMode(tex->filterMode());
    return true;
}

// Sets up renderer, body, mask and colliders. built_ is set only at the end, so after a failed
// first build the sprite refuses cuts and stays out of the registry.
bool DestructibleSprite::Build() {
    SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    renderer_ = Ref<SpriteRenderer>(renderer);
    if (!renderer) {
        Log::Errorf("DestructibleSprite on '{}': needs a SpriteRenderer on the same object", gameObject()->Path());
        return false;
    }
    if (!isPiece_) {
        // Read once, because the renderer is reset to a plain, unflipped sprite below and a second
        // reading would lose the original settings.
        if (!captured_) {
            // A picture given to ReplaceSprite before Awake wins over the renderer's own.
            if (!source_) source_ = renderer->sprite;
            drawMode_ = renderer->drawMode;
            size_ = renderer->size;
            flipX_ = renderer->flipX;
            flipY_ = renderer->flipY;
            captured_ = true;
        }
        if (!source_ || !source_->texture) {
            Log::Errorf("DestructibleSprite on '{}': its SpriteRenderer shows no picture", gameObject()->Path());
            return false;
        }
        if (!MakeCanvas()) return false;
    } else if (!canvas_) {
        // A piece has no source picture to copy; its canvas has to come from MakePiece.
        return false;
    }
    canvasSprite_ = Sprite::Create(canvas_, Rect{0, 0, static_cast<float>(canvas_->width()), static_cast<float>(canvas_->height())},
                                   pivot_, ppu_);
    renderer->sprite = canvasSprite_;
    // Tiling and mirroring are already in the canvas pixels, so leaving these settings on would
    // apply them twice.
    renderer->drawMode = SpriteDrawMode::Simple;
    renderer->flipX = renderer->flipY = false;
    Rigidbody2D* body = GetComponentInParent<Rigidbody2D>();
    // With no body on the object or above it, the sprite gets a static one and stays where it was
    // placed.
    if (!body) {
        body = gameObject()->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Static);
    }
    body_ = Ref<Rigidbody2D>(body);
    // Both limits have to be applied before RebuildAll, which divides by these values.
    cellSize = std::clamp(cellSize, 1, 64);
    chunkCells = std::clamp(chunkCells, 2, 256);
    RebuildAll();
    built_ = true;
    // OnEnable turned the sprite away if it ran before built_ was set, so registration is made up
    // for here.
    if (isActiveAndEnabled()) OnEnable();
    return true;
}

void DestructibleSprite::RebuildAll() {
    const int cw = canvas_->width(), ch = canvas_->height();
    // Rounds up to keep partly covered cells at the right and top: 130 pixels at cellSize 4 give
    // 33 cells.
    const int w = (cw + cellSize - 1) / cellSize, h = (ch + cellSize - 1) / cellSize;
    // A threshold of 0.5 gives 127.5, rounded to 128. The lower limit of 1 keeps fully transparent
    // cells from being solid.
    const uint8_t iso = static_cast<uint8_t>(std::clamp(std::lround(alphaThreshold * 255.0f), 1L, 255L));
    mask_.Reset(w, h, iso);
    mask_.FromPixels(canvas_->pixels(), cw, ch, cellSize, MaskRect::Of(0, 0, w - 1, h - 1));
    mask_.UpdateRuns(0, h - 1);
    // Outlines are traced over the squares between neighbouring samples, with one more beyond each
    // edge, so w samples make w + 1 squares: 33 samples at chunkCells 16 need (34 + 15) / 16 = 3
    // chunks.
    nx_ = (w + 1 + chunkCells - 1) / chunkCells;
    ny_ = (h + 1 + chunkCells - 1) / chunkCells;
    // The slots are about to forget these colliders, so they are switched off first; otherwise the
    // previous shape would stay solid.
    for (const Ref<PolygonCollider2D>& c : chunks_)
        if (PolygonCollider2D* p = c.get()) p->SetEnabled(false);
    chunks_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(ny_), Ref<PolygonCollider2D>());
    for (int cy = 0; cy < ny_; ++cy)
        for (int cx = 0; cx < nx_; ++cx) RebuildChunk(cx, cy);
}

// MakeCanvas reuses the stored draw mode, size and flips, so the new picture is laid out like the
// old one, and the holes survive if the canvas comes out the same size.
void DestructibleSprite::ReplaceSprite(std::shared_ptr<Sprite> sprite) {
    if (!sprite || !sprite->texture) {
        Log::Errorf("DestructibleSprite on '{}': ReplaceSprite was given no picture", gameObject()->Path());
        return;
    }
    source_ = std::move(sprite);
    if (!built_) return; // Awake takes it
    if (!MakeCanvas()) return;
    canvasSprite_ = Sprite::Create(canvas_, Rect{0, 0, static_cast<float>(canvas_->width()), static_cast<float>(canvas_->height())},
                                   pivot_, ppu_);
    if (SpriteRenderer* renderer = renderer_.get()) renderer->sprite = canvasSprite_;
    RebuildAll();
}

// ---- colliders -----------------------------------------------------------------------------

Vector2 DestructibleSprite::SampleToLocal(Vector2 s) const {
    const float cell = static_cast<float>(cellSize) / ppu_;
    // Samples sit at cell centres: with cells of 0.04 units, sample 0 lies 0.02 inside the canvas
    // edge and sample -1 lies 0.02 outside it.
    return origin_ + (s + Vector2(0.5f)) * cell;
}

void DestructibleSprite::RebuildChunks(const MaskRect& samples) {
    if (samples.empty()) return;
    // Sample (i, j) is a corner of the squares i-1..i, j-1..j; square s is in chunk (s + 1) / C.
    const int cx0 = std::clamp(samples.x0 / chunkCells, 0, nx_ - 1), cx1 = std::clamp((samples.x1 + 1) / chunkCells, 0, nx_ - 1);
    // With chunkCells 16, changed sample 15 is a corner of squares 14 and 15, which belong to
    // chunks 0 and 1; 15 / 16 = 0 and (15 + 1) / 16 = 1 find both.
    const int cy0 = std::clamp(samples.y0 / chunkCells, 0, ny_ - 1), cy1 = std::clamp((samples.y1 + 1) / chunkCells, 0, ny_ - 1);
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) RebuildChunk(cx, cy);
}

// Traces the outline of one chunk and hands it to that chunk's collider, which is created at the
// first outline that is not empty.
void DestructibleSprite::RebuildChunk(int cx, int cy) {
    // Starting at sample -1 takes in the empty border, so outlines can close along the picture's
    // edge. Neighbouring chunks share a line of samples: at chunkCells 16 they span -1..15 and
    // 15..31.
    const int x0 = cx * chunkCells - 1, y0 = cy * chunkCells - 1;
    const int x1 = std::min(x0 + chunkCells, mask_.width()), y1 = std::min(y0 + chunkCells, mask_.height());
    // Keeps its storage from call to call, so it still holds the last chunk's loops until cleared.
    thread_local std::vector<std::vector<Vector2>> loops;
    loops.clear();
    MaskOutline::Options options;
    options.tolerance = std::max(simplify, 0.0f);
    // Box2D welds polygon points closer than 2.5 mm: keep them at least 7.5 mm apart.
    const Vector3 scale = transform()->lossyScale();
    // The lower limit on the scale keeps the division below finite when an axis is scaled to zero.
    const float cellWorld = static_cast<float>(cellSize) / ppu_ * std::max(1e-3f, std::min(std::fabs(scale.x), std::fabs(scale.y)));
    // Measured in cells: cells of 0.04 world units give 0.0075 / 0.04 = 0.19, while cells of 0.1
    // give 0.075, which is raised to 0.1.
    options.minEdge = std::max(0.1f, 0.0075f / cellWorld);
    MaskOutline::Trace(mask_, x0, y0, x1, y1, options, loops);
    Ref<PolygonCollider2D>& slot = chunks_[static_cast<size_t>(cy) * static_cast<size_t>(nx_) + static_cast<size_t>(cx)];
    PolygonCollider2D* collider = slot.get();
    if (loops.empty()) {
        // The collider stays in its slot, so a later outline in this chunk can use it again.
        if (collider && collider->enabled()) collider->SetEnabled(false);
        return;
    }
    std::vector<std::vector<Vector2>> paths;
    paths.reserve(loops.size());
    for (const auto& loop : loops) {
        std::vector<Vector2> path;
        path.reserve(loop.size());
        for (Vector2 p : loop) path.push_back(SampleToLocal(p));
        paths.push_back(std::move(path));
    }
    if (!collider) {
        collider = gameObject()->AddComponent<PolygonCollider2D>();
        // These values are set only on creation; changing the fields later does not reach
        // colliders that already exist.
        collider->SetFriction(friction);
        collider->SetBounciness(bounciness);
        collider->SetDensity(density);
        slot = Ref<PolygonCollider2D>(collider);
    } else if (collider->paths() == paths) {
        // The outline is unchanged, but the collider may have been switched off when the chunk was
        // last empty.
        if (!collider->enabled()) collider->SetEnabled(true);
        return;
    }
    collider->SetPaths(std::move(paths));
    if (!collider->enabled()) collider->SetEnabled(true);
}

// ---- cutting -------------------------------------------------------------------------------

MaskRect DestructibleSprite::PixelsToCells(const MaskRect& px) const {
    const int ch = canvas_->height();
    // Flipping y swaps the ends, so the lower picture edge y1 gives the first cell row. With ch =
    // 10 and cellSize 4, pixel rows 0..1 both fall in cell row 2: (9 - 1) / 4 and 9 / 4.
    return MaskRect::Of(px.x0 / cellSize, (ch - 1 - px.y1) / cellSize, px.x1 / cellSize, (ch - 1 - px.y0) / cellSize);
}

// Finds the pixels under the cut, erases them, then brings mask, loose parts and colliders up to
// date. Returns true only if some pixel that still had alpha was erased; otherwise no body is
// woken and no group is told.
bool DestructibleSprite::Cut(const DestructibleCut& cut) {
    if (!built_ || !canvas_) return false;
    const int cw = canvas_->width(), ch = canvas_->height();
    // The centre of pixel (px, py) in world space: w0 + px * wx + py * wy.
    const Matrix4& m = transform()->localToWorldMatrix();
    // Local points have z = 0, so the matrix's third column drops out.
    auto toWorld = [&](Vector2 l) { return Vector2(m[0][0] * l.x + m[1][0] * l.y + m[3][0], m[0][1] * l.x + m[1][1] * l.y + m[3][1]); };
    // The top left pixel's centre, half a pixel in from the canvas's left and top edges.
    const Vector2 l0 = origin_ + Vector2(0.5f / ppu_, (static_cast<float>(ch) - 0.5f) / ppu_);
    const Vector2 w0 = toWorld(l0);
    const Vector2 wx = toWorld(l0 + Vector2(1.0f / ppu_, 0)) - w0;
    const Vector2 wy = toWorld(l0 - Vector2(0, 1.0f / ppu_)) - w0;
    const float det = wx.x * wy.y - wy.x * wx.y;
    // A sprite scaled flat has no inverse mapping from world to pixels.
    if (std::fabs(det) < 1e-12f) return false;
    // The pixels under the cut's box.
    const Bounds2D box = cut.bounds();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // The sprite may be turned against the world axes, so any of the four corners can give an
    // extreme.
    for (Vector2 corner : {box.min, box.max, Vector2(box.min.x, box.max.y), Vector2(box.max.x, box.min.y)}) {
        const Vector2 d = corner - w0;
        // Solves d = px * wx + py * wy for px and py by Cramer's rule.
        const float px = (d.x * wy.y - d.y * wy.x) / det, py = (wx.x * d.y - wx.y * d.x) / det;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    const MaskRect area = MaskRect::Of(static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                                       static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1)
                              .Clipped(cw, ch);
    if (area.empty()) return false;
    // In the cut's unit space: q = q0 + px * qx + py * qy.
    const Vector2 qx = cut.ToUnit(wx), qy = cut.ToUnit(wy), q0 = cut.ToUnit(w0 - cut.from);
    // The mapping is linear, so one pixel is a constant step in unit space and no pixel needs a
    // transform of its own.
    const Vector2 sweep = cut.ToUnit(cut.to - cut.from);
    uint8_t* pixels = canvas_->mutablePixels();
    MaskRect removed;
    auto clear = [&](int py, int a, int b) {
        // Pixels a..b of row py.
        if (a > b) return;
        const size_t row = static_cast<size_t>(py) * static_cast<size_t>(cw);
        // Transparent pixels are marked too, so that a picture swapped in later has the whole
        // hole.
        std::memset(&cut_[row + static_cast<size_t>(a)], 1, static_cast<size_t>(b - a + 1));
        uint8_t* p = pixels + (row + static_cast<size_t>(a)) * 4;
        // Only the stretch between the first and last pixel with alpha counts as removed, which
        // keeps the mask update small when a cut overlaps an earlier one.
        int first = -1, last = -1;
        for (int px = a; px <= b; ++px, p += 4)
            if (p[3] != 0) {
                if (first < 0) first = px;
                last = px;
            }
        if (first < 0) return;
        std::memset(pixels + (row + static_cast<size_t>(first)) * 4, 0, static_cast<size_t>(last - first + 1) * 4);
        removed.Add(first, py);
        removed.Add(last, py);
    };
    for (int py = area.y0; py <= area.y1; ++py) {
        const Vector2 q = q0 + qy * static_cast<float>(py);
        if (cut.shape == DestructibleShape::Circle) {
            // Each row crosses the (convex) cut in one span of pixels.
            float lo, hi;
            if (!DestructibleCut::CircleSpan(q, qx, sweep, lo, hi)) continue;
            // A pixel goes when its centre is inside: a span of 3.2..7.9 clears pixels 4..7, and
            // one of 3.2..3.8 gives 4..3, which clear ignores.
            clear(py, std::max(area.x0, static_cast<int>(std::ceil(lo))), std::min(area.x1, static_cast<int>(std::floor(hi))));
            continue;
        }
        int a = -1, b = -2;
        Vector2 qp = q + qx * static_cast<float>(area.x0);
        for (int px = area.x0; px <= area.x1; ++px, qp += qx)
            if (DestructibleCut::ContainsUnit(cut.shape, qp, sweep)) {
                if (a < 0) a = px;
                b = px;
            } else if (a >= 0) {
                // A swept box is convex as well, so a row that has left it cannot enter it again.
                break;
            }
        if (a >= 0) clear(py, a, b);
    }
    if (removed.empty()) return false;
    canvas_->Apply();
    MaskRect flipped;
    MaskRect dirty = mask_.FromPixels(canvas_->pixels(), cw, ch, cellSize, PixelsToCells(removed), &flipped);
    // Runs and parts depend only on which samples are solid, so they can stay when none flipped.
    // The chunks are still rebuilt for samples that merely changed value.
    if (!flipped.empty()) {
        mask_.UpdateRuns(flipped.y0, flipped.y1);
        // Needs the fresh runs, and adds the cells it takes away to dirty, so it has to sit
        // between UpdateRuns and RebuildChunks.
        SplitLoose(flipped, dirty);
    }
    RebuildChunks(dirty);
    WakeAround(box);
    NotifyCut();
    // A piece with nothing solid left is destroyed, after its groups were told; a sprite that is
    // not a piece stays, even when empty.
    if (isPiece_ && mask_.SolidCount() == 0) Object::Destroy(gameObject());
    return true;
}

// Counts the sprites that lost pixels, not those the cut's box merely reached.
int DestructibleSprite::CutAll(const DestructibleCut& cut) {
    const Bounds2D box = cut.bounds();
    // Pieces split off during the loop join the registry; they were cut already.
    const std::vector<DestructibleSprite*> all = Registry();
    int n = 0;
    for (DestructibleSprite* s : all) {
        // A listener run by an earlier cut may have disabled a sprite further on in the copy or
        // marked it for destruction.
        if (!s->isActiveAndEnabled() || s->gameObject()->IsPendingDestroy()) continue;
        const Bounds2D b = s->worldBounds();
        // Skips sprites whose boxes lie apart from the cut's before any work per pixel; boxes that
        // just touch go on to Cut.
        if (b.max.x < box.min.x || b.min.x > box.max.x || b.max.y < box.min.y || b.min.y > box.max.y) continue;
        if (s->Cut(cut)) ++n;
    }
    return n;
}

// The margin of half a unit reaches bodies that leaned on the removed part from outside the cut's
// box.
void DestructibleSprite::WakeAround(const Bounds2D& box) const {
    // Bodies resting on what was removed must notice.
    Physics2D::WakeUpArea(box.min - Vector2(0.5f), box.max + Vector2(0.5f));
}

void DestructibleSprite::NotifyCut() {
    if (groups_.empty()) return;
    const auto groups = groups_; // a listener may change the list
    for (const Ref<DestructibleFixtureGroup>& g : groups)
        if (DestructibleFixtureGroup* group = g.get()) group->NotifyCut();
}

// ---- loose parts ---------------------------------------------------------------------------

void DestructibleSprite::SplitLoose(const MaskRect& flipped, MaskRect& dirty) {
    // The flipped samples are empty now, so the parts they used to join lie beside them; growing
    // by one sample makes those parts near.
    const DestructibleMask::Labels labels = mask_.Label(flipped.Grown(1));
    if (labels.parts.size() <= 1) return;
    std::vector<char> keep(labels.parts.size(), 0);
    Rigidbody2D* body = Body();
    // A dynamic body has no fixed side to hang from, so it keeps its largest part whatever the
    // anchor says.
    const bool moving = body && body->bodyType() == RigidbodyType2D::Dynamic;
    bool any = false;
    if (!moving && anchor != DestructibleAnchor::Largest)
        for (size_t i = 0; i < labels.parts.size(); ++i) {
            const auto& p = labels.parts[i];
            switch (anchor) {
            case DestructibleAnchor::Bottom: keep[i] = p.touchesBottom; break;
            case DestructibleAnchor::Left: keep[i] = p.touchesLeft; break;
            case DestructibleAnchor::Right: keep[i] = p.touchesRight; break;
            default: keep[i] = p.touchesSides; break;
            }
            any = any || keep[i];
        }
    // Covers dynamic bodies, the Largest anchor, and a cut that leaves no part touching the
    // anchored side. At least two parts exist here, so Largest finds one.
    if (!any) keep[static_cast<size_t>(labels.Largest())] = 1;

    const int cw = canvas_->width(), ch = canvas_->height();
    uint8_t* pixels = canvas_->mutablePixels();
    MaskRect erased; // cells
    for (size_t part = 0; part < labels.parts.size(); ++part) {
        const DestructibleMask::Part& p = labels.parts[part];
        // A loose part away from the cut did not come loose through it and is left in place.
        if (keep[part] || !p.near) continue;
        // The part's cells, and the faint cells next to them (their pixels show the part's
        // edge), within a margin of one cell.
        const MaskRect cells = p.bounds.Grown(1);
        const int gw = cells.width(), gh = cells.height();
        std::vector<char> mine(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
        for (int y = cells.y0; y <= cells.y1; ++y)
            for (int x = cells.x0; x <= cells.x1; ++x)
                if (labels.At(mask_, x, y) == static_cast<int>(part))
                    mine[static_cast<size_t>(y - cells.y0) * static_cast<size_t>(gw) + static_cast<size_t>(x - cells.x0)] = 1;
        auto isMine = [&](int x, int y) {
            if (x < cells.x0 || y < cells.y0 || x > cells.x1 || y > cells.y1) return false;
            return mine[static_cast<size_t>(y - cells.y0) * static_cast<size_t>(gw) + static_cast<size_t>(x - cells.x0)] == 1;
        };
        std::vector<char> take(mine.size(), 0);
        for (int y = cells.y0; y <= cells.y1; ++y)
            for (int x = cells.x0; x <= cells.x1; ++x) {
                bool t = isMine(x, y);
                // A solid cell that is not in this part belongs to another one, and taking it
                // would damage that part.
                if (!t && !mask_.Solid(x, y))
                    for (int dy = -1; dy <= 1 && !t; ++dy)
                        for (int dx = -1; dx <= 1 && !t; ++dx) t = isMine(x + dx, y + dy);
                take[static_cast<size_t>(y - cells.y0) * static_cast<size_t>(gw) + static_cast<size_t>(x - cells.x0)] = t;
            }
        // Its pixels (rows from the top).
        const MaskRect px = MaskRect::Of(cells.x0 * cellSize, ch - (cells.y1 + 1) * cellSize, (cells.x1 + 1) * cellSize - 1,
                                         ch - cells.y0 * cellSize - 1)
                                .Clipped(cw, ch);
        if (px.empty()) continue;
        // Small parts are erased like the others but get no object, which limits the number of
        // bodies.
        const bool crumble = p.cells < minPieceCells;
        std::vector<uint8_t> piece;
        if (!crumble) piece.assign(static_cast<size_t>(px.width()) * static_cast<size_t>(px.height()) * 4, 0);
        for (int y = px.y0; y <= px.y1; ++y) {
            // px spans just the cells rectangle, so the index into take stays in range. The
            // clipping matters here: negative coordinates would be divided towards zero and land
            // in the wrong cell.
            const int cy = (ch - 1 - y) / cellSize;
            for (int x = px.x0; x <= px.x1; ++x) {
                const int cx = x / cellSize;
                if (!take[static_cast<size_t>(cy - cells.y0) * static_cast<size_t>(gw) + static_cast<size_t>(cx - cells.x0)]) continue;
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(cw) + static_cast<size_t>(x);
                uint8_t* src = pixels + i * 4;
                if (!crumble) std::memcpy(&piece[(static_cast<size_t>(y - px.y0) * static_cast<size_t>(px.width()) + static_cast<size_t>(x - px.x0)) * 4], src, 4);
                std::memset(src, 0, 4);
                // Recorded as a hole as well, or ReplaceSprite would bring back the part that
                // left.
                cut_[i] = 1;
            }
        }
        erased.Add(cells);
        if (!crumble) MakePiece(piece, px);
    }
    if (erased.empty()) return;
    // The mask is refreshed only after the loop, because labels describes the runs as they were
    // before parts were taken out.
    dirty.Add(mask_.FromPixels(canvas_->pixels(), cw, ch, cellSize, erased));
    mask_.UpdateRuns(erased.y0, erased.y1);
}

// Makes an object from the pixels of one loose part, placed where those pixels were and carrying
// on the motion of the body it left.
void DestructibleSprite::MakePiece(const std::vector<uint8_t>& rgba, const MaskRect& px) {
    auto texture = Texture::Create(px.width(), px.height(), rgba.data(), canvas_->name);
    if (!texture) return;
    texture->SetFilterMode(canvas_->filterMode());
    const int ch = canvas_->height();
    // The piece's object sits at the middle of its pixels.
    const Vector2 centreLocal = origin_ + Vector2((static_cast<float>(px.x0) + static_cast<float>(px.width()) * 0.5f) / ppu_,
                                                  (static_cast<float>(ch - px.y0) - static_cast<float>(px.height()) * 0.5f) / ppu_);
    Transform* t = transform();
    const Vector3 centre = t->TransformPoint(Vector3(centreLocal, 0));

    // Sharing the parent is what lets the copied local rotation and scale below give the same
    // world ones.
    GameObject* go = GameObject::Create(gameObject()->name + "_Piece", t->parent());
    // Kept inactive until the fields are filled in, since Build needs isPiece_ and canvas_ in
    // place.
    go->SetActive(false);
    go->tag = gameObject()->tag;
    go->layer = gameObject()->layer;
    Transform* pt = go->transform();
    pt->SetLocalRotation(t->localRotation());
    pt->SetLocalScale(t->localScale());
    pt->SetPosition(centre);

    SpriteRenderer* own = renderer_.get();
    SpriteRenderer* r = go->AddComponent<SpriteRenderer>();
    if (own) {
        // Flips and draw mode are not passed on, as the pixels already have them applied.
        r->SetSortingLayerName(own->sortingLayerName());
        r->sortingOrder = own->sortingOrder;
        r->color = own->color;
    }
    // Added before the piece is built, so that Build finds this body instead of adding a static
    // one.
    Rigidbody2D* rb = go->AddComponent<Rigidbody2D>();
    rb->SetUseAutoMass(true);
    DestructibleSprite* d = go->AddComponent<DestructibleSprite>();
    d->cellSize = cellSize;
    d->alphaThreshold = alphaThreshold;
    d->chunkCells = chunkCells;
    d->simplify = simplify;
    d->anchor = anchor;
    d->minPieceCells = minPieceCells;
    d->density = density;
    d->friction = friction;
    d->bounciness = bounciness;
    // Makes Build use the canvas given here instead of copying a picture from the renderer.
    d->isPiece_ = true;
    d->canvas_ = texture;
    d->ppu_ = ppu_;
    // Pivot and origin_ have to agree, or the colliders would shift against the picture: 40 x 20
    // pixels at 100 pixels per unit put origin_ at (-0.2, -0.1).
    d->pivot_ = Vector2(0.5f);
    d->origin_ = -Vector2(static_cast<float>(px.width()), static_cast<float>(px.height())) * 0.5f / ppu_;
    d->cut_.assign(static_cast<size_t>(px.width()) * static_cast<size_t>(px.height()), 0);
    if (Rigidbody2D* body = Body(); body && body->bodyType() == RigidbodyType2D::Dynamic) {
        // The velocity at the piece's centre includes the share that comes from the body's spin.
        rb->SetVelocity(body->GetPointVelocity(Vector2(centre)));
        rb->SetAngularVelocity(body->angularVelocity());
    }
    go->SetActive(true);
    ++piecesMade_;
}

// ---- reading -------------------------------------------------------------------------------

Bounds2D DestructibleSprite::worldBounds() const {
    // Spans the whole canvas, holes included, so cuts do not shrink it; without a canvas it is
    // just the object's position.
    Bounds2D b;
    if (!canvas_) {
        const Vector3 p = transform()->position();
        b.min = b.max = Vector2(p.x, p.y);
        return b;
    }
    const Vector2 size(static_cast<float>(canvas_->width()) / ppu_, static_cast<float>(canvas_->height()) / ppu_);
    bool first = true;
    for (Vector2 c : {origin_, origin_ + Vector2(size.x, 0), origin_ + size, origin_ + Vector2(0, size.y)}) {
        const Vector3 w = transform()->TransformPoint(Vector3(c, 0));
        if (first) {
            b.min = b.max = Vector2(w.x, w.y);
            first = false;
        }
        b.min = glm::min(b.min, Vector2(w.x, w.y));
        b.max = glm::max(b.max, Vector2(w.x, w.y));
    }
    return b;
}

bool DestructibleSprite::IsSolidAt(Vector2 world) const {
    if (!built_) return false;
    const Vector3 l = transform()->InverseTransformPoint(Vector3(world, 0));
    const float cell = static_cast<float>(cellSize) / ppu_;
    // The inverse of SampleToLocal: with cells of 0.04 units, a point 0.05 from origin_ gives 1.25
    // - 0.5 = 0.75, which rounds to sample 1. Points off the grid are not solid.
    const Vector2 s = (Vector2(l.x, l.y) - origin_) / cell - Vector2(0.5f);
    return mask_.Solid(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
}

// Reads the canvas rather than the mask, so it gives the alpha of a single pixel, not a cell's
// mean.
int DestructibleSprite::AlphaAt(Vector2 world) const {
    if (!built_) return 0;
    const Vector3 l = transform()->InverseTransformPoint(Vector3(world, 0));
    const Vector2 p = (Vector2(l.x, l.y) - origin_) * ppu_;
    // Floor, unlike a plain cast, turns -0.3 into -1, so a point just outside fails the range
    // check instead of reading the edge pixel.
    const int x = static_cast<int>(std::floor(p.x)), y = canvas_->height() - 1 - static_cast<int>(std::floor(p.y));
    if (x < 0 || y < 0 || x >= canvas_->width() || y >= canvas_->height()) return 0;
    return canvas_->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(canvas_->width()) + static_cast<size_t>(x)) * 4 + 3];
}
