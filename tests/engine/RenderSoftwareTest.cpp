// The software frame's own drawing: upright and turned sprites blended straight into the
// headless target, scaled sprites through their kept stretched copies, and screenshots
// written as PNG.
#include "RenderTestFixture.h"

#include <cmath>

namespace {

// A picture whose every texel differs (a gradient with half-transparent rows), so a texel
// taken from the wrong place or blended twice shows.
std::shared_ptr<Texture> Pattern(int n) {
    std::vector<uint8_t> px(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 255 / (n - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (n - 1));
            p[2] = static_cast<uint8_t>((x + y) * 7);
            p[3] = y % 4 == 1 ? 128 : 255;
        }
    return Texture::Create(n, n, px.data(), "pattern");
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
    MakeCamera(9.6f);
    // 16 texels over 3.3 units (67 pixels): stretched, half of it over the frame's left edge.
    std::shared_ptr<Texture> tex = Pattern(16);
    MakeSprite("Scaled", {-1.3f, 2, 0}, tex, 4.8f);
    MakeSprite("OverTheEdge", {-5.0f, -3, 0}, tex, 4.8f);
    Frame();
    const std::vector<uint8_t> first = pixels; // drawn by SDL
    Frame();
    Frame(); // through the copies made on the second frame
    EXPECT_TRUE(pixels == first) << "the kept copy gives SDL's own stretch";

    // New pixels: the copy of the old ones is not used again.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tex->SetPixel(x, y, Color(0, 1, 0, 1));
    tex->Apply();
    Frame();
    EXPECT_EQ(At(108 - 26, 192 - 40), kGreen);
    EXPECT_FALSE(pixels == first);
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
