// Render assets from files: pictures with sprite sidecars, materials and meshes.
#include "RenderTestFixture.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <SDL.h>

namespace {

// Writes pictures, sprite sidecars, meshes and prefabs into the test's folder and checks what
// Resources makes of them. Some tests compare the loaded asset's values; others set up a camera,
// put the asset into the scene, draw a frame and read single pixels back, in that order. Rejected
// files are recognised by their log lines. The tests share the two-coloured picture
// Image/Pair.png, which is made anew before each of them.
class AssetFixture : public RenderFixture {
protected:
    void SetUp() override {
        // Goes first, since the base fixture's folder in dir is used on the next line.
        RenderFixture::SetUp();
        std::filesystem::create_directories(dir / "Image");
        // 40 x 20: the left half red, the right half green.
        std::vector<uint8_t> px(40 * 20 * 4);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                // Rows follow one another with four bytes a pixel: x 20 in row 1 starts at (40 +
                // 20) * 4 = 240. Blue is never written and stays 0 from the vector.
                uint8_t* p = &px[static_cast<size_t>((y * 40 + x) * 4)];
                p[0] = x < 20 ? 255 : 0;
                p[1] = x < 20 ? 0 : 255;
                p[3] = 255;
            }
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // without the picture.
        ASSERT_TRUE(Texture::Create(40, 20, px.data())->SavePng((dir / "Image/Pair.png").string()));
    }
};

TEST_F(AssetFixture, PictureLoadsAsAWholeCentredSprite) {
    auto s = Resources::Load<Sprite>("Image/Pair");
    ASSERT_TRUE(s);
    // With no sidecar beside the picture, the sprite takes these defaults: the whole picture, its
    // middle as pivot and 100 pixels to a unit.
    EXPECT_EQ(s->rect, (Rect{0, 0, 40, 20}));
    EXPECT_EQ(s->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(s->pixelsPerUnit, 100.0f);
    EXPECT_EQ(s->name, "Pair");
    // The same picture as a texture is shared, not loaded twice.
    EXPECT_EQ(s->texture, Resources::Load<Texture>("Image/Pair"));
}

TEST_F(AssetFixture, SidecarPicksTheRectPivotAndScale) {
    // The rect takes the green right half, x from 20 to 40. At 20 pixels per unit, its 20 pixels
    // make a square of one unit.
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
    // Two mistakes at once: an unknown key, and a rect that ends at 30 + 20 = 50 in a picture 40
    // wide. Both are reported, but unlike a prefab with an unknown key the sprite still loads.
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
    // A missing sprite fails the whole prefab instead of leaving the field empty.
    EXPECT_FALSE(Resources::Load<PrefabAsset>("Prefab/Missing"));
    EXPECT_TRUE(Log::CapturedContains("@Image/Nothing"));
}

// Pictures are decoded when first drawn or read, not at load; what is wrong with a file must
// still be told with its path, at load when the header shows it, else at first use.
TEST_F(AssetFixture, PictureDecodesAtFirstUseAndDamageIsToldWithItsPath) {
    auto pair = Resources::Load<Texture>("Image/Pair");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->width(), 40);
    EXPECT_EQ(pair->height(), 20);
    EXPECT_FALSE(pair->IsDecoded()) << "loading reads the header only";
    // The first pixel read decodes the picture; one point is taken from each half.
    EXPECT_EQ(pair->GetPixel(5, 5), Color(1, 0, 0, 1));
    EXPECT_EQ(pair->GetPixel(35, 15), Color(0, 1, 0, 1));

    std::ifstream in(dir / "Image/Pair.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the edits below, which reach byte 48, inside the file.
    ASSERT_GT(png.size(), 60u);
    std::string zeroWidth = png;
    // A PNG starts with an 8-byte signature, then 4 bytes of chunk length and 4 of type, so the
    // width fills bytes 16 to 19.
    zeroWidth.replace(16, 4, std::string(4, '\0'));
    std::string badData = png;
    // The header chunk ends at byte 33; the next chunk's length and type take 8 more, so its data
    // begins at 41. The header stays whole and still gives a size.
    for (size_t i = 41; i < 49; ++i) badData[i] = static_cast<char>(badData[i] ^ 0x5a); // inside the first data chunk
    const struct {
        const char* name;
        std::string bytes;
        bool loads; // the header reads: refused only when drawn
    } cases[] = {
        {"NotPng", "not a png", false},
        {"CutHeader", png.substr(0, 20), false},
        {"ZeroWidth", zeroWidth, false},
        {"BadData", badData, true},
    };
    MakeCamera(9.6f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearCaptured();
        const std::string path = std::string("Image/") + c.name;
        {
            // The inner scope closes the stream, so the bytes are on disk before Load reads them.
            std::ofstream out(dir / (path + ".png"), std::ios::binary);
            out << c.bytes;
        }
        auto t = Resources::Load<Texture>(path);
        EXPECT_EQ(static_cast<bool>(t), c.loads);
        if (!t) {
            EXPECT_TRUE(Log::CapturedContains(path + ".png: not a readable picture"));
            continue;
        }
        EXPECT_EQ(t->width(), 40);
        // Nothing may be logged yet: the damage lies past the header and comes to light when the
        // frame below needs the pixels.
        EXPECT_FALSE(Log::CapturedContains(path + ".png"));
        MakeSprite(c.name, {0, 0, 0}, t);
        Frame();
        EXPECT_TRUE(Log::CapturedContains(path + ".png: not a readable picture"));
        EXPECT_EQ(At(108, 192), kBlue) << "a picture that cannot be decoded stays clear";
        EXPECT_EQ(t->GetPixel(20, 10), Color(0, 0, 0, 0));
    }
}

// A picture drawn on demand is drawn once, at its first use; one that cannot be stays clear.
TEST_F(AssetFixture, DeferredPictureIsDrawnOnceAtFirstUse) {
    int draws = 0;
    // The function captures draws by reference, so the counter has to outlive the texture. The
    // surface it returns isn't freed here but handed over.
    auto t = Texture::Deferred(4, 2, [&draws]() {
        ++draws;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 24, SDL_PIXELFORMAT_RGB24); // any format will do
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 0, 0));
        return s;
    }, "Red");
    ASSERT_TRUE(t);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(t->GetPixel(3, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(t->GetPixel(0, 0), Color(1, 0, 0, 1));
    // Two reads, one drawing: the pixels are kept after the first use.
    EXPECT_EQ(draws, 1);

    auto failed = Texture::Deferred(4, 2, []() -> SDL_Surface* { return nullptr; }, "Nothing");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->GetPixel(1, 1), Color(0, 0, 0, 0));
    EXPECT_TRUE(Log::CapturedContains("Texture 'Nothing' (4 x 2): its pixels could not be made"));
}

TEST_F(AssetFixture, MeshFilesLoadAndAreChecked) {
    // A vertex may have two or three numbers.
    WriteFile("Mesh/Tri.json", R"({"vertices": [[-1, -1], [1, -1], [0, 1, 0]], "uv": [[0, 1], [1, 1], [0.5, 0]],
        "triangles": [0, 1, 2]})");
    auto m = Resources::Load<Mesh>("Mesh/Tri");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->vertexCount(), 3);
    EXPECT_TRUE(m->IsValid());
    // Two vertices allow the indices 0 and 1, so index 2 must refuse the mesh at load, before
    // anything draws with it.
    WriteFile("Mesh/Bad.json", R"({"vertices": [[0, 0], [1, 0]], "triangles": [0, 1, 2]})");
    EXPECT_FALSE(Resources::Load<Mesh>("Mesh/Bad"));
    EXPECT_TRUE(Log::CapturedContains("Mesh/Bad.json: index 2"));
    // The material is written out inside the component here, whereas the mesh is referred to as an
    // asset with '@'.
    WriteFile("Prefab/Tri.json", R"({"name": "Tri", "components": [{"type": "MeshRenderer", "mesh": "@Mesh/Tri",
        "material": {"name": "Red", "color": [1, 0, 0, 1]}}]})");
    MakeCamera(9.6f);
    ASSERT_TRUE(Prefab::Instantiate(Resources::Load<PrefabAsset>("Prefab/Tri")));
    Frame();
    EXPECT_EQ(At(108, 195), kRed);
}

} // namespace
