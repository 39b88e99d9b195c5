// Render assets from files: pictures with sprite sidecars, materials and meshes.
#include "RenderTestFixture.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace {

class AssetFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        std::filesystem::create_directories(dir / "Image");
        // 40 x 20: the left half red, the right half green.
        std::vector<uint8_t> px(40 * 20 * 4);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                uint8_t* p = &px[static_cast<size_t>((y * 40 + x) * 4)];
                p[0] = x < 20 ? 255 : 0;
                p[1] = x < 20 ? 0 : 255;
                p[3] = 255;
            }
        ASSERT_TRUE(Texture::Create(40, 20, px.data())->SavePng((dir / "Image/Pair.png").string()));
    }
};

TEST_F(AssetFixture, PictureLoadsAsAWholeCentredSprite) {
    auto s = Resources::Load<Sprite>("Image/Pair");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rect, (Rect{0, 0, 40, 20}));
    EXPECT_EQ(s->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(s->pixelsPerUnit, 100.0f);
    EXPECT_EQ(s->name, "Pair");
    // The same picture as a texture is shared, not loaded twice.
    EXPECT_EQ(s->texture, Resources::Load<Texture>("Image/Pair"));
}

TEST_F(AssetFixture, SidecarPicksTheRectPivotAndScale) {
    WriteFile("Image/Pair.sprite.json", R"({"rect": [20, 0, 20, 20], "pivot": [0, 0], "pixelsPerUnit": 20, "border": [2, 3, 4, 5]})");
    WriteFile("Prefab/Green.json", R"({"name": "Green", "components": [{"type": "SpriteRenderer", "sprite": "@Image/Pair"}]})");
    auto s = Resources::Load<Sprite>("Image/Pair");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->border, Vector4(2, 3, 4, 5));
    MakeCamera(9.6f);
    ASSERT_TRUE(Prefab::Instantiate(Resources::Load<PrefabAsset>("Prefab/Green")));
    Frame();
    // Pivot at the bottom left: the green square spans one unit up and right of the origin.
    EXPECT_EQ(At(110, 190), kGreen);
    EXPECT_EQ(At(126, 174), kGreen);
    EXPECT_EQ(At(105, 190), kBlue);
    EXPECT_EQ(At(110, 194), kBlue);
}

TEST_F(AssetFixture, BrokenSidecarIsReportedAndTheWholePictureUsed) {
    WriteFile("Image/Pair.sprite.json", R"({"rect": [30, 0, 20, 20], "pivto": [0, 0]})");
    auto s = Resources::Load<Sprite>("Image/Pair");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rect, (Rect{0, 0, 40, 20}));
    EXPECT_TRUE(Log::CapturedContains("Image/Pair.sprite.json: unknown field 'pivto'"));
    EXPECT_TRUE(Log::CapturedContains("reaches outside the 40 x 20 picture"));
}

TEST_F(AssetFixture, MissingOrDamagedPictureIsLoggedWithItsPath) {
    WriteFile("Image/Broken.png", "not a png");
    EXPECT_FALSE(Resources::Load<Texture>("Image/Broken"));
    EXPECT_TRUE(Log::CapturedContains("Image/Broken.png"));
    WriteFile("Prefab/Missing.json", R"({"name": "M", "components": [{"type": "SpriteRenderer", "sprite": "@Image/Nothing"}]})");
    EXPECT_FALSE(Resources::Load<PrefabAsset>("Prefab/Missing"));
    EXPECT_TRUE(Log::CapturedContains("@Image/Nothing"));
}

TEST_F(AssetFixture, MeshFilesLoadAndAreChecked) {
    WriteFile("Mesh/Tri.json", R"({"vertices": [[-1, -1], [1, -1], [0, 1, 0]], "uv": [[0, 1], [1, 1], [0.5, 0]],
        "triangles": [0, 1, 2]})");
    auto m = Resources::Load<Mesh>("Mesh/Tri");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vertexCount(), 3);
    EXPECT_TRUE(m->IsValid());
    WriteFile("Mesh/Bad.json", R"({"vertices": [[0, 0], [1, 0]], "triangles": [0, 1, 2]})");
    EXPECT_FALSE(Resources::Load<Mesh>("Mesh/Bad"));
    EXPECT_TRUE(Log::CapturedContains("Mesh/Bad.json: index 2"));
    WriteFile("Prefab/Tri.json", R"({"name": "Tri", "components": [{"type": "MeshRenderer", "mesh": "@Mesh/Tri",
        "material": {"name": "Red", "color": [1, 0, 0, 1]}}]})");
    MakeCamera(9.6f);
    ASSERT_TRUE(Prefab::Instantiate(Resources::Load<PrefabAsset>("Prefab/Tri")));
    Frame();
    EXPECT_EQ(At(108, 195), kRed);
}

} // namespace
