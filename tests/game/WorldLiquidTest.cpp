// Liquid, fire and water: the metaball field on its grid and the surface mesh over it, close
// balls merging, the redraw rule, the buffers' worst case, fire that liquid puts out, still
// water that drowns, and liquid particles drowning the characters they reach.
#include "WorldFixture.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "world/Effect.h"
#include "world/Enemy.h"
#include "world/Fire.h"
#include "world/MetaballDefs.h"
#include "world/MetaballRenderer.h"
#include "world/Person.h"
#include "world/Water.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <cmath>
#include <map>
#include <numeric>

namespace world_test {
namespace {

// The helpers build a small surface or a single drop, then measure the finished mesh by area,
// pieces and covered points, so the tests don't depend on the order in which triangles are
// written.
class WorldLiquid : public WorldFixture {
protected:
    // A liquid renderer over `bounds` with plain objects for balls at `at` (no physics), built
    // at its first frame. `align` puts the drawn cells over the samples they stand for.
    MetaballRenderer* Liquid(const std::vector<Vector2>& at, Rect bounds, Vector2 resolution, float radius) {
        // The balls beside the surface, not under it: the surface moves by `align` once.
        GameObject* items = GameObject::Create("Items", stage->transform());
        GameObject* root = GameObject::Create("Surface", stage->transform());
        // The surface sleeps while its components and fields are set, so the renderer first wakes
        // with items, bounds, resolution and radius in place.
        root->SetActive(false);
        for (size_t i = 0; i < at.size(); ++i)
            GameObject::Create("Ball_" + std::to_string(i), items->transform())->transform()->SetPosition(Vector3(at[i], 0));
        root->AddComponent<MeshFilter>();
        root->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>());
        MetaballRenderer* m = root->AddComponent<MetaballRenderer>();
        m->items = Ref<GameObject>(items);
        m->bounds = bounds;
        m->gridResolution = resolution;
        m->radius = radius;
        // Half a cell: bounds 4 wide at 40 cells give cells of 0.1 and a shift of 0.05 right and
        // 0.05 down.
        const float half = bounds.width / std::floor(resolution.x) * 0.5f;
        m->align = Vector3(half, -half, 0);
        root->SetActive(true);
        return m;
    }
    // Vertices are stored relative to the surface, which align has moved. Adding the position is
    // enough while the surface is neither turned nor scaled.
    static std::vector<Vector3> WorldVertices(MetaballRenderer* m) {
        std::vector<Vector3> out;
        const Vector3 offset = m->transform()->position();
        for (const Vector3& v : m->mesh()->vertices) out.push_back(v + offset);
        return out;
    }
    // Reads three vertices in a row as one triangle. The absolute value makes winding irrelevant:
    // (0,0), (1,0), (0,1) give 0.5 in either order. Overlapping triangles count twice.
    static float Area(const std::vector<Vector3>& v) {
        float a = 0;
        for (size_t i = 0; i + 2 < v.size(); i += 3) a += std::fabs(glm::cross(v[i + 1] - v[i], v[i + 2] - v[i]).z) * 0.5f;
        return a;
    }
    // Pieces of the surface: triangles joined where they share a corner.
    static int Pieces(const std::vector<Vector3>& v) {
        const int n = static_cast<int>(v.size() / 3);
        // Union-find over triangles: at first each triangle is its own root, and a shared corner
        // joins two sets.
        std::vector<int> parent(static_cast<size_t>(n));
        std::iota(parent.begin(), parent.end(), 0);
        auto find = [&](int x) {
            while (parent[static_cast<size_t>(x)] != x) x = parent[static_cast<size_t>(x)] = parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
            return x;
        };
        std::map<std::pair<long, long>, int> owner;
        for (int t = 0; t < n; ++t)
            for (int k = 0; k < 3; ++k) {
                const Vector3& p = v[static_cast<size_t>(t * 3 + k)];
                // Corners are matched after rounding to 1e-4, so tiny rounding differences don't
                // split a surface: 0.12341 and 0.12344 both become 1234.
                auto key = std::make_pair(std::lround(p.x * 1e4), std::lround(p.y * 1e4));
                auto [it, fresh] = owner.emplace(key, t);
                // One common corner is enough to join, so patches that meet at a single point
                // count as one piece.
                if (!fresh) parent[static_cast<size_t>(find(t))] = find(it->second);
            }
        int roots = 0;
        for (int t = 0; t < n; ++t) roots += find(t) == t;
        return roots;
    }
    static bool Covers(const std::vector<Vector3>& v, Vector2 p) {
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            auto side = [&](const Vector3& a, const Vector3& b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
            const float s0 = side(v[i], v[i + 1]), s1 = side(v[i + 1], v[i + 2]), s2 = side(v[i + 2], v[i]);
            // A point inside lies on the same side of the three edges. Either sign is accepted, as
            // winding may differ, and zero counts, so a point on an edge is covered.
            if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
        }
        return false;
    }
    // A liquid particle as the shipped drops are: a small body with a solid circle and a
    // wider trigger ring, both tagged "Metaball_liquid".
    static Rigidbody2D* Drop(Vector3 at, Vector2 velocity = {0, 0}) {
        GameObject* go = GameObject::Create("Drop");
        go->tag = "Metaball_liquid";
        go->transform()->SetPosition(at);
        Rigidbody2D* rb = go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        CircleCollider2D* ring = go->AddComponent<CircleCollider2D>();
        // The ring reaches 0.06 past the solid circle, so an overlap can be reported before the
        // solid parts touch.
        ring->SetRadius(0.16f);
        ring->SetIsTrigger(true);
        rb->SetVelocity(velocity);
        return rb;
    }
};

TEST_F(WorldLiquid, ASingleBallsFieldReachesOneExactlyWithinItsRadiusAndTheMeshOutlinesTheDisc) {
    const Vector2 c(0.031f, -0.017f);
    const float r = 0.5f;
    MetaballRenderer* m = Liquid({c}, Rect{-2, -2, 4, 4}, {40, 40}, r);
    Frames(1);
    ASSERT_EQ(m->buildCount(), 1);
    ASSERT_FLOAT_EQ(m->gridSize(), 0.1f);
    int inside = 0;
    for (const auto& g : m->grid()) {
        const float d = glm::length(Vector2(g.x, g.y) - c);
        // Samples within 0.001 of the rim are judged by neither branch, as rounding alone can put
        // them on either side of 1.
        if (d < r - 1e-3f) {
            EXPECT_GE(g.sample, 1.0f) << "at " << g.x << "," << g.y;
            ++inside;
        } else if (d > r + 1e-3f) {
            EXPECT_LT(g.sample, 1.0f) << "at " << g.x << "," << g.y;
        }
    }
    // A disc of radius 0.5 over samples 0.1 apart holds about 0.785 / 0.01 = 78 of them. Without
    // this count the loop would also pass on an empty grid.
    EXPECT_GT(inside, 70);
    const std::vector<Vector3> v = WorldVertices(m);
    ASSERT_FALSE(v.empty());
    EXPECT_NEAR(Area(v), Mathf::PI * r * r, 0.03f * Mathf::PI * r * r);
    float far = 0;
    for (const Vector3& p : v) far = std::max(far, glm::length(Vector2(p.x, p.y) - c));
    EXPECT_LT(far, r + 0.02f) << "nothing drawn outside the disc";
    EXPECT_GT(far, r - 0.02f) << "the outline reaches its rim";
    EXPECT_EQ(Pieces(v), 1);
    EXPECT_TRUE(m->mesh()->IsValid());
}

TEST_F(WorldLiquid, TwoCloseBallsMergeIntoOneOutlineWhereTheirFieldsSumPastOne) {
    // 0.68 apart with radius 0.3: alone, neither reaches the middle (0.78 there); together
    // they do (1.56). (A ball's field only reaches a cell beyond its radius.)
    const float r = 0.3f;
    // The figures above follow from the radius over the distance, squared: (0.3 / 0.34) squared is
    // 0.78.
    struct Case {
        std::vector<Vector2> balls;
        int pieces;
        bool middleCovered;
    };
    // The close pair's discs alone would leave a gap of 0.08 (0.68 less two radii of 0.3), so a
    // covered middle comes from the summed fields. The far pair is 2.4 apart and has to stay in
    // two pieces.
    const Case cases[] = {
        {{{-0.34f, 0.013f}, {0.34f, 0.013f}}, 1, true},
        {{{-0.34f, 0.013f}}, 1, false},
        {{{-1.2f, 0.013f}, {1.2f, 0.013f}}, 2, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.balls.size() == 1 ? "one ball" : k.pieces == 1 ? "close pair" : "far pair");
        // Each case starts from an empty scene, so one surface exists at a time. The managers come
        // next, as Liquid hangs its objects under the stage.
        Scene::Current().Clear();
        MakeManagers();
        MetaballRenderer* m = Liquid(k.balls, Rect{-2, -2, 4, 4}, {80, 80}, r);
        Frames(1);
        const std::vector<Vector3> v = WorldVertices(m);
        EXPECT_EQ(Pieces(v), k.pieces);
        EXPECT_EQ(Covers(v, {0, 0.013f}), k.middleCovered);
    }
}

// A pool on a stage's own grid: neighbouring cells must meet on the very same coordinates.
// Two corners that only nearly coincide leave a hairline between the cells (or draw a row of
// pixels twice) wherever a cell edge falls on pixel centres, as it does on a stage's grid.
TEST_F(WorldLiquid, NeighbouringCellsMeetOnTheSameCoordinatesSoThePoolHasNoHairlines) {
    std::vector<Vector2> pool;
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 30; ++i) pool.push_back({-3.0f + 0.2f * static_cast<float>(i) + 0.1f, -4.7f + 0.2f * static_cast<float>(j)});
    MetaballRenderer* m = Liquid(pool, Rect{-5.4f, -5.0f, 10.8f, 10.8f}, {80, 80}, 0.22f);
    Frames(1);
    // The stored vertices are compared as they are: adding the surface's position would round them
    // again and could hide a tiny difference.
    const std::vector<Vector3>& v = m->mesh()->vertices;
    ASSERT_FALSE(v.empty());
    // Distinct vertices, and any two of them closer than a thousandth of a cell.
    std::vector<std::pair<float, float>> points;
    for (const Vector3& p : v) points.emplace_back(p.x, p.y);
    std::sort(points.begin(), points.end());
    // Sorting has put equal points side by side, so this removes corners that agree exactly.
    // Whatever is still close to another point then differs from it slightly.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // A cell is 10.8 / 80 = 0.135 wide, so corners less than 0.000135 apart in both directions
    // count as nearly shared.
    const float near = 10.8f / 80.0f * 1e-3f;
    int nearlyShared = 0;
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t k = i + 1; k < points.size() && points[k].first - points[i].first < near; ++k)
            if (std::fabs(points[k].second - points[i].second) < near) ++nearlyShared;
    EXPECT_EQ(nearlyShared, 0) << "of " << points.size() << " corners";
    // 6 x 2 of drop centres, and a drop's radius round them.
    EXPECT_NEAR(Area(WorldVertices(m)), 6.44f * 2.44f, 0.6f) << "the pool's size";
}

TEST_F(WorldLiquid, CreepingLiquidIsNotRedrawnUntilSomeBallMovesFaster) {
    MetaballRenderer* m = Liquid({{-0.5f, 0}, {0.5f, 0}, {0, 0.6f}}, Rect{-2, -2, 4, 4}, {40, 40}, 0.3f);
    Frames(1);
    ASSERT_EQ(m->buildCount(), 1);
    const std::vector<Vector3> first = m->mesh()->vertices;
    std::vector<Transform*> balls = m->items->transform()->children();
    // The limit applies to the step of a single frame. Measured from the last build instead, the
    // second step would already pass it: 2 x 0.095 = 0.19.
    for (int f = 0; f < 20; ++f) {
        for (Transform* b : balls) b->SetPosition(b->position() + Vector3(0.095f, 0, 0)); // just under the limit
        Frames(1);
    }
    EXPECT_EQ(m->buildCount(), 1) << "moved 1.9 units in all, never more than 0.1 a frame";
    EXPECT_EQ(m->mesh()->vertices, first);
    balls[1]->SetPosition(balls[1]->position() + Vector3(0, 0.11f, 0));
    Frames(1);
    EXPECT_EQ(m->buildCount(), 2);
    EXPECT_NE(m->mesh()->vertices, first);
    Frames(5);
    EXPECT_EQ(m->buildCount(), 2) << "at rest again";
}

TEST_F(WorldLiquid, TheBuffersHoldTheWorstBuildAndNothingIsWrittenPastThem) {
    EXPECT_EQ(MetaballDefs::MaxVerticesPerCell, 9);
    int most = 0;
    // A cell's four corners are each in or out, which makes 16 cases. The largest has three
    // triangles, hence 9 vertices.
    for (int i = 0; i < 16; ++i) most = std::max(most, MetaballDefs::Case(i).triangleCount * 3);
    EXPECT_EQ(most, MetaballDefs::MaxVerticesPerCell) << "the sizing follows the tables";

    // Small balls standing exactly on chosen grid points: a point is inside (field >= 1)
    // exactly when a ball stands on it, so the pattern picks every cell's case.
    const int R = 12;
    const float gs = 0.25f;
    struct Case {
        const char* name;
        bool (*inside)(int ix, int iy);
    };
    // In the middle pattern a cell's corners have the remainders a, a+1, a+2 and a again (ix + 1
    // adds 1, iy + 1 adds 2). For a = 1 or 2 a single corner is out; for a = 0 two opposite
    // corners are. The checkerboard puts two opposite corners of a cell inside.
    const Case cases[] = {
        {"flooded", [](int, int) { return true; }},
        {"one corner out of most cells", [](int ix, int iy) { return (ix + 2 * iy) % 3 != 0; }},
        {"checkerboard saddles", [](int ix, int iy) { return (ix + iy) % 2 == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::Current().Clear();
        MakeManagers();
        std::vector<Vector2> at;
        for (int iy = 0; iy < R; ++iy)
            for (int ix = 0; ix < R; ++ix)
                if (c.inside(ix, iy)) at.emplace_back(ix * gs, iy * gs);
        // The radius is 0.4 x 0.25 = 0.1, short of the next grid point, so a ball's own disc holds
        // the one point it stands on.
        MetaballRenderer* m = Liquid(at, Rect{0, 0, R * gs, R * gs}, {R, R}, 0.4f * gs);
        Frames(1);
        const int points = R * R;
        EXPECT_EQ(m->bufferCapacity(), MetaballDefs::MaxVerticesPerCell * points);
        EXPECT_LE(m->writtenVertices(), m->bufferCapacity());
        EXPECT_TRUE(m->mesh()->IsValid());
        EXPECT_EQ(m->mesh()->vertexCount(), m->writtenVertices());
        // True for the flooded and checkerboard patterns; the middle one leaves (0, 0) out, as 0 %
        // 3 is 0. The bar is 4 x 144 = 576 vertices.
        if (c.inside(0, 0) && c.inside(1, 1) && c.inside(2, 2)) {
            EXPECT_GT(m->writtenVertices(), 4 * points) << "more than four a point: past the end of buffers of 4 per point";
        }
    }
    // Random clouds of every density.
    Random::InitState(7);
    for (int trial = 0; trial < 30; ++trial) {
        Scene::Current().Clear();
        MakeManagers();
        std::vector<Vector2> at;
        const int n = 1 + trial * 8;
        for (int i = 0; i < n; ++i) at.emplace_back(Random::Range(-0.2f, 3.2f), Random::Range(-0.2f, 3.2f));
        // Cells are 0.25 wide, so the radius runs from a fifth of a cell to 2.4 cells.
        MetaballRenderer* m = Liquid(at, Rect{0, 0, 3, 3}, {12, 12}, Random::Range(0.05f, 0.6f));
        Frames(1);
        ASSERT_LE(m->writtenVertices(), m->bufferCapacity()) << "trial " << trial;
        ASSERT_TRUE(m->mesh()->IsValid()) << "trial " << trial;
    }
}

TEST_F(WorldLiquid, ABallOnAGridPointOrFarOffTheGridBreaksNothing) {
    // The first two balls sit exactly on samples, at distance zero, where an inverse square would
    // be infinite. The third would have a cell index near 1e10, beyond a 32-bit int, and the
    // fourth lies 490 cells left of the grid.
    MetaballRenderer* m = Liquid({{0, 0}, {0.1f, 0}, {1e9f, -1e9f}, {-50, 3}}, Rect{-1, -1, 2, 2}, {20, 20}, 0.2f);
    Frames(1);
    for (const Vector3& v : m->mesh()->vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_GT(m->writtenVertices(), 0);
    EXPECT_TRUE(m->mesh()->IsValid());
}

TEST_F(WorldLiquid, AFireOfThreeHitPointsGoesOutATenthAfterTheThirdDropAndMoreLiquidChangesNothing) {
    GameObject* fireGo = Block("Fire", "Fire", {0, 0, 0}, {2, 0.6f});
    fireGo->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    // Fire is added and set up while its object sleeps, so it starts with maxHp and both effects
    // in place.
    fireGo->SetActive(false);
    GameObject* flames = GameObject::Create("Flames", fireGo->transform());
    ParticleSystem* ps = flames->AddComponent<ParticleSystem>();
    GameObject* smoke = GameObject::Create("Smoke", fireGo->transform());
    Fire* fire = fireGo->AddComponent<Fire>();
    fire->fireOnEffect = Ref<GameObject>(flames);
    fire->fireOffEffect = Ref<GameObject>(smoke);
    fire->maxHp = 3;
    fire->decreaseHpValue = 1;
    fireGo->SetActive(true);
    Frames(1);
    ASSERT_FALSE(smoke->activeSelf());
    ASSERT_FLOAT_EQ(fire->hp, 3);
    for (int i = 1; i <= 3; ++i) {
        Drop({static_cast<float>(i) * 0.5f - 1, 1.0f, 0}, {0, -4});
        FramesUntil([&] { return fire->hp <= 3.0f - static_cast<float>(i); }, 60);
        // A drop has two colliders, solid and ring, that can both enter the fire. An exact
        // comparison catches a drop counted twice.
        ASSERT_FLOAT_EQ(fire->hp, 3.0f - static_cast<float>(i)) << "each drop counts once";
        // Ten more frames give a second count from the same drop time to show. They are left out
        // after the third drop, because they last longer than the tenth of a second measured next.
        if (i < 3) Frames(10);
    }
    const double out = Time::time();
    EXPECT_FALSE(fire->isFireOff) << "still burning for a tenth";
    FramesUntil([&] { return fire->isFireOff; }, 60);
    // The loop looks once a frame, so the measured time can be off by up to 1/60 s.
    EXPECT_NEAR(Time::time() - out, 0.1, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(ps->emission.enabled);
    EXPECT_TRUE(smoke->activeSelf());
    // The drops start 0.5 apart in height. Hitting the dead fire must neither take hp below 0 nor
    // start the flames again.
    for (int i = 0; i < 4; ++i) Drop({0, 1.0f + 0.5f * static_cast<float>(i), 0}, {0, -4});
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(fire->hp, 0);
    EXPECT_TRUE(fire->isFireOff);
    EXPECT_FALSE(ps->emission.enabled);
}

TEST_F(WorldLiquid, StillWaterDrownsTheCharactersThatEnterItAndLetsLiquidThrough) {
    // The water spans x -4 to 4 and y -2.5 to -1.5, so the characters at x -3 and 3 fall into it.
    GameObject* pool = Block("Water", "Untagged", {0, -2, 0}, {8, 1});
    pool->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    pool->AddComponent<Water>();
    SpawnPlayer({-3, 0, 0}, false);
    GameObject* enemyGo = Spawn("Prefab/Enemy/Enemy_01", {3, 0, 0}, Quat::Identity(), stage->transform());
    ASSERT_TRUE(enemyGo);
    Enemy* enemy = enemyGo->GetComponent<Enemy>();
    Player* player = game->GetPlayer();
    Rigidbody2D* drop = Drop({0, 0, 0});
    Seconds(1.5f);
    EXPECT_TRUE(enemy->isDie);
    EXPECT_TRUE(player->isDie);
    EXPECT_TRUE(stage->IsResult()) << "the player's drowning fails the stage";
    EXPECT_FALSE(stage->isClear);
    // The pool's bottom is at -2.5, so a drop below -3 has passed right through.
    EXPECT_LT(drop->transform()->position().y, -3.0f) << "liquid falls through still water";
}

TEST_F(WorldLiquid, LiquidDropsDrownTheCharactersTheyReach) {
    GameObject* floor = Block("Floor", "Untagged", {0, -1.2f, 0}, {10, 0.4f});
    (void)floor;
    GameObject* enemyGo = Spawn("Prefab/Enemy/Enemy_01", {2, -0.325f, 0}, Quat::Identity(), stage->transform());
    GameObject* personGo = Spawn("Prefab/Person/Person_01", {-2, -0.325f, 0}, Quat::Identity(), stage->transform());
    ASSERT_TRUE(enemyGo && personGo);
    Enemy* enemy = enemyGo->GetComponent<Enemy>();
    Person* person = personGo->GetComponent<Person>();
    stage->personList.emplace_back(person);
    // A wait with no liquid about: both have to be alive first, so that a later death can be put
    // down to the drops.
    Seconds(1.2f);
    ASSERT_FALSE(enemy->isDie);
    ASSERT_FALSE(person->isDie);
    // The shipped prefab rather than Drop, so its own tag and colliders are what is tried.
    auto shipped = Resources::Load<PrefabAsset>("Prefab/Liquid/Water_Drop");
    ASSERT_TRUE(shipped);
    for (float x : {-2.0f, 2.0f}) Prefab::Instantiate(shipped, Vector3(x, 2.5f, 0), Quat::Identity(), stage->transform());
    Seconds(1.0f);
    EXPECT_TRUE(enemy->isDie);
    EXPECT_TRUE(person->isDie);
    bool splash = false;
    for (auto& e : effects->m_PlayEffectList) splash = splash || (e && e->gameObject()->name.find("DieWater") != std::string::npos);
    EXPECT_TRUE(splash) << "the person drowned (the splash), not a knock";
}

// A pool's surface reaches past its outer drops (about 0.2 at rest), so whatever holds a
// shipped stage's liquid (the tank's brick, the steel under it, a hatch or door) must be drawn
// in front of the liquid: otherwise the still water is drawn over its own walls.
TEST_F(WorldLiquid, WhatHoldsAShippedStagesLiquidIsDrawnInFrontOfIt) {
    namespace fs = std::filesystem;
    const fs::path root = Resources::DefaultRoot();
    std::vector<std::string> stages;
    for (const auto& e : fs::recursive_directory_iterator(root / "Prefab" / "Stage")) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("Prefab/Liquid/Liquid") == std::string::npos) continue;
        // Turns a file such as Prefab/Stage/X.json under the root into Prefab/Stage/X with forward
        // slashes, the form Spawn takes.
        fs::path rel = fs::relative(e.path(), root);
        rel.replace_extension();
        stages.push_back(rel.generic_string());
    }
    std::sort(stages.begin(), stages.end());
    ASSERT_GE(stages.size(), 9u) << "the liquid stages were not found under " << root;
    std::vector<std::string> behind;
    for (const std::string& path : stages) {
        GameObject* go = Spawn(path, Vector3(0));
        ASSERT_TRUE(go) << path;
        MetaballRenderer* surface = go->GetComponentInChildren<MetaballRenderer>();
        ASSERT_TRUE(surface && surface->items) << path;
        const Renderer* liquid = surface->GetComponent<MeshRenderer>();
        ASSERT_TRUE(liquid) << path;
        std::set<GameObject*> holders;
        for (Transform* drop : surface->items->transform()->children())
            for (Collider2D* c : Physics2D::OverlapCircleAll(drop->position(), 0.14f)) {
                // Null for a collider with no body, which the filter below accepts as a fixed
                // holder.
                Rigidbody2D* body = c->attachedRigidbody();
                // The stage's side walls stand beyond the frame's edges.
                if (c->isTrigger() || (body && body->bodyType() == RigidbodyType2D::Dynamic) || c->gameObject()->CompareTag("StageWall"))
                    continue;
                holders.insert(c->gameObject());
            }
        // With no holders the loop below would have nothing to check and would pass.
        EXPECT_FALSE(holders.empty()) << path << ": nothing holds the liquid";
        // Pairs compare the layer first and the order second: (1, 0) is in front of (0, 5). Equal
        // pairs are reported too, as they don't put the holder in front.
        for (GameObject* holder : holders)
            for (SpriteRenderer* sprite : holder->GetComponentsInChildren<SpriteRenderer>())
                if (std::make_pair(sprite->sortingLayerIndex(), sprite->sortingOrder) <=
                    std::make_pair(liquid->sortingLayerIndex(), liquid->sortingOrder))
                    behind.push_back(path + ": " + holder->name + " (" + sprite->sortingLayerName() + " " +
                                     std::to_string(sprite->sortingOrder) + ")");
        // The frame lets the destruction take effect before another stage is spawned at the same
        // origin; otherwise the old walls could be found as holders.
        Object::Destroy(go);
        Frames(1);
    }
    // Offenders from all the stages are gathered before this one check, so a single run names them
    // together.
    EXPECT_TRUE(behind.empty()) << "drawn behind the liquid they hold:\n  " << [&] {
        std::string out;
        for (const std::string& b : behind) out += b + "\n  ";
        return out;
    }();
}

} // namespace
} // namespace world_test
