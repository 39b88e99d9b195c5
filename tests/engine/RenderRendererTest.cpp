// Renderers: sorting, materials per renderer, lines, tiling, batching and particles.
#include "RenderTestFixture.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/resources/TypeRegistry.h"

#include <cmath>

namespace {

struct SortCase {
    const char* name;
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    bool aOnTop;
};
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortingOrder : public RenderFixture, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortingOrder, DecidesWhichSpriteIsOnTop) {
    const SortCase& c = GetParam();
    MakeCamera(9.6f);
    // B is made first, so creation order alone would put A on top.
    SpriteRenderer* b = MakeSprite("B", {0, 0, c.zB}, Solid(20, 20, kGreen));
    SpriteRenderer* a = MakeSprite("A", {0, 0, c.zA}, Solid(20, 20, kRed));
    a->SetSortingLayerName(c.layerA);
    a->sortingOrder = c.orderA;
    b->SetSortingLayerName(c.layerB);
    b->sortingOrder = c.orderB;
    Frame();
    EXPECT_EQ(At(108, 192), c.aOnTop ? kRed : kGreen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SortingOrder,
    ::testing::Values(SortCase{"HigherOrderOnTop", "Default", 5, 0, "Default", 2, 0, true},
                      SortCase{"LowerOrderBelow", "Default", -1, 0, "Default", 0, 0, false},
                      SortCase{"LayerBeatsOrder", "Background", 100, 0, "Default", 0, 0, false},
                      SortCase{"ForegroundOverCharacter", "Foreground", 0, 0, "Character", 50, 0, true},
                      SortCase{"NearerOnTopAtEqualOrder", "Default", 0, -1, "Default", 0, 1, true},
                      SortCase{"FartherBelowAtEqualOrder", "Default", 0, 2, "Default", 0, -2, false},
                      SortCase{"CreationOrderLast", "Default", 0, 0, "Default", 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two figures of a body (order 0) and an arm (order 5) each, the arms overlapping the other
// figure's body, plus a lone sprite between them in depth. In groups, the nearer figure wins
// over every part of the farther one and the lone sprite sorts between them; without groups
// the far arm's higher order would put it over the near body.
struct Figure {
    SpriteRenderer* body;
    SpriteRenderer* arm;
};

class SortingGroups : public RenderFixture {
protected:
    static Figure MakeFigure(const std::string& name, float z, Rgba bodyColour, Rgba armColour) {
        GameObject* root = GameObject::Create(name);
        root->transform()->SetPosition({0, 0, z});
        root->AddComponent<SortingGroup>();
        Figure f{MakeSprite(name + "Body", {0, 0, z}, Solid(20, 20, bodyColour)),
                 MakeSprite(name + "Arm", {0, 0, z - 0.5f}, Solid(20, 20, armColour))};
        f.body->transform()->SetParent(root->transform());
        f.arm->transform()->SetParent(root->transform());
        f.arm->sortingOrder = 5;
        return f;
    }
};

TEST_F(SortingGroups, DrawTheNearerFigureWhole) {
    MakeCamera(9.6f);
    constexpr Rgba kFarBody{0, 128, 0, 255}, kFarArm{0, 255, 0, 255}, kNearBody{128, 0, 0, 255}, kNearArm{255, 0, 0, 255};
    Figure near = MakeFigure("Near", 1, kNearBody, kNearArm);
    Figure far = MakeFigure("Far", 3, kFarBody, kFarArm);
    near.arm->transform()->SetLocalPosition({-0.6f, 0, -0.5f}); // the near arm off to the left
    far.arm->transform()->SetLocalPosition({0.6f, 0, -0.5f});   // the far arm over the near body's right
    // Pixels: both bodies span x 98..117, the near arm 86..105, the far arm 110..129.
    Frame();
    EXPECT_EQ(At(114, 192), kNearBody) << "the far figure's arm stays behind the near body";
    EXPECT_EQ(At(100, 192), kNearArm) << "inside a group the arm is over the body";
    EXPECT_EQ(At(126, 192), kFarArm);

    // A lone sprite (x 104..123) between the two in depth: over the far figure, under the near one.
    SpriteRenderer* lone = MakeSprite("Lone", {0.3f, 0, 2}, Solid(20, 20, kYellow));
    Frame();
    EXPECT_EQ(At(121, 192), kYellow) << "over the far arm";
    EXPECT_EQ(At(114, 192), kNearBody) << "under the near body";

    // Without groups the orders decide across figures again.
    for (Figure* f : {&near, &far}) f->body->transform()->parent()->gameObject()->GetComponent<SortingGroup>()->SetEnabled(false);
    lone->SetEnabled(false);
    Frame();
    EXPECT_EQ(At(114, 192), kFarArm);
}

TEST_F(RenderFixture, UnknownSortingLayerIsLoggedOnceAndDrawsAsDefault) {
    MakeCamera(9.6f);
    SpriteRenderer* a = MakeSprite("A", {0, 0, 0}, Solid(20, 20, kRed));
    SpriteRenderer* b = MakeSprite("B", {0, 0, 0}, Solid(20, 20, kGreen));
    a->SetSortingLayerName("Forground");
    b->SetSortingLayerName("Forground");
    EXPECT_EQ(a->sortingLayerIndex(), b->sortingLayerIndex());
    EXPECT_EQ(a->sortingLayerIndex(), SortingLayer::DefaultIndex);
    int lines = 0;
    for (auto& l : Log::Captured()) lines += l.find("Forground") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Head prefab: a base material plus a face material on top, as the characters have.
const char* kHead = R"({"name": "Head", "components": [
    {"type": "SkinnedMeshRenderer", "size": [2, 2],
     "materials": ["@Material/Base", {"name": "Face_facial", "texture": "@Image/FaceA", "color": [1, 1, 1, 1]}]}]})";

class MaterialFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        std::filesystem::create_directories(dir / "Image");
        // The face covers the middle of the head only; its border is transparent.
        std::vector<uint8_t> face(16 * 16 * 4, 0);
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x) {
                uint8_t* p = &face[static_cast<size_t>((y * 16 + x) * 4)];
                p[1] = 255;
                p[3] = 255;
            }
        ASSERT_TRUE(Texture::Create(16, 16, face.data())->SavePng((dir / "Image/FaceA.png").string()));
        ASSERT_TRUE(Solid(16, 16, kBlue)->SavePng((dir / "Image/Skin.png").string()));
        WriteFile("Material/Base.json", R"({"name": "Base", "texture": "@Image/Skin", "color": "#ffffff"})");
        WriteFile("Prefab/Head.json", kHead);
    }
};

TEST_F(MaterialFixture, TextureSwapOnOneRendererChangesOnlyItsFace) {
    MakeCamera(9.6f);
    auto prefab = Resources::Load<PrefabAsset>("Prefab/Head");
    ASSERT_TRUE(prefab);
    GameObject* left = Prefab::Instantiate(prefab, {-2.5f, 0, 0}, Quat::Identity());
    GameObject* right = Prefab::Instantiate(prefab, {2.5f, 0, 0}, Quat::Identity());
    ASSERT_TRUE(left && right);
    Frame();
    // Each head is 40 pixels wide, the face the middle 20.
    EXPECT_EQ(At(58, 192), kGreen);
    EXPECT_EQ(At(158, 192), kGreen);
    EXPECT_EQ(At(42, 192), kBlue);   // the base shows around the face
    EXPECT_EQ(At(142, 192), kBlue);

    auto* head = left->GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(head->materials().size(), 2u);
    EXPECT_EQ(head->materials()[1]->name, "Face_facial (Instance)");
    head->materials()[1]->mainTexture = Solid(4, 4, kYellow);
    Frame();
    EXPECT_EQ(At(58, 192), kYellow);
    EXPECT_EQ(At(42, 192), kYellow); // the whole new picture is opaque
    EXPECT_EQ(At(158, 192), kGreen); // the other head keeps its face
    EXPECT_EQ(At(142, 192), kBlue);
    // The shared materials are untouched.
    EXPECT_EQ(head->sharedMaterials()[1]->mainTexture, Resources::Load<Texture>("Image/FaceA"));
    EXPECT_EQ(head->sharedMaterials()[0], Resources::Load<Material>("Material/Base"));
    EXPECT_NE(head->materials()[0].get(), head->sharedMaterials()[0].get());
}

TEST_F(MaterialFixture, CopiesOfALiveRendererStartFromItsCurrentFace) {
    MakeCamera(9.6f);
    GameObject* original = Prefab::Instantiate(Resources::Load<PrefabAsset>("Prefab/Head"), {-2.5f, 0, 0}, Quat::Identity());
    auto* head = original->GetComponent<SkinnedMeshRenderer>();
    head->materials()[1]->mainTexture = Solid(4, 4, kYellow);
    GameObject* copy = Prefab::Clone(original);
    copy->transform()->SetPosition({2.5f, 0, 0});
    auto* copyHead = copy->GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(copyHead->materials().size(), 2u);
    EXPECT_NE(copyHead->materials()[1].get(), head->materials()[1].get());
    copyHead->materials()[1]->mainTexture = Solid(4, 4, kRed);
    Frame();
    EXPECT_EQ(At(58, 192), kYellow);
    EXPECT_EQ(At(158, 192), kRed);
    // A skinned mesh renderer is not found as a mesh renderer.
    EXPECT_EQ(copy->GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(MaterialFixture, BrokenMaterialFilesFailTheLoadNamingTheField) {
    WriteFile("Material/Typo.json", R"({"name": "Typo", "textrue": "@Image/Skin"})");
    WriteFile("Prefab/BadHead.json", R"({"name": "Head", "components": [{"type": "MeshRenderer", "materials": ["@Material/Typo"]}]})");
    EXPECT_FALSE(Resources::Load<PrefabAsset>("Prefab/BadHead"));
    EXPECT_TRUE(Log::CapturedContains("Material/Typo.json"));
    EXPECT_TRUE(Log::CapturedContains("textrue"));
    WriteFile("Prefab/BadInline.json",
              R"({"name": "Head", "components": [{"type": "MeshRenderer", "material": {"name": "X", "texture": "@Image/Nope"}}]})");
    EXPECT_FALSE(Resources::Load<PrefabAsset>("Prefab/BadInline"));
    EXPECT_TRUE(Log::CapturedContains("@Image/Nope"));
}

TEST_F(RenderFixture, LineOfTwoThousandPointsIsDrawnAlongItsPath) {
    Camera* cam = MakeCamera(9.6f);
    GameObject* go = GameObject::Create("Arm");
    auto* line = go->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.25f; // 5 pixels
    line->startColor = Color(1, 0, 0, 1);
    line->endColor = Color(0, 1, 0, 1);
    line->numCornerVertices = 2;
    line->numCapVertices = 2;
    std::vector<Vector3> pts(2000);
    for (size_t i = 0; i < pts.size(); ++i) {
        float t = static_cast<float>(i) / 1999.0f;
        pts[i] = Vector3(-5 + 10 * t, 4 * std::sin(t * 12.0f), 0);
    }
    line->SetPositions(pts);
    ASSERT_EQ(line->positionCount(), 2000);
    Frame();
    EXPECT_EQ(RenderSystem::Instance().frame().GeometryCommandCount(), 1u); // one call for the whole line
    int set = 0;
    for (size_t i = 0; i < pts.size(); i += 50) {
        Rgba c = AtScreen(cam->WorldToScreenPoint(pts[i]));
        if (c.r + c.g > 200 && c.b < 60) ++set;
    }
    EXPECT_EQ(set, 40);
    // Start red, end green.
    Rgba first = AtScreen(cam->WorldToScreenPoint(pts[5]));
    Rgba last = AtScreen(cam->WorldToScreenPoint(pts[1994]));
    EXPECT_GT(first.r, 240);
    EXPECT_GT(last.g, 240);
    // Off the line stays background.
    EXPECT_EQ(AtScreen(cam->WorldToScreenPoint({0, 8, 0})), kBlue);
}

TEST_F(RenderFixture, LineInLocalSpaceFollowsItsObject) {
    Camera* cam = MakeCamera(9.6f);
    GameObject* go = GameObject::Create("Arm");
    go->transform()->SetPosition({0, 3, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->startWidth = line->endWidth = 0.3f;
    line->SetPositions(std::vector<Vector3>{{-2, 0, 0}, {2, 0, 0}});
    Frame();
    EXPECT_EQ(AtScreen(cam->WorldToScreenPoint({0, 3, 0})), kWhite);
    EXPECT_EQ(AtScreen(cam->WorldToScreenPoint({0, 0, 0})), kBlue);
    line->SetPosition(5, {0, 0, 0}); // outside: logged, ignored
    EXPECT_TRUE(Log::CapturedContains("index 5"));
}

TEST_F(RenderFixture, SpritesSharingATextureAreOneDrawCall) {
    MakeCamera(9.6f);
    auto a = Solid(8, 8, kRed), b = Solid(8, 8, kGreen);
    for (int i = 0; i < 10; ++i) MakeSprite("Same", {static_cast<float>(i) - 5, 0, 0}, a);
    Frame();
    EXPECT_EQ(RenderSystem::Instance().frame().GeometryCommandCount(), 1u);
    EXPECT_EQ(RenderSystem::Instance().frame().TriangleCount(), 20u);
    for (int i = 0; i < 4; ++i) MakeSprite("Other", {0, static_cast<float>(i) + 2, 0}, i % 2 ? a : b)->sortingOrder = 1;
    Frame();
    // The ten red ones, then green, red, green, red above them, none touching another: the
    // red ones go in one call, the green ones in another.
    EXPECT_EQ(RenderSystem::Instance().frame().GeometryCommandCount(), 2u);
    const Rgba greenAt = At(108, 192 - 40), redAt = At(108, 192 - 60); // y = 2 and 3
    EXPECT_EQ(greenAt, kGreen);
    EXPECT_EQ(redAt, kRed);
    // A green one over a red one, and a red one over that: the last must stay on top, so it
    // cannot join a red call drawn before the green.
    MakeSprite("Under", {-4, -6, 0}, a)->sortingOrder = 2;
    MakeSprite("Middle", {-4, -6, 0}, b)->sortingOrder = 3;
    MakeSprite("Top", {-4.1f, -6, 0}, a)->sortingOrder = 4;
    Frame();
    EXPECT_GT(RenderSystem::Instance().frame().GeometryCommandCount(), 2u);
    EXPECT_EQ(At(108 - 80, 192 + 120), kRed) << "the red one on top is drawn last";
}

TEST_F(RenderFixture, TiledSpriteIsSplitIntoQuadsWithinTheTexture) {
    MakeCamera(9.6f);
    SpriteRenderer* sr = MakeSprite("Tiles", {0, 0, 0}, Solid(20, 20, kRed));
    sr->drawMode = SpriteDrawMode::Tiled;
    sr->size = {2.5f, 1.0f};
    Frame();
    const DrawList& f = RenderSystem::Instance().frame();
    EXPECT_EQ(f.TriangleCount(), 6u); // two whole tiles and a half one
    for (const RenderVertex& v : f.vertices()) {
        EXPECT_GE(v.u, 0.0f);
        EXPECT_LE(v.u, 1.0f);
        EXPECT_GE(v.v, 0.0f);
        EXPECT_LE(v.v, 1.0f);
    }
    // 2.5 units = 50 pixels wide, centred.
    EXPECT_EQ(At(85, 192), kRed);
    EXPECT_EQ(At(131, 192), kRed);
    EXPECT_EQ(At(135, 192), kBlue);
}

TEST_F(RenderFixture, MeshRendererDrawsEachMaterialOverTheSameMesh) {
    MakeCamera(9.6f);
    GameObject* go = GameObject::Create("Blob");
    auto* mr = go->AddComponent<MeshRenderer>();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
    mesh->triangles = {0, 1, 2};
    mr->mesh = mesh;
    auto under = std::make_shared<Material>();
    under->color = Color(1, 0, 0, 1);
    auto over = std::make_shared<Material>();
    over->color = Color(0, 1, 0, 0.5f);
    mr->SetSharedMaterials({under, over});
    Frame();
    Rgba c = At(108, 192);
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.g, 128, 2);
    // A mesh rewritten in place is drawn as it is now.
    mesh->vertices[2] = {0, -3, 0};
    mesh->vertices[0] = {-1, -2, 0};
    mesh->vertices[1] = {1, -2, 0};
    Frame();
    EXPECT_EQ(At(108, 192), kBlue);
    // A broken mesh is reported once and skipped.
    mesh->triangles = {0, 1, 7};
    Frame();
    Frame();
    int lines = 0;
    for (auto& l : Log::Captured()) lines += l.find("cannot be drawn") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

class ParticleFixture : public RenderFixture {
protected:
    ParticleSystem* Make(const std::string& json) {
        WriteFile("Prefab/Fx.json", R"({"name": "Fx", "components": [{"type": "ParticleSystem", )" + json + "}]}");
        auto asset = Resources::Load<PrefabAsset>("Prefab/Fx");
        EXPECT_TRUE(asset);
        if (!asset) return nullptr;
        GameObject* go = Prefab::Instantiate(asset);
        return go ? go->GetComponent<ParticleSystem>() : nullptr;
    }
};

TEST_F(ParticleFixture, BurstsEmitThenStopLetsParticlesDie) {
    MakeCamera(9.6f);
    ParticleSystem* ps = Make(R"("duration": 1, "looping": true, "startLifetime": 0.5, "startSpeed": [1, 2], "startSize": 0.3,
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 30}]},
        "shape": {"shapeType": "Circle", "radius": 0.5},
        "colorOverLifetime": {"enabled": true, "keys": [{"time": 0, "color": "#ff0000ff"}, {"time": 1, "color": "#ff000000"}]},
        "sizeOverLifetime": {"enabled": true, "endFactor": 0.2})");
    ASSERT_TRUE(ps);
    EXPECT_TRUE(ps->isPlaying());
    Frame();
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_EQ(RenderSystem::Instance().frame().TriangleCount(), 60u);
    for (int i = 0; i < 40; ++i) Frame(); // past the lifetime; the next loop's burst is 60 frames in
    EXPECT_EQ(ps->particleCount(), 0);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(ps->particleCount(), 30); // the second loop's burst
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    Frame();
    EXPECT_GT(ps->particleCount(), 0); // live ones stay until they die
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleFixture, EmissionOffKeepsPlayingWithoutNewParticles) {
    ParticleSystem* ps = Make(R"("startLifetime": 10, "emission": {"rateOverTime": 60})");
    ASSERT_TRUE(ps);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    ps->emission.enabled = false;
    int n = ps->particleCount();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_TRUE(ps->isPlaying());
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, NonLoopingSystemFinishesAndSeededRunsRepeat) {
    auto run = [&] {
        Scene::Current().Clear();
        Random::InitState(99);
        ParticleSystem* ps = Make(R"("duration": 0.5, "looping": false, "startLifetime": [0.2, 0.4], "startSpeed": 3,
            "gravityModifier": 1, "simulationSpace": "World", "emission": {"rateOverTime": 100})");
        std::vector<Vector3> at;
        for (int i = 0; i < 20; ++i) Frame();
        for (auto& p : ps->particles()) at.push_back(p.position);
        for (int i = 0; i < 40; ++i) Frame();
        EXPECT_FALSE(ps->isPlaying());
        EXPECT_EQ(ps->particleCount(), 0);
        return at;
    };
    auto a = run();
    auto b = run();
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(ParticleFixture, DeactivatingClearsAndReactivatingPlaysAgain) {
    ParticleSystem* ps = Make(R"("startLifetime": 5, "emission": {"rateOverTime": 60})");
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(ps->particleCount(), 0);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleFixture, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = Make(R"("playOnAwake": false)");
    GameObject* child = GameObject::Create("Child", parent->transform());
    auto* inner = child->AddComponent<ParticleSystem>();
    inner->Stop();
    parent->Play();
    EXPECT_TRUE(inner->isPlaying());
    parent->Stop(false);
    EXPECT_TRUE(inner->isPlaying());
    parent->Stop();
    EXPECT_FALSE(inner->isPlaying());
}

} // namespace
