// The opening zoom: its widening is cut short at moveTime, and a zoom that outlives its stage
// does not start play on the next one.
#include "GameHarness.h"

#include "core/CameraZoomInOut.h"
#include "core/GameManager.h"
#include "core/StageManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "world/Player.h"

namespace {

StageManager* SM() { return StageManager::instance(); }

class OpeningZoom : public GameHarness {};

TEST_F(OpeningZoom, WideningIsSnappedAtMoveTimeAndPlayBegins) {
    ASSERT_TRUE(StepUntil([] { return SM()->CurrentStage() != nullptr; }, 400));
    CameraZoomInOut* zoom = GameManager::instance()->GetCameraZoomInOut();
    ASSERT_NE(zoom, nullptr);
    zoom->inOutTime = 1.5f;
    // moveTime is set shorter than inOutTime so that the widening is only about halfway through
    // its 1.5 s when play is due.
    zoom->moveTime = 0.8f;
    ASSERT_TRUE(StepUntil([&] { return zoom->zoomOut; }, 120));
    double started = Time::timeAsDouble();
    ASSERT_TRUE(StepUntil([] { return SM()->StagePlay(); }, 120));
    double took = Time::timeAsDouble() - started;
    EXPECT_GE(took, 0.8);
    // Play can begin only on a frame, so it may come up to one frame after 0.8 s; the other half
    // frame is slack.
    EXPECT_LE(took, 0.8 + 1.5 / 60);
    Camera* cam = Camera::main();
    // The camera is already at its final size after 0.8 of 1.5 s, which shows that the size was
    // set at the cut and not reached by the widening.
    EXPECT_FLOAT_EQ(cam->orthographicSize, zoom->orthographicSizeOut);
    EXPECT_FALSE(zoom->zoomOut);
    EXPECT_TRUE(IsActive("Canvas/Safe/Play/Joystick"));
}

TEST_F(OpeningZoom, LeavingDuringTheOpeningStartsNothingLater) {
    ASSERT_TRUE(StepUntil([] { return SM()->CurrentStage() != nullptr; }, 400));
    CameraZoomInOut* zoom = GameManager::instance()->GetCameraZoomInOut();
    ASSERT_TRUE(StepUntil([&] { return zoom->zoomOut; }, 120));
    // The exit is tapped while zoomOut is still set, so the zoom is caught midway and its ending
    // would fall after the stage has been left.
    ASSERT_TRUE(Tap("Canvas/Safe/Play/Exit"));
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 60));
    StepSeconds(2.0f); // past the zoom-out's end
    EXPECT_FALSE(SM()->StagePlay());
    EXPECT_FALSE(IsActive("Canvas/Safe/Play/Joystick"));
}

} // namespace
