// The two projections from the stage onto the UI canvas, under known cameras: a stage camera
// at the origin showing 100 pixels a unit, and a canvas drawn by a UI camera elsewhere (or an
// overlay).
#include "GameHarness.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "world/CommonFunc.h"

namespace {

class CommonFuncUi : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        GameObject* mainGo = GameObject::Create("Main Camera");
        mainGo->tag = "MainCamera";
        mainGo->transform()->SetPosition({0, 0, -10});
        stageCamera = mainGo->AddComponent<Camera>();
        stageCamera->orthographicSize = 9.6f; // 1920 pixels = 19.2 units
        stageCamera->cullingMask = Layers::Mask(Layers::Default);

        GameObject* uiGo = GameObject::Create("UICamera");
        uiGo->transform()->SetPosition({100, 0, -10});
        uiCamera = uiGo->AddComponent<Camera>();
        uiCamera->orthographicSize = 5;
        uiCamera->depth = 1;
        uiCamera->clearFlags = CameraClearFlags::Depth;
        uiCamera->cullingMask = Layers::Mask(Layers::UI);

        GameObject* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
        canvasGo->layer = Layers::UI;
        canvasGo->AddComponent<CanvasScaler>();
        canvas = canvasGo->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = uiCamera;
        canvas->planeDistance = 10;
        canvas->Refresh();
    }
    Camera* stageCamera = nullptr;
    Camera* uiCamera = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(CommonFuncUi, WorldToUISpaceGivesTheCanvasPointUnderTheStagePoint) {
    // (1, 2) + (0.5, 0) is 150 and 200 pixels from the screen's centre: the canvas's centre is
    // its origin, one canvas unit a pixel on the design screen.
    for (RenderMode mode : {RenderMode::ScreenSpaceCamera, RenderMode::ScreenSpaceOverlay}) {
        SCOPED_TRACE(mode == RenderMode::ScreenSpaceCamera ? "camera canvas" : "overlay canvas");
        canvas->renderMode = mode;
        canvas->Refresh();
        const Vector2 p = CommonFunc::WorldToUISpace(stageCamera, canvas, {1, 2, 0}, 0.5f, 0.0f);
        EXPECT_NEAR(p.x, 150.0f, 1e-2f);
        EXPECT_NEAR(p.y, 200.0f, 1e-2f);
        // A child of the canvas placed there is drawn over the stage point.
        auto* marker = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Marker", canvas->transform())->transform());
        marker->SetLocalPosition(Vector3(p, 0));
        const Vector2 onScreen = canvas->WorldToScreenPoint(marker->position());
        const Vector3 expected = stageCamera->WorldToScreenPoint({1.5f, 2, 0});
        EXPECT_NEAR(onScreen.x, expected.x, 1e-2f);
        EXPECT_NEAR(onScreen.y, expected.y, 1e-2f);
        Object::DestroyImmediate(marker->gameObject());
    }
    EXPECT_EQ(CommonFunc::WorldToUISpace(nullptr, canvas, {1, 2, 0}, 0, 0), Vector2(0));
}

TEST_F(CommonFuncUi, WorldToUIWorldSpaceGivesThePointOnTheCanvasPlane) {
    // (1, 2) one unit higher is (640, 1260) on screen. The UI camera shows 10 units over 1920
    // pixels around (100, 0), and the canvas plane is 10 units in front of it (z = 0).
    const Vector2 w = CommonFunc::WorldToUIWorldSpace(canvas, {1, 2, 0}, 1.0f);
    EXPECT_NEAR(w.x, 100.0f + 100.0f * 10.0f / 1920.0f, 1e-4f);
    EXPECT_NEAR(w.y, 300.0f * 10.0f / 1920.0f, 1e-4f);
    EXPECT_NEAR(uiCamera->WorldToScreenPoint({w.x, w.y, 0}).x, 640.0f, 1e-2f);

    canvas->renderMode = RenderMode::ScreenSpaceOverlay; // an overlay's world is screen pixels
    canvas->Refresh();
    const Vector2 o = CommonFunc::WorldToUIWorldSpace(canvas, {1, 2, 0}, 1.0f);
    EXPECT_NEAR(o.x, 640.0f, 1e-2f);
    EXPECT_NEAR(o.y, 1260.0f, 1e-2f);
}

} // namespace
