#pragma once
// A sprite that can be cut into (breakable ground, breakable props). It sits next to the
// object's SpriteRenderer and takes over what it draws: at Awake it copies the renderer's
// picture (tiled over the renderer's size in Tiled mode, starting at the top left, so the
// top of the picture is the top of the ground) into a picture of its own, the "canvas",
// and draws that. Cuts clear the canvas's pixels; the collider is rebuilt from those same
// pixels, so what is shown and what collides always agree (within one mask cell).
//
// How the collider follows the picture:
//   - the mask (DestructibleMask) holds one sample per `cellSize` x `cellSize` pixels, the
//     mean alpha of the cell; at or above `alphaThreshold` a cell is solid;
//   - the mask is divided into squares of `chunkCells` cells, each with a PolygonCollider2D
//     of its own on this object (disabled while the square is empty); a cut rebuilds only
//     the squares whose samples it changed, by marching squares (MaskOutline), simplified
//     within `simplify` cells, and the physics bridge splits those outlines into convex
//     pieces for Box2D;
//   - the colliders belong to the Rigidbody2D at or above this object; without one, a
//     static body is added here.
//
// Loose pieces: after a cut the connected parts of the solid are labelled. On a static
// body the parts that `anchor` holds stay (reaching the picture's sides, its bottom row,
// or the largest part; the largest when none of them does); on a dynamic body the largest part stays. Every other part next
// to the cut either crumbles away (fewer than `minPieceCells` cells) or becomes a piece of
// its own: a new object beside this one (same parent, tag, layer, name + "_Piece") with
// its part of the picture, its own DestructibleSprite (it can be cut again) and a dynamic
// body of `density` kg per square metre, moving as the spot it came from moved.
//
// Who cuts: stamps (ExplosionStamp, RepeatStamp) through CutAll, which cuts every enabled
// breakable sprite the cut overlaps. A cut wakes the bodies around it (what rested on
// removed ground falls) and tells this object's DestructibleFixtureGroup, if any.
//
// Lifetime: the canvas and the colliders live with the component. Replacing the picture
// (ReplaceSprite) keeps the draw mode, the size and, when the size stays the same, the
// holes already cut; it may be called before Awake (the stage does so for inactive ground).
#include "engine/destructible/DestructibleCut.h"
#include "engine/destructible/DestructibleMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

class DestructibleFixtureGroup;
class PolygonCollider2D;
class Rigidbody2D;
class Sprite;
class Texture;
template <typename C> class TypeBuilder;

// Which parts of a breakable sprite on a static body stay where they are after a cut.
// Sides: the parts that reach the picture's left, right or bottom edge (ground held by the
// stage around it); Bottom: those on its bottom row; Largest: the largest part; Left and
// Right: those that reach that edge (an overhang held by one wall).
enum class DestructibleAnchor { Sides = 0, Bottom = 1, Largest = 2, Left = 3, Right = 4 };

class DestructibleSprite : public Behaviour {
public:
    // Set in files.
    int cellSize = 4;             // picture pixels per mask cell, each way
    float alphaThreshold = 0.5f;  // alpha (0..1) from which a cell is solid
    int chunkCells = 16;          // cells per collider square, each way
    float simplify = 0.5f;        // outline tolerance, in cells
    DestructibleAnchor anchor = DestructibleAnchor::Sides;
    int minPieceCells = 12;       // smaller loose parts crumble away
    float density = 1.0f;         // kg per square metre, of loose pieces
    float friction = 0.6f;
    float bounciness = 0.0f;

    // Shows `sprite` instead, keeping destructibility (see the top of this file). Null is
    // logged and ignored.
    void ReplaceSprite(std::shared_ptr<Sprite> sprite);
    // Cuts into this sprite; true when any pixel was removed.
    bool Cut(const DestructibleCut& cut);
    // Cuts into every enabled breakable sprite the cut overlaps; the number cut.
    static int CutAll(const DestructibleCut& cut);
    // The enabled breakable sprites, in no particular order.
    static const std::vector<DestructibleSprite*>& All();

    bool built() const { return built_; }
    bool isPiece() const { return isPiece_; }
    const DestructibleMask& mask() const { return mask_; }
    const std::shared_ptr<Texture>& canvas() const { return canvas_; }
    const std::shared_ptr<Sprite>& picture() const { return source_; }
    // The canvas's pixels per world unit (at scale 1), and where its bottom-left corner
    // lies in this object's local space.
    float pixelsPerUnit() const { return ppu_; }
    Vector2 canvasOrigin() const { return origin_; }
    // Local position of mask sample (i, j) (fractions allowed).
    Vector2 SampleToLocal(Vector2 sample) const;
    // World box around the canvas.
    Bounds2D worldBounds() const;
    // Whether the mask cell under a world point is solid.
    bool IsSolidAt(Vector2 world) const;
    // The alpha (0..255) of the canvas pixel under a world point, 0 outside.
    int AlphaAt(Vector2 world) const;
    const std::vector<Ref<PolygonCollider2D>>& chunkColliders() const { return chunks_; }
    // Pieces made from this sprite so far.
    int piecesMade() const { return piecesMade_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<DestructibleSprite>& t);

private:
    friend class DestructibleFixtureGroup;
    bool Build();
    bool MakeCanvas();
    void RebuildAll();
    // The collider squares over the samples of `samples` (clipped).
    void RebuildChunks(const MaskRect& samples);
    void RebuildChunk(int cx, int cy);
    // Splits off or crumbles the loose parts next to `flipped`; grows `dirty` by what it
    // erased.
    void SplitLoose(const MaskRect& flipped, MaskRect& dirty);
    void MakePiece(const std::vector<uint8_t>& rgba, const MaskRect& pixels);
    void WakeAround(const Bounds2D& box) const;
    void NotifyCut();
    Rigidbody2D* Body() const;
    // Cells covered by a rectangle of canvas pixels (rows from the top).
    MaskRect PixelsToCells(const MaskRect& pixels) const;

    bool built_ = false;
    bool captured_ = false; // the renderer's picture, mode and size have been taken
    bool isPiece_ = false;
    bool registered_ = false;
    std::shared_ptr<Sprite> source_;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vector2 size_{1, 1};
    bool flipX_ = false, flipY_ = false;
    std::shared_ptr<Texture> canvas_;
    std::shared_ptr<Sprite> canvasSprite_;
    float ppu_ = 100.0f;
    Vector2 origin_{0, 0};
    Vector2 pivot_{0.5f, 0.5f};
    std::vector<uint8_t> cut_; // per canvas pixel: 1 where a cut has been
    DestructibleMask mask_;
    int nx_ = 0, ny_ = 0; // collider squares
    std::vector<Ref<PolygonCollider2D>> chunks_;
    Ref<Rigidbody2D> body_;
    Ref<SpriteRenderer> renderer_;
    std::vector<Ref<DestructibleFixtureGroup>> groups_; // enabled ones on this object
    int piecesMade_ = 0;
};
