// Breakable sprites: the mask's outlines and parts, cuts into the picture and its collider,
// loose pieces, replacing the picture, the stamps, the spawner and the fixture group.
#include "PhysicsFixture.h"

#include "engine/destructible/DestructibleFixtureGroup.h"
#include "engine/destructible/DestructibleMask.h"
#include "engine/destructible/DestructibleSpawner.h"
#include "engine/destructible/DestructibleSprite.h"
#include "engine/destructible/ExplosionStamp.h"
#include "engine/destructible/MaskOutline.h"
#include "engine/destructible/RepeatStamp.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Random.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- the mask on its own ---------------------------------------------------------------------

// A mask from rows of text, top row first: '#' solid, '.' empty.
DestructibleMask MaskOf(const std::vector<std::string>& rows) {
    DestructibleMask m;
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows.front().size());
    m.Reset(w, h, 128);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) m.Set(x, h - 1 - r, rows[static_cast<size_t>(r)][static_cast<size_t>(x)] == '#' ? 255 : 0);
    m.UpdateRuns(0, h - 1);
    return m;
}

std::vector<std::vector<Vector2>> Outline(const DestructibleMask& m, int x0, int y0, int x1, int y1, float tolerance = 0.5f) {
    std::vector<std::vector<Vector2>> loops;
    MaskOutline::Options o;
    o.tolerance = tolerance;
    MaskOutline::Trace(m, x0, y0, x1, y1, o, loops);
    return loops;
}

float TotalArea(const std::vector<std::vector<Vector2>>& loops) {
    float a = 0;
    for (const auto& l : loops) a += MaskOutline::SignedArea(l);
    return a;
}

TEST(DestructibleMask, OutlinesAreSimpleCounterClockwiseLoopsWithoutHoles) {
    // Each mask is traced over the whole grid plus its empty surround. A solid sample
    // stands for a unit square around it, so the traced area is close to the solid count
    // (the outline cuts the corners of the mask's outer samples).
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        size_t loops;
        float minArea, maxArea;
    };
    const Case cases[] = {
        {"a block", {"####", "####", "####"}, 1, 9.0f, 12.0f},
        {"a ring: its hole is split away", {"#####", "#...#", "#...#", "#####"}, 2, 10.0f, 14.0f},
        {"blocks touching at a corner stay apart", {"##..", "##..", "..##", "..##"}, 2, 4.0f, 8.5f},
        {"two blocks", {"##..##", "##..##"}, 2, 4.5f, 8.0f},
        {"nothing", {"...", "..."}, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DestructibleMask m = MaskOf(c.rows);
        auto loops = Outline(m, -1, -1, m.width(), m.height());
        EXPECT_EQ(loops.size(), c.loops);
        for (const auto& l : loops) {
            EXPECT_GT(MaskOutline::SignedArea(l), 0.0f);
            EXPECT_FALSE(MaskOutline::SelfCrossing(l));
        }
        EXPECT_GE(TotalArea(loops), c.minArea);
        EXPECT_LE(TotalArea(loops), c.maxArea);
    }
}

TEST(DestructibleMask, NeighbouringRectanglesMeetAlongTheirBorder) {
    // A diagonal band traced as one rectangle and as four: the same area, and the pieces
    // end exactly on the shared border lines.
    std::vector<std::string> rows;
    for (int r = 0; r < 12; ++r) {
        std::string row(12, '.');
        for (int x = 0; x < 12; ++x)
            if (std::abs(x - r) <= 3) row[static_cast<size_t>(x)] = '#';
        rows.push_back(row);
    }
    DestructibleMask m = MaskOf(rows);
    const float whole = TotalArea(Outline(m, -1, -1, 12, 12, 0));
    std::vector<std::vector<Vector2>> parts;
    for (auto [x0, x1] : {std::pair{-1, 5}, {5, 12}})
        for (auto [y0, y1] : {std::pair{-1, 6}, {6, 12}}) {
            auto l = Outline(m, x0, y0, x1, y1, 0);
            for (const auto& loop : l)
                for (Vector2 p : loop) {
                    EXPECT_GE(p.x, static_cast<float>(x0));
                    EXPECT_LE(p.x, static_cast<float>(x1));
                    EXPECT_GE(p.y, static_cast<float>(y0));
                    EXPECT_LE(p.y, static_cast<float>(y1));
                }
            parts.insert(parts.end(), l.begin(), l.end());
        }
    EXPECT_NEAR(TotalArea(parts), whole, 1e-3f);
}

TEST(DestructibleMask, PartsAreLabelledFromTheRuns) {
    DestructibleMask m = MaskOf({
        "##....#",
        "##..#..",
        "....#..",
        "#######",
    });
    DestructibleMask::Labels l = m.Label(MaskRect::Of(6, 3, 6, 3));
    ASSERT_EQ(l.parts.size(), 3u); // the L along the bottom, the block at the top left, the corner sample
    const int bottom = l.At(m, 0, 0), block = l.At(m, 0, 3), corner = l.At(m, 6, 3);
    EXPECT_EQ(l.At(m, 4, 2), bottom); // joined through the column at x = 4
    EXPECT_NE(block, bottom);
    EXPECT_NE(corner, bottom); // only a corner touches the column
    EXPECT_EQ(l.At(m, 2, 0), bottom);
    EXPECT_EQ(l.At(m, 3, 2), -1);
    EXPECT_EQ(l.parts[static_cast<size_t>(bottom)].cells, 9);
    EXPECT_TRUE(l.parts[static_cast<size_t>(bottom)].touchesBottom);
    EXPECT_FALSE(l.parts[static_cast<size_t>(block)].touchesBottom);
    EXPECT_TRUE(l.parts[static_cast<size_t>(block)].touchesSides);
    DestructibleMask top = MaskOf({".##.", "....", "####"});
    DestructibleMask::Labels tl = top.Label();
    EXPECT_FALSE(tl.parts[static_cast<size_t>(tl.At(top, 1, 2))].touchesSides); // the top row holds nothing
    EXPECT_TRUE(l.parts[static_cast<size_t>(corner)].near);
    EXPECT_FALSE(l.parts[static_cast<size_t>(block)].near);
    EXPECT_EQ(l.Largest(), bottom);
}

// ---- breakable sprites in a scene --------------------------------------------------------------

class Destructible : public PhysicsFixture {
protected:
    static constexpr float kPpu = 100;

    // A picture of w x h pixels, opaque where `solid(x, y)` holds (rows from the top).
    template <typename F> static std::shared_ptr<Sprite> Picture(int w, int h, F solid, uint8_t red = 200) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (solid(x, y)) {
                    uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
                    p[0] = red;
                    p[1] = 120;
                    p[2] = 60;
                    p[3] = 255;
                }
        auto tex = Texture::Create(w, h, px.data(), "ground");
        return Sprite::Create(tex, Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, kPpu);
    }
    static std::shared_ptr<Sprite> Block(int w, int h) {
        return Picture(w, h, [](int, int) { return true; });
    }

    // Breakable ground showing `picture` centred at `at`.
    static DestructibleSprite* Ground(std::shared_ptr<Sprite> picture, Vector2 at = {0, 0}, const char* name = "Ground",
                                      DestructibleAnchor anchor = DestructibleAnchor::Sides) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->tag = "Ground";
        go->transform()->SetPosition(Vector3(at, 0));
        go->AddComponent<SpriteRenderer>()->sprite = std::move(picture);
        DestructibleSprite* d = go->AddComponent<DestructibleSprite>();
        d->anchor = anchor;
        go->SetActive(true);
        return d;
    }

    // The chunk collider of `d` under a world point, if any (after the next sync).
    static bool Collides(DestructibleSprite* d, Vector2 p) {
        for (const Ref<PolygonCollider2D>& c : d->chunkColliders())
            if (c && c->enabled() && c->OverlapPoint(p)) return true;
        return false;
    }

    static std::vector<DestructibleSprite*> Pieces() {
        std::vector<DestructibleSprite*> out;
        for (DestructibleSprite* s : DestructibleSprite::All())
            if (s->isPiece()) out.push_back(s);
        return out;
    }
};

TEST_F(Destructible, ColliderCoversThePictureAndAStampCutsBoth) {
    DestructibleSprite* d = Ground(Block(400, 200)); // 4 x 2 units
    Physics2D::SyncTransforms();
    ASSERT_TRUE(d->built());
    EXPECT_NE(d->GetComponent<Rigidbody2D>(), nullptr); // a static body of its own
    EXPECT_TRUE(Collides(d, {0, 0}));
    EXPECT_TRUE(Collides(d, {1.95f, 0.95f}));
    EXPECT_FALSE(Collides(d, {2.06f, 0}));
    EXPECT_FALSE(Collides(d, {0, 1.06f}));

    EXPECT_EQ(DestructibleSprite::CutAll(DestructibleCut::Circle({0, 0}, 0.5f)), 1);
    Physics2D::SyncTransforms();
    EXPECT_EQ(d->AlphaAt({0, 0}), 0);
    EXPECT_EQ(d->AlphaAt({0.45f, 0}), 0);
    EXPECT_EQ(d->AlphaAt({0.55f, 0}), 255);
    EXPECT_FALSE(Collides(d, {0, 0}));
    EXPECT_FALSE(Collides(d, {0.4f, 0.1f}));
    EXPECT_TRUE(Collides(d, {0.6f, 0}));
    EXPECT_TRUE(Collides(d, {0, 0.62f}));
    // A cut that misses changes nothing.
    EXPECT_EQ(DestructibleSprite::CutAll(DestructibleCut::Circle({5, 5}, 0.5f)), 0);
    EXPECT_FALSE(d->Cut(DestructibleCut::Circle({0, 0}, 0.3f))); // already empty there
}

TEST_F(Destructible, CutsLandWhereTheyAreInTheWorldWhateverTheGroundsPose) {
    struct Case {
        const char* what;
        Vector3 position, euler, scale;
    };
    const Case cases[] = {
        {"moved", {3, -2, 0}, {0, 0, 0}, {1, 1, 1}},
        {"turned", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}},
        {"stretched", {0, 0, 0}, {0, 0, 0}, {2, 0.5f, 1}},
        {"mirrored and turned", {1, 1, 0}, {0, 0, 30}, {-1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene::Current().Clear();
        DestructibleSprite* d = Ground(Block(300, 300));
        Transform* t = d->transform();
        t->SetPosition(c.position);
        t->SetLocalEulerAngles(c.euler);
        t->SetLocalScale(c.scale);
        const Vector2 hit = Vector2(t->TransformPoint(Vector3(0.6f, 0.3f, 0)));
        const Vector2 spared = Vector2(t->TransformPoint(Vector3(-0.9f, -0.9f, 0)));
        ASSERT_TRUE(d->Cut(DestructibleCut::Circle(hit, 0.15f)));
        Physics2D::SyncTransforms();
        EXPECT_EQ(d->AlphaAt(hit), 0);
        EXPECT_FALSE(d->IsSolidAt(hit));
        EXPECT_FALSE(Collides(d, hit));
        EXPECT_EQ(d->AlphaAt(spared), 255);
        EXPECT_TRUE(Collides(d, spared));
    }
}

TEST_F(Destructible, BoxCutsAndSweptCutsRemoveTheirWholeShape) {
    DestructibleSprite* d = Ground(Block(600, 300)); // 6 x 3
    // A box turned by 45 degrees: its corner reaches 0.7 along x, an unturned one only 0.5.
    d->Cut(DestructibleCut::Box({-2, 0}, {1, 1}, 45));
    EXPECT_EQ(d->AlphaAt({-2 + 0.65f, 0}), 0);
    EXPECT_EQ(d->AlphaAt({-2 + 0.45f, 0.45f}), 255);
    // A circle swept from (0, -1) to (2, 1): the whole way is gone, beside it not.
    DestructibleCut sweep = DestructibleCut::Circle({0, -1}, 0.2f);
    sweep.to = {2, 1};
    d->Cut(sweep);
    for (float t = 0; t <= 1.0f; t += 0.1f) EXPECT_EQ(d->AlphaAt({2 * t, -1 + 2 * t}), 0) << t;
    EXPECT_EQ(d->AlphaAt({1.3f, -0.3f}), 255);
}

TEST_F(Destructible, ACutRingSplitsOffAPieceThatFallsWithItsPartOfThePicture) {
    // A stripe of colour across the middle tells the piece's picture from the rest.
    auto picture = Picture(400, 300, [](int, int) { return true; });
    for (int y = 140; y < 160; ++y)
        for (int x = 0; x < 400; ++x) picture->texture->SetPixel(x, y, Color(0, 0, 1, 1));
    DestructibleSprite* d = Ground(picture, {0, 0});
    Ground(Block(1000, 100), {0, -3}, "Floor");
    // Two slots down from the top and the ground under them taken away: the block between
    // the slots only reaches the picture's top edge, which holds nothing.
    for (float x : {-0.6f, 0.6f}) {
        DestructibleCut slot = DestructibleCut::Circle({x, 1.7f}, 0.1f);
        slot.to = {x, -0.3f};
        d->Cut(slot);
        EXPECT_TRUE(Pieces().empty());
    }
    d->Cut(DestructibleCut::Box({0, -1.0f}, {1.8f, 1.6f}));
    std::vector<DestructibleSprite*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    DestructibleSprite* piece = pieces.front();
    EXPECT_EQ(d->piecesMade(), 1);
    EXPECT_EQ(piece->gameObject()->name, "Ground_Piece");
    EXPECT_EQ(piece->gameObject()->tag, "Ground");
    Rigidbody2D* body = piece->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
    // The middle has moved to the piece: gone from the ground, shown by the piece, the
    // stripe included.
    EXPECT_EQ(d->AlphaAt({0, 0}), 0);
    EXPECT_FALSE(d->IsSolidAt({0, 0.3f}));
    EXPECT_EQ(piece->AlphaAt({0, 0.3f}), 255);
    int blue = 0;
    for (int y = 0; y < piece->canvas()->height(); ++y)
        for (int x = 0; x < piece->canvas()->width(); ++x) blue += piece->canvas()->GetPixel(x, y) == Color(0, 0, 1, 1);
    EXPECT_GT(blue, 90 * 20); // the stripe across the piece's width
    // It falls as its own body, out of the ground, onto the floor.
    const float y0 = piece->transform()->position().y;
    Steps(150);
    const float y1 = piece->transform()->position().y;
    EXPECT_LT(y1, y0 - 1.5f);
    EXPECT_GT(y1, -3.0f); // resting on the floor, not through it
    EXPECT_GT(body->mass(), 1.2f); // about 1.7 square metres at 1 kg each
    EXPECT_LT(body->mass(), 2.2f);
}

TEST_F(Destructible, SmallLoosePartsCrumbleAndAnchorsDecideWhatStays) {
    struct Case {
        const char* what;
        DestructibleAnchor anchor;
        Vector2 cutFrom, cutTo;
        int pieces;
    };
    // A 4 x 2 block, cut through from top to bottom at x = 1 (leaving a 3 x 2 and a 1 x 2
    // part), or around a speck (a crumb).
    const Case cases[] = {
        {"both halves reach the sides: both stay", DestructibleAnchor::Sides, {1, -1.2f}, {1, 1.2f}, 0},
        {"only the largest stays", DestructibleAnchor::Largest, {1, -1.2f}, {1, 1.2f}, 1},
        {"both halves stand on the bottom row", DestructibleAnchor::Bottom, {1, -1.2f}, {1, 1.2f}, 0},
        {"held by the left edge: the right part falls", DestructibleAnchor::Left, {1, -1.2f}, {1, 1.2f}, 1},
        {"held by the right edge: the left part falls", DestructibleAnchor::Right, {1, -1.2f}, {1, 1.2f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene::Current().Clear();
        DestructibleSprite* d = Ground(Block(400, 200), {0, 0}, "Ground", c.anchor);
        DestructibleCut cut = DestructibleCut::Circle(c.cutFrom, 0.1f);
        cut.to = c.cutTo;
        d->Cut(cut);
        EXPECT_EQ(static_cast<int>(Pieces().size()), c.pieces);
    }
    // A speck cut free crumbles: nothing is made, and its pixels are gone.
    Scene::Current().Clear();
    DestructibleSprite* d = Ground(Block(400, 200), {0, 0}, "Ground", DestructibleAnchor::Largest);
    for (int i = 0; i < 36; ++i) {
        const float a = static_cast<float>(i) * 10 * Mathf::Deg2Rad;
        d->Cut(DestructibleCut::Circle({0.1f * std::cos(a), 0.1f * std::sin(a)}, 0.06f));
    }
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(d->AlphaAt({0, 0}), 0);
}

TEST_F(Destructible, ColliderMatchesTheMaskAfterManyRandomStamps) {
    // Within one mask cell (4 pixels): no collider where no solid pixel is near, and
    // collider wherever everything near is solid.
    Random::InitState(7);
    DestructibleSprite* d = Ground(Block(500, 300), {0, 0}, "Ground", DestructibleAnchor::Largest);
    for (int i = 0; i < 40; ++i) {
        DestructibleCut cut = Random::Range(0, 3) == 0 ? DestructibleCut::Box({Random::Range(-2.5f, 2.5f), Random::Range(-1.5f, 1.5f)},
                                                                                {Random::Range(0.1f, 0.8f), Random::Range(0.1f, 0.8f)},
                                                                                Random::Range(0.0f, 90.0f))
                                                           : DestructibleCut::Circle({Random::Range(-2.5f, 2.5f), Random::Range(-1.5f, 1.5f)},
                                                                                     Random::Range(0.05f, 0.45f));
        if (Random::Range(0, 4) == 0) cut.to = cut.from + Vector2(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
        d->Cut(cut);
    }
    for (DestructibleSprite* p : Pieces()) Object::DestroyImmediate(p->gameObject());
    Physics2D::SyncTransforms();
    const float cell = static_cast<float>(d->cellSize) / Destructible::kPpu;
    auto near = [&](Vector2 p, bool wantSolid) {
        // Any (or every) pixel within one cell of p is solid.
        for (float dy = -cell; dy <= cell + 1e-6f; dy += 0.01f)
            for (float dx = -cell; dx <= cell + 1e-6f; dx += 0.01f) {
                const bool solid = d->AlphaAt(p + Vector2(dx, dy)) >= 128;
                if (solid == wantSolid) return true;
            }
        return false;
    };
    int checked = 0, covered = 0, stray = 0, missing = 0;
    for (float y = -1.45f; y < 1.45f; y += 0.037f)
        for (float x = -2.45f; x < 2.45f; x += 0.037f) {
            const Vector2 p(x, y);
            ++checked;
            if (Collides(d, p)) {
                ++covered;
                if (!near(p, true)) ++stray;
            } else if (!near(p, false)) {
                ++missing;
            }
        }
    EXPECT_EQ(stray, 0) << "collider points with no solid pixel within a cell";
    EXPECT_EQ(missing, 0) << "solid surroundings without collider";
    EXPECT_GT(covered, checked / 5); // plenty of ground is left to check
    EXPECT_LT(covered, checked * 9 / 10);
}

TEST_F(Destructible, ReplacingThePictureKeepsSizeHolesAndColliders) {
    // Tiled ground: 3 x 1 units from a 100 x 100 tile, then a hole, then a new picture.
    GameObject* go = GameObject::Create("Ground_Main");
    go->SetActive(false);
    SpriteRenderer* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Picture(100, 100, [](int, int y) { return y >= 20; }); // the top fifth of each tile is sky
    r->drawMode = SpriteDrawMode::Tiled;
    r->size = {3, 1};
    DestructibleSprite* d = go->AddComponent<DestructibleSprite>();
    go->SetActive(true);
    ASSERT_EQ(d->canvas()->width(), 300);
    EXPECT_EQ(d->AlphaAt({0, 0.4f}), 0);   // tiles start at the top: the sky strip is there
    EXPECT_EQ(d->AlphaAt({0, 0.2f}), 255);
    d->Cut(DestructibleCut::Circle({1, 0}, 0.2f));

    d->ReplaceSprite(Picture(50, 50, [](int, int) { return true; }, 10));
    Physics2D::SyncTransforms();
    EXPECT_EQ(d->canvas()->width(), 300);
    EXPECT_EQ(d->canvas()->height(), 100);
    EXPECT_EQ(d->AlphaAt({0, 0.4f}), 255); // the new picture has no sky
    EXPECT_EQ(d->canvas()->GetPixel(10, 10).r, 10.0f / 255.0f);
    EXPECT_EQ(d->AlphaAt({1, 0}), 0); // the hole is still there
    EXPECT_FALSE(Collides(d, {1, 0}));
    EXPECT_TRUE(Collides(d, {0, 0.4f}));
    // The renderer shows the canvas.
    EXPECT_EQ(r->sprite->texture, d->canvas());
    // Nothing to show is refused.
    d->ReplaceSprite(nullptr);
    EXPECT_TRUE(Log::CapturedContains("ReplaceSprite was given no picture"));
    EXPECT_EQ(d->canvas()->width(), 300);
}

TEST_F(Destructible, ReplacingBeforeAwakeIsWhatAwakeBuilds) {
    GameObject* go = GameObject::Create("Ground");
    go->SetActive(false);
    go->AddComponent<SpriteRenderer>()->sprite = Block(100, 100);
    DestructibleSprite* d = go->AddComponent<DestructibleSprite>();
    d->ReplaceSprite(Block(200, 50));
    EXPECT_FALSE(d->built());
    go->SetActive(true);
    ASSERT_TRUE(d->built());
    EXPECT_EQ(d->canvas()->width(), 200);
    EXPECT_EQ(d->canvas()->height(), 50);
}

TEST_F(Destructible, BodiesRestingOnCutGroundFall) {
    DestructibleSprite* d = Ground(Block(600, 100), {0, 0});
    GameObject* ball = Ball({0, 0.5f + 0.3f}, "Ball", 0.3f);
    Steps(200);
    Rigidbody2D* rb = ball->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(rb->IsSleeping());
    d->Cut(DestructibleCut::Box({0, 0}, {1.2f, 2}));
    Steps(30);
    EXPECT_LT(Pos(ball).y, 0.0f);
}

TEST_F(Destructible, RepeatStampDigsAnUnbrokenTunnelWhileEnabled) {
    DestructibleSprite* d = Ground(Block(800, 400));
    GameObject* drill = GameObject::Create("Drill");
    drill->transform()->SetPosition({-3.5f, 0, 0});
    RepeatStamp* stamp = drill->AddComponent<RepeatStamp>();
    stamp->size = {0.4f, 0.4f};
    EXPECT_EQ(d->AlphaAt({-3.5f, 0}), 0); // cut where it was enabled
    // Far in one frame: the whole way is dug.
    drill->transform()->SetPosition({3.5f, 0, 0});
    Scene::Current().RunFrame(1.0 / 60.0);
    for (float x = -3.5f; x <= 3.5f; x += 0.1f) EXPECT_EQ(d->AlphaAt({x, 0}), 0) << x;
    EXPECT_EQ(d->AlphaAt({0, 0.3f}), 255);
    // Disabled, it digs no more.
    stamp->SetEnabled(false);
    drill->transform()->SetPosition({0, 1.5f, 0});
    Scene::Current().RunFrame(1.0 / 60.0);
    EXPECT_EQ(d->AlphaAt({0, 1.0f}), 255);
    // With an interval it cuts less often, but still the whole way.
    stamp->interval = 0.1f;
    stamp->SetEnabled(true);
    const int before = stamp->stampsMade();
    for (int i = 1; i <= 12; ++i) {
        drill->transform()->SetPosition({0, 1.5f - 0.1f * static_cast<float>(i), 0});
        Scene::Current().RunFrame(1.0 / 60.0);
    }
    EXPECT_LE(stamp->stampsMade() - before, 3);
    for (float y = 1.5f; y >= 0.5f; y -= 0.1f) EXPECT_EQ(d->AlphaAt({0, y}), 0) << y;
}

TEST_F(Destructible, ExplosionStampCutsItsShapeAtItsPlaceAndTurn) {
    DestructibleSprite* a = Ground(Block(300, 300), {-2, 0}, "A");
    DestructibleSprite* b = Ground(Block(300, 300), {2, 0}, "B");
    GameObject* go = GameObject::Create("Blast");
    go->SetActive(false);
    go->transform()->SetPosition({0, 0, 0});
    go->transform()->SetLocalEulerAngles({0, 0, 90});
    ExplosionStamp* stamp = go->AddComponent<ExplosionStamp>();
    stamp->shape = DestructibleShape::Box;
    stamp->size = {5, 0.4f}; // turned upright: 0.4 wide, 5 tall
    go->SetActive(true);
    EXPECT_EQ(a->AlphaAt({-0.55f, 0}), 255); // not on enable unless asked
    EXPECT_EQ(stamp->Stamp(), 0);             // the upright box falls between the two
    go->transform()->SetLocalEulerAngles({0, 0, 0});
    EXPECT_EQ(stamp->Stamp(), 2);             // lying, it reaches into both
    EXPECT_EQ(a->AlphaAt({-0.55f, 0}), 0);
    EXPECT_EQ(b->AlphaAt({0.55f, 0}), 0);
    EXPECT_EQ(b->AlphaAt({0.55f, 0.3f}), 255);
    // With stampOnEnable it cuts each time it becomes active, where it is then.
    stamp->stampOnEnable = true;
    go->SetActive(false);
    go->transform()->SetPosition({2, 1, 0});
    go->SetActive(true);
    EXPECT_EQ(b->AlphaAt({2, 1}), 0);
}

TEST_F(Destructible, FixtureGroupIsFoundAndToldOfEachCut) {
    DestructibleSprite* d = Ground(Block(300, 100));
    GameObject* plain = GameObject::Create("Plain");
    EXPECT_EQ(DestructibleFixtureGroup::Of(d->gameObject()), nullptr);
    EXPECT_EQ(DestructibleFixtureGroup::Of(plain), nullptr);
    EXPECT_EQ(DestructibleFixtureGroup::Of(nullptr), nullptr);
    auto* group = d->gameObject()->AddComponent<DestructibleFixtureGroup>();
    EXPECT_EQ(DestructibleFixtureGroup::Of(d->gameObject()), group);
    int told = 0;
    group->onCut.AddListener([&] { ++told; });
    d->Cut(DestructibleCut::Circle({5, 5}, 0.2f)); // misses
    EXPECT_EQ(told, 0);
    d->Cut(DestructibleCut::Circle({0, 0}, 0.2f));
    EXPECT_EQ(told, 1);
    d->Cut(DestructibleCut::Circle({0, 0}, 0.1f)); // nothing left there
    EXPECT_EQ(told, 1);
    EXPECT_EQ(group->cutCount(), 1);
}

TEST_F(Destructible, SpawnerMakesItsObjectBesideItself) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* go = GameObject::Create("Rocket", holder->transform());
    go->transform()->SetPosition({1.5f, 2, 0});
    DestructibleSpawner* spawner = go->AddComponent<DestructibleSpawner>();
    EXPECT_EQ(spawner->Spawn(), nullptr);
    EXPECT_TRUE(Log::CapturedContains("nothing to spawn"));
    spawner->spawnObject = Resources::Load<PrefabAsset>("Prefab/Prop/Crate");
    ASSERT_TRUE(spawner->spawnObject);
    GameObject* made = spawner->Spawn();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), holder->transform());
    EXPECT_EQ(Pos(made), Vector2(1.5f, 2));
    Object::DestroyImmediate(go);
    EXPECT_TRUE(made->activeInHierarchy()); // it outlives the spawner
}

TEST_F(Destructible, WithoutARendererNothingIsBuilt) {
    GameObject* go = GameObject::Create("Bare");
    DestructibleSprite* d = go->AddComponent<DestructibleSprite>();
    EXPECT_FALSE(d->built());
    EXPECT_TRUE(Log::CapturedContains("needs a SpriteRenderer"));
    EXPECT_FALSE(d->Cut(DestructibleCut::Circle({0, 0}, 1)));
    EXPECT_TRUE(DestructibleSprite::All().empty());
}

} // namespace
