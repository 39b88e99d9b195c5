// Cameras: where world points land on the screen for different sizes, viewports and
// poses, the conversions both ways, culling masks, clearing, and headless screenshots.
#include "RenderTestFixture.h"

#include "engine/resources/TypeRegistry.h"

#include <cmath>

namespace {

struct PlacementCase {
    const char* name;
    float size;
    Rect rect;
    Vector3 spritePos;
    int centreX, centreY; // expected pixel (from the top) of the sprite's centre
    int halfPx;           // half the sprite's width on screen
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class CameraPlacement : public RenderFixture, public ::testing::WithParamInterface<PlacementCase> {};

// 216 x 384 frame: size 9.6 shows 19.2 units high, 20 pixels a unit, the origin at (108, 192).
TEST_P(CameraPlacement, SpriteLandsOnTheExpectedPixels) {
    const PlacementCase& c = GetParam();
    Camera* cam = MakeCamera(c.size, c.rect);
    MakeSprite("Red", c.spritePos, Solid(20, 20, kRed));
    Frame();

    Vector3 screen = cam->WorldToScreenPoint(c.spritePos);
    EXPECT_NEAR(screen.x, static_cast<float>(c.centreX), 1e-3);
    EXPECT_NEAR(static_cast<float>(kHeight) - screen.y, static_cast<float>(c.centreY), 1e-3);
    EXPECT_NEAR(screen.z, 10.0f, 1e-4);

    // Inside the sprite, near each edge, and just outside each edge.
    const int x = c.centreX, y = c.centreY, h = c.halfPx;
    EXPECT_EQ(At(x, y), kRed);
    EXPECT_EQ(At(x - h + 1, y), kRed);
    EXPECT_EQ(At(x + h - 2, y), kRed);
    EXPECT_EQ(At(x, y - h + 1), kRed);
    EXPECT_EQ(At(x, y + h - 2), kRed);
    EXPECT_EQ(At(x - h - 2, y), kBlue);
    EXPECT_EQ(At(x + h + 1, y), kBlue);
    EXPECT_EQ(At(x, y - h - 2), kBlue);
    EXPECT_EQ(At(x, y + h + 1), kBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CameraPlacement,
    ::testing::Values(PlacementCase{"Size9_6", 9.6f, {0, 0, 1, 1}, {2, 3, 0}, 148, 132, 10},
                      PlacementCase{"Size4_8", 4.8f, {0, 0, 1, 1}, {2, 3, 0}, 188, 72, 20},
                      PlacementCase{"Origin", 9.6f, {0, 0, 1, 1}, {0, 0, 0}, 108, 192, 10},
                      // Letterbox: the middle half of the screen, 192 pixels high; size 4.8
                      // again gives 20 pixels a unit, centred on (108, 192).
                      PlacementCase{"Letterbox", 4.8f, {0, 0.25f, 1, 0.5f}, {2, 1, 0}, 148, 172, 10},
                      // The right half: 108 pixels wide, centred at x 162.
                      PlacementCase{"Pillarbox", 9.6f, {0.5f, 0, 0.5f, 1}, {-1, 0, 0}, 142, 192, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, ViewportClearsOnlyItsRectangle) {
    MakeCamera(4.8f, {0, 0.25f, 1, 0.5f});
    Frame();
    EXPECT_EQ(At(10, 10), kBlack);       // above the letterbox: the frame's own clear
    EXPECT_EQ(At(10, 380), kBlack);      // below it
    EXPECT_EQ(At(10, 97), kBlue);        // inside: the camera's background
    EXPECT_EQ(At(200, 286), kBlue);
    EXPECT_EQ(At(10, 94), kBlack);
    EXPECT_EQ(At(10, 289), kBlack);
}

TEST_F(RenderFixture, SpriteOutsideTheViewportIsCutAtItsEdge) {
    MakeCamera(4.8f, {0, 0.25f, 1, 0.5f});
    // 5 units up is past the viewport's top edge (4.8): half of the sprite's rows would be
    // above the viewport and must not be drawn there.
    MakeSprite("Tall", {0, 4.8f, 0}, Solid(20, 40, kRed), 10); // 2 x 4 units
    Frame();
    EXPECT_EQ(At(108, 100), kRed);
    EXPECT_EQ(At(108, 90), kBlack);
}

TEST_F(RenderFixture, LaterCamerasDrawOverEarlierOnesByDepth) {
    Camera* back = MakeCamera(9.6f);
    back->backgroundColor = Color(1, 0, 0, 1);
    back->depth = 5;
    Camera* front = MakeCamera(9.6f, {0.5f, 0, 0.5f, 1});
    front->backgroundColor = Color(0, 1, 0, 1);
    front->depth = -1; // drawn first, so the full-screen camera covers it
    Frame();
    EXPECT_EQ(At(200, 200), kRed);
    front->depth = 10;
    Frame();
    EXPECT_EQ(At(200, 200), kGreen);
    EXPECT_EQ(At(10, 200), kRed);
    front->clearFlags = CameraClearFlags::Depth; // keeps what is under it
    Frame();
    EXPECT_EQ(At(200, 200), kRed);
}

TEST_F(RenderFixture, CullingMaskHidesLayers) {
    WriteFile("Prefab/Cam.json", R"({"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "orthographicSize": 9.6, "backgroundColor": [0, 0, 1, 1],
                        "cullingMask": ["Default", "Ground"]}]})");
    auto cam = Resources::Load<PrefabAsset>("Prefab/Cam");
    ASSERT_TRUE(cam);
    ASSERT_TRUE(Prefab::Instantiate(cam));
    SpriteRenderer* ground = MakeSprite("Ground", {-2, 0, 0}, Solid(20, 20, kRed));
    ground->gameObject()->layer = Layers::Ground;
    SpriteRenderer* hero = MakeSprite("Hero", {2, 0, 0}, Solid(20, 20, kGreen));
    hero->gameObject()->layer = Layers::Character;
    Frame();
    EXPECT_EQ(At(68, 192), kRed);
    EXPECT_EQ(At(148, 192), kBlue); // the Character layer is not in the mask
    Camera::main()->cullingMask |= Layers::Mask(Layers::Character);
    Frame();
    EXPECT_EQ(At(148, 192), kGreen);
}

TEST_F(RenderFixture, CullingMaskInFilesRejectsUnknownLayers) {
    WriteFile("Prefab/BadCam.json", R"({"name": "Cam", "components": [{"type": "Camera", "cullingMask": ["Defualt"]}]})");
    EXPECT_FALSE(Resources::Load<PrefabAsset>("Prefab/BadCam"));
    EXPECT_TRUE(Log::CapturedContains("Prefab/BadCam.json"));
    EXPECT_TRUE(Log::CapturedContains("Defualt"));
}

struct PoseCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    float size;
    Rect rect;
};
void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

class CameraConversions : public RenderFixture, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(CameraConversions, ScreenAndWorldPointsRoundTrip) {
    const PoseCase& c = GetParam();
    Camera* cam = MakeCamera(c.size, c.rect, c.position);
    cam->transform()->SetEulerAngles(c.euler);
    const Vector3 points[] = {{0, 0, 0}, {3.5f, -2, 0}, {-7, 11, 4}, {0.25f, 0.5f, -3}};
    for (Vector3 p : points) {
        Vector3 s = cam->WorldToScreenPoint(p);
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, p.x, 1e-3) << c.name;
        EXPECT_NEAR(back.y, p.y, 1e-3) << c.name;
        EXPECT_NEAR(back.z, p.z, 1e-3) << c.name;
        // z is the distance along the camera's forward axis.
        EXPECT_NEAR(s.z, glm::dot(p - c.position, cam->transform()->forward()), 1e-3) << c.name;
        Vector3 v = cam->WorldToViewportPoint(p);
        Vector3 vb = cam->ViewportToWorldPoint(v);
        EXPECT_NEAR(glm::length(vb - p), 0.0f, 1e-3) << c.name;
    }
    // The viewport's corners are its pixel rectangle's corners.
    Rect pr = cam->pixelRect();
    Vector3 corner = cam->ViewportToScreenPoint({1, 1, 0});
    EXPECT_NEAR(corner.x, pr.x + pr.width, 1e-3);
    EXPECT_NEAR(corner.y, pr.y + pr.height, 1e-3);
    EXPECT_NEAR(cam->aspect(), pr.width / pr.height, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraConversions,
                         ::testing::Values(PoseCase{"SideOn", {0, 0, -10}, {0, 0, 0}, 9.6f, {0, 0, 1, 1}},
                                           PoseCase{"Zoomed", {3, -2, -10}, {0, 0, 0}, 2.5f, {0, 0, 1, 1}},
                                           PoseCase{"RoomFromAbove", {0, 8, -8}, {40, 0, 0}, 6, {0, 0, 1, 1}},
                                           PoseCase{"TiltedLetterbox", {1, 2, -5}, {20, 15, 5}, 4, {0.1f, 0.2f, 0.8f, 0.6f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera(5);
    Camera* b = MakeCamera(5);
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderFixture, TiltedCameraDrawsWhereItProjects) {
    Camera* cam = MakeCamera(6, {0, 0, 1, 1}, {0, 8, -8});
    cam->transform()->SetEulerAngles({40, 0, 0});
    Vector3 p{1, 0, 2};
    MakeSprite("Floor", p, Solid(20, 20, kRed));
    Frame();
    EXPECT_EQ(AtScreen(cam->WorldToScreenPoint(p)), kRed);
}

class ScreenshotFixture : public RenderFixture {
protected:
    EngineOptions Options() const override {
        EngineOptions o = RenderFixture::Options();
        o.screenshots = {{2, (dir / "shots" / "frame2.png").string()}};
        return o;
    }
};

TEST_F(ScreenshotFixture, HeadlessScreenshotIsWrittenAtTheEndOfItsFrame) {
    MakeCamera(9.6f);
    MakeSprite("Red", {0, 0, 0}, Solid(20, 20, kRed));
    const std::filesystem::path shot = dir / "shots" / "frame2.png";
    Frame();
    EXPECT_FALSE(std::filesystem::exists(shot));
    Frame();
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(Log::CapturedContains("screenshot 2 -> " + shot.string()));
    // The file is the frame: load it back and look at the sprite's pixel.
    auto back = Texture::LoadFile(shot.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), kWidth);
    Color c = back->GetPixel(108, 192);
    EXPECT_EQ(c, Color(1, 0, 0, 1));
}

TEST_F(RenderFixture, HeadlessFramesAreIdenticalRunToRun) {
    MakeCamera(9.6f);
    for (int i = 0; i < 20; ++i) MakeSprite("S", {static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 2.0f, 0},
                                            Solid(20, 20, {i * 12, 255 - i * 12, 128, 200}));
    Frame();
    std::vector<uint8_t> first = pixels;
    Frame();
    EXPECT_EQ(first, pixels);
}

} // namespace
