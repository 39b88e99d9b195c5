// The software frame's own drawing: upright and turned sprites blended straight into the
// headless target, scaled sprites through their kept stretched copies, meshes of cells that
// meet without a seam, and screenshots written as PNG.
#include "RenderTestFixture.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A picture whose every texel differs (a gradient, with half-transparent rows unless
// `opaque`), so a texel taken from the wrong place or blended twice shows.
std::shared_ptr<Texture> Pattern(int n, bool opaque = false) {
    std::vector<uint8_t> px(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 255 / (n - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (n - 1));
            p[2] = static_cast<uint8_t>((x + y) * 7);
            p[3] = y % 4 == 1 && !opaque ? 128 : 255;
        }
    return Texture::Create(n, n, px.data(), "pattern");
}

// The largest difference of any channel of any pixel.
int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int most = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

int Count(const std::vector<uint8_t>& px, Rgba c) {
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += px[i] == c.r && px[i + 1] == c.g && px[i + 2] == c.b;
    return n;
}

TEST_F(RenderFixture, TurnedSpriteCoversItsOwnArea) {
    MakeCamera(9.6f);
    // 60 x 30 pixels, turned by 30 degrees about the frame's centre (108, 192).
    SpriteRenderer* s = MakeSprite("Turned", {0, 0, 0}, Solid(60, 30, kRed));
    s->transform()->SetEulerAngles({0, 0, 30});
    Frame();
    // Its area within the pixels of its outline (the perimeter is 180).
    EXPECT_NEAR(Count(pixels, kRed), 60 * 30, 100);
    EXPECT_EQ(At(108, 192), kRed);
    // The long axis rises to the right: a point 25 px along it is inside, the corners of the
    // upright box around the centre are not.
    EXPECT_EQ(At(108 + 21, 192 - 12), kRed);
    EXPECT_EQ(At(108 + 28, 192 + 14), kBlue);
    EXPECT_EQ(At(108 - 28, 192 - 14), kBlue);

    // Half transparent and tinted: the texel times the tint, blended once over the background.
    s->color = Color(1, 1, 0.5f, 0.5f);
    Frame();
    const Rgba c = At(108, 192);
    EXPECT_NEAR(c.r, 128, 1);
    EXPECT_NEAR(c.g, 0, 1);
    EXPECT_NEAR(c.b, 127, 1) << "the camera's blue under half of the sprite";
}

TEST_F(RenderFixture, SpriteAtItsOwnSizeBlendsEachTexelOnce) {
    MakeCamera(9.6f);
    // Left half opaque red, right half red at half alpha, a clear column between: at 20 pixels
    // a unit, a texel a pixel.
    std::vector<uint8_t> px(20 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * 20 + x) * 4)];
            p[0] = 255;
            p[3] = x < 9 ? 255 : x == 9 ? 0 : 128;
        }
    MakeSprite("Half", {0, 0, 0}, Texture::Create(20, 20, px.data(), "half"));
    Frame();
    // The sprite spans x 98..117 (the frame's centre is 108).
    EXPECT_EQ(At(100, 192), kRed);
    EXPECT_EQ(At(98 + 9, 192), kBlue) << "a clear texel leaves the background";
    const Rgba half = At(112, 192);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 127, 2);
    EXPECT_EQ(half.g, 0);
    EXPECT_EQ(At(97, 192), kBlue);
    EXPECT_EQ(At(118, 192), kBlue);
}

TEST_F(RenderFixture, ScaledSpriteDrawsTheSamePixelsOnceItsCopyIsKept) {
    // The first frame is drawn by SDL; the copies are made on the second and drawn from on the
    // third. An opaque picture is copied from its kept stretch, which must be SDL's stretch to
    // the byte; half-transparent or tinted texels are blended here, which may differ from
    // SDL's blend by its rounding, as a sprite drawn at its own size may.
    struct Case {
        const char* what;
        bool opaque;
        Color tint;
        int tolerance;
    };
    const Case cases[] = {
        {"opaque", true, Color(1, 1, 1, 1), 0},
        {"half-transparent rows", false, Color(1, 1, 1, 1), 2},
        {"tinted and faded", false, Color(1, 0.8f, 0.4f, 0.7f), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene::Current().Clear();
        MakeCamera(9.6f);
        // 16 texels over 3.3 units (67 pixels): stretched, half of it over the frame's left edge.
        std::shared_ptr<Texture> tex = Pattern(16, c.opaque);
        MakeSprite("Scaled", {-1.3f, 2, 0}, tex, 4.8f)->color = c.tint;
        MakeSprite("OverTheEdge", {-5.0f, -3, 0}, tex, 4.8f)->color = c.tint;
        Frame();
        const std::vector<uint8_t> first = pixels;
        Frame();
        Frame();
        EXPECT_LE(MaxDifference(pixels, first), c.tolerance);
        if (!c.opaque) continue;

        // New pixels: the copy of the old ones is not used again.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) tex->SetPixel(x, y, Color(0, 1, 0, 1));
        tex->Apply();
        Frame();
        EXPECT_EQ(At(108 - 26, 192 - 40), kGreen);
        EXPECT_FALSE(pixels == first);
    }
}

TEST_F(RenderFixture, BackdropKeptBetweenFramesLeavesNoTrail) {
    MakeCamera(9.6f);
    // An opaque picture over the whole frame, a texel a pixel: kept in the target from frame
    // to frame, and copied again only where something was drawn over it.
    std::vector<uint8_t> px(static_cast<size_t>(kWidth * kHeight * 4));
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<uint8_t>(i / 4 % kWidth);
        px[i + 1] = static_cast<uint8_t>(i / 4 / kWidth);
        px[i + 2] = static_cast<uint8_t>(i * 7);
        px[i + 3] = 255;
    }
    MakeSprite("Sky", {0, 0, 0}, Texture::Create(kWidth, kHeight, px.data(), "sky"));
    // Over it a turned, half-transparent sprite and two opaque ones (at their own size and
    // stretched), whose area need not be copied from the sky at all, all moving.
    SpriteRenderer* moving = MakeSprite("Moving", {-3, 4, 0}, Pattern(16), 8);
    SpriteRenderer* cover = MakeSprite("Cover", {2, -6, 0}, Pattern(40, true));
    SpriteRenderer* stretched = MakeSprite("Stretched", {-2, -2, 0}, Pattern(16, true), 4.8f);
    for (SpriteRenderer* s : {moving, cover, stretched}) s->sortingOrder = 1;
    for (int f = 0; f < 6; ++f) {
        const float k = static_cast<float>(f);
        moving->transform()->SetPosition({-3.0f + k, 4.0f - 1.5f * k, 0});
        moving->transform()->SetEulerAngles({0, 0, 20.0f * static_cast<float>(f % 3)});
        cover->transform()->SetPosition({2.0f - 0.35f * k, -6.0f + 0.8f * k, 0});
        stretched->transform()->SetPosition({-2.0f + 0.6f * static_cast<float>(f / 2), -2.0f, 0});
        Frame();
    }
    const std::vector<uint8_t> kept = pixels;
    // The same frame on a fresh target, the backdrop copied whole.
    RenderModule::Shutdown();
    ASSERT_TRUE(RenderModule::Init(Options()));
    Frame();
    EXPECT_TRUE(pixels == kept) << "the sky shows again wherever the sprite was before";
}

TEST_F(RenderFixture, StillPoolOfCellsHasNoSeam) {
    // A still pool as the liquid's surface draws one: 6 x 4 cells of 13.5 pixels, whose edges
    // fall a quarter and three quarters past a pixel, with lone triangles (pieces of the
    // surface) between some cells, so that some cells' two triangles start on an even
    // triangle of the mesh and some on an odd one. Half transparent, so a pixel filled twice
    // shows as well as one left out.
    struct Case {
        const char* what;
        bool ownVertices; // each triangle its own three vertices, as the liquid's surface has
    };
    // Cells that share their corners are rounded to whole pixels together (a corner moves for
    // every cell that holds it), and must meet just as well.
    const Case cases[] = {{"cells with vertices of their own", true}, {"cells sharing their corners", false}};
    constexpr int kColumns = 6, kRows = 4;
    constexpr float kCell = 0.675f, kLeft = -1.9875f, kTop = 1.9875f; // 20 pixels a unit
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene::Current().Clear();
        MakeCamera(9.6f);
        auto mesh = std::make_shared<Mesh>();
        auto corner = [&](int col, int row) {
            const Vector3 p(kLeft + kCell * static_cast<float>(col), kTop - kCell * static_cast<float>(row), 0);
            if (!c.ownVertices)
                for (size_t k = 0; k < mesh->vertices.size(); ++k)
                    if (mesh->vertices[k] == p) return static_cast<int>(k);
            mesh->vertices.push_back(p);
            return static_cast<int>(mesh->vertices.size()) - 1;
        };
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col) {
                // Top left, top right, bottom left / top right, bottom right, bottom left.
                for (auto [dc, dr] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}})
                    mesh->triangles.push_back(corner(col + dc, row + dr));
                if ((row * kColumns + col) % 4 != 0) continue;
                // A sliver of surface above the pool.
                const float x = kLeft + kCell * static_cast<float>(col);
                for (const Vector3& p : {Vector3(x, kTop + 0.3f, 0), Vector3(x + 0.2f, kTop + 0.3f, 0), Vector3(x, kTop + 0.1f, 0)}) {
                    mesh->vertices.push_back(p);
                    mesh->triangles.push_back(static_cast<int>(mesh->vertices.size()) - 1);
                }
            }
        GameObject* go = GameObject::Create("Pool");
        go->AddComponent<MeshFilter>()->mesh = mesh;
        auto material = std::make_shared<Material>();
        material->color = Color(1, 0, 0, 0.5f);
        go->AddComponent<MeshRenderer>()->SetSharedMaterials({material});
        Frame();

        // The pool spans pixels 68.25 .. 149.25 across and 152.25 .. 206.25 down: every pixel
        // whose centre lies inside is red blended once over the camera's blue (SDL's
        // rectangles and triangles round the blend apart). Left out it is blue, filled twice
        // about (190, 0, 62).
        int wrong = 0;
        for (int y = 153; y <= 205; ++y)
            for (int x = 69; x <= 148; ++x) {
                const Rgba p = At(x, y);
                if ((std::abs(p.r - 128) > 2 || p.g != 0 || std::abs(p.b - 127) > 2) && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << p;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(RenderFixture, ScreenshotReadsBackAsTheFrame) {
    MakeCamera(9.6f);
    MakeSprite("Pattern", {0, 0, 0}, Pattern(32), 8);
    SpriteRenderer* turned = MakeSprite("Turned", {2, 3, 0}, Solid(40, 20, kYellow));
    turned->transform()->SetEulerAngles({0, 0, 15});
    Frame();
    const std::string path = (dir / "shots" / "frame.png").string();
    ASSERT_TRUE(RenderSystem::Instance().SaveScreenshot(path));
    std::shared_ptr<Texture> back = Texture::LoadFile(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), width);
    ASSERT_EQ(back->height(), height);
    // The colour exactly; the alpha, which never reaches the screen, is not stored: opaque.
    size_t colourDiffs = 0, notOpaque = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        colourDiffs += std::memcmp(back->pixels() + i, pixels.data() + i, 3) != 0;
        notOpaque += back->pixels()[i + 3] != 255;
    }
    EXPECT_EQ(colourDiffs, 0u);
    EXPECT_EQ(notOpaque, 0u);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    // A folder where the file should go: refused, said, nothing left behind.
    const std::string blocked = (dir / "shots").string();
    Log::ClearCaptured();
    EXPECT_FALSE(RenderSystem::Instance().SaveScreenshot(blocked));
    bool said = false;
    for (auto& l : Log::Captured()) said = said || l.find("screenshot " + blocked) != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_FALSE(std::filesystem::exists(blocked + ".part"));
}

} // namespace
