// The drawing API the UI builds on: screen coordinates with y up, clip rectangles, canvas
// drawers per camera and the overlay pass without any camera.
#include "RenderTestFixture.h"

#include "engine/render/RenderContext.h"

namespace {

TEST_F(RenderFixture, OverlayDrawsInScreenPixelsWithNoCameraAtAll) {
    auto tex = Solid(4, 4, kRed);
    int calls = 0;
    int handle = RenderSystem::Instance().RegisterOverlayDrawer([&](RenderContext& ctx) {
        ++calls;
        EXPECT_EQ(ctx.camera(), nullptr);
        ctx.AddQuad(tex.get(), Rect{10, 20, 30, 40}, Color::White()); // bottom-left origin
        ctx.AddQuad(nullptr, Rect{100, 300, 20, 20}, Color(0, 1, 0, 1));
    });
    Frame();
    RenderSystem::Instance().UnregisterOverlayDrawer(handle);
    EXPECT_EQ(calls, 1);
    // x 10..40, y 20..60 from the bottom = rows 324..364 from the top.
    EXPECT_EQ(At(11, kHeight - 21), kRed);
    EXPECT_EQ(At(38, kHeight - 59), kRed);
    EXPECT_EQ(At(11, kHeight - 62), kBlack);
    EXPECT_EQ(At(42, kHeight - 30), kBlack);
    EXPECT_EQ(At(110, kHeight - 310), kGreen);
    Frame();
    EXPECT_EQ(calls, 1); // unregistered
    EXPECT_EQ(At(11, kHeight - 21), kBlack);
}

TEST_F(RenderFixture, ClipRectanglesNestAndCutTriangles) {
    int handle = RenderSystem::Instance().RegisterOverlayDrawer([&](RenderContext& ctx) {
        ctx.PushClip(Rect{0, 0, 100, 100});
        ctx.PushClip(Rect{50, 50, 100, 100}); // intersected: 50..100 both ways
        ctx.AddQuad(nullptr, Rect{0, 0, 216, 384}, Color(1, 0, 0, 1));
        ctx.PopClip();
        ctx.AddQuad(nullptr, Rect{0, 0, 20, 20}, Color(0, 1, 0, 1));
        ctx.PopClip();
        ctx.PushClip(Rect{300, 300, 10, 10}); // off screen: nothing at all
        ctx.AddQuad(nullptr, Rect{0, 0, 216, 384}, Color(1, 1, 1, 1));
        ctx.PopClip();
        // Free triangles with indices; a bad index refuses the whole call.
        RenderVertex v[3] = {RenderVertex::Make(150, 150, Color(0, 0, 1, 1)), RenderVertex::Make(200, 150, Color(0, 0, 1, 1)),
                             RenderVertex::Make(175, 200, Color(0, 0, 1, 1))};
        int good[3] = {0, 1, 2}, bad[3] = {0, 1, 3};
        EXPECT_TRUE(ctx.AddTriangles(nullptr, v, 3, good, 3));
        EXPECT_FALSE(ctx.AddTriangles(nullptr, v, 3, bad, 3));
    });
    Frame();
    RenderSystem::Instance().UnregisterOverlayDrawer(handle);
    EXPECT_EQ(At(75, kHeight - 75), kRed);
    EXPECT_EQ(At(40, kHeight - 75), kBlack);  // left of the inner clip
    EXPECT_EQ(At(120, kHeight - 75), kBlack); // right of the outer clip
    EXPECT_EQ(At(10, kHeight - 10), kGreen);
    EXPECT_EQ(At(205, 10), kBlack);
    EXPECT_EQ(At(175, kHeight - 165), kBlue);
}

TEST_F(RenderFixture, CanvasDrawersRunAfterEachCameraInsideItsViewport) {
    Camera* left = MakeCamera(9.6f, {0, 0, 0.5f, 1});
    left->depth = 0;
    Camera* right = MakeCamera(9.6f, {0.5f, 0, 0.5f, 1});
    right->depth = 1;
    MakeSprite("World", {0, 0, 0}, Solid(20, 20, kRed));
    std::vector<Camera*> seen;
    int handle = RenderSystem::Instance().RegisterCanvasDrawer([&](Camera& cam, RenderContext& ctx) {
        seen.push_back(&cam);
        EXPECT_EQ(ctx.camera(), &cam);
        // A full-screen quad: only the camera's own half is painted.
        if (&cam == left) ctx.AddQuad(nullptr, Rect{0, 0, 216, 40}, Color(0, 1, 0, 1));
        // World points through the camera, as a world-space canvas would.
        Vector3 p = ctx.WorldToPixel({0, 0, 0});
        EXPECT_NEAR(p.z, 10.0f, 1e-4);
    });
    Frame();
    RenderSystem::Instance().UnregisterCanvasDrawer(handle);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], left);
    EXPECT_EQ(seen[1], right);
    EXPECT_EQ(At(20, kHeight - 10), kGreen);
    EXPECT_EQ(At(200, kHeight - 10), kBlue);
    // Drawn over the world sprite of its camera: the sprite is still there at each centre.
    EXPECT_EQ(At(54, 192), kRed);
    EXPECT_EQ(At(162, 192), kRed);
}

TEST_F(RenderFixture, HeadlessFrameKeepsItsPicturesUntilItIsDrawn) {
    MakeCamera(9.6f);
    // The renderer holds the only reference to its texture; the object goes at the end of
    // the frame, before anyone asks for the pixels.
    SpriteRenderer* sr = MakeSprite("Gone", {0, 0, 0}, Solid(20, 20, kRed));
    Object::Destroy(sr->gameObject());
    Frame();
    EXPECT_EQ(At(108, 192), kRed);
    Frame();
    EXPECT_EQ(At(108, 192), kBlue);
}

} // namespace
