// Screen fitting and the camera shake.
#include "core/AspectUtility.h"
#include "core/CameraShake.h"
#include "engine/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

namespace {

class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        // Inset and backgroundCam are static and outlive the scene, so they are reset here or one
        // test's fit would leak into the next.
        AspectUtility::Inset = 0;
        AspectUtility::backgroundCam.reset();
        camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        camObj->AddComponent<Camera>();
    }
    void TearDown() override { Scene::Current().Clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    }
    GameObject* camObj = nullptr;
};

TEST_F(CameraFixture, DesignShapedScreenKeepsNoInsetAndNoBackgroundCamera) {
    auto* fit = camObj->AddComponent<AspectUtility>();
    // The design shape is 9/16 = 0.5625 and this screen is 1440/1920 = 0.75. The used width is
    // 0.5625 / 0.75 = 0.75, which leaves an inset of 0.25, split as 0.125 on each side.
    fit->Fit(1440, 1920); // wider: a background camera appears
    EXPECT_TRUE(AspectUtility::backgroundCam);
    EXPECT_NEAR(AspectUtility::Inset, 0.25f, 1e-5);
    EXPECT_NEAR(AspectUtility::RectX, 0.125f, 1e-5);
    EXPECT_NEAR(AspectUtility::RectW, 0.75f, 1e-5);
    EXPECT_EQ(camObj->GetComponent<Camera>()->rect, (Rect{0, 0, 1, 1})); // only stored
    Camera* bg = AspectUtility::backgroundCam.get();
    EXPECT_EQ(bg->gameObject()->name, "BackgroundCam");
    EXPECT_EQ(bg->cullingMask, 0u);
    AspectUtility::Inset = 0;
    fit->Fit(1080, 1920); // the design shape: background camera removed
    // One frame passes before the check, which leaves room for the camera's removal to take effect
    // at the end of a frame.
    Frames(1);
    EXPECT_FALSE(AspectUtility::backgroundCam);
    EXPECT_EQ(AspectUtility::Inset, 0);
}

TEST_F(CameraFixture, TallerScreenLettersBoxesWithoutInset) {
    auto* fit = camObj->AddComponent<AspectUtility>();
    fit->Fit(1080, 2340);
    EXPECT_EQ(AspectUtility::Inset, 0);
    // 1080/2340 is about 0.4615, and divided by 0.5625 gives 0.8205, so about 0.1795 of the height
    // is left over, half of it below the picture. Inset stays 0 because it reports only the width
    // case.
    float inset = 1.0f - (1080.0f / 2340.0f) / (9.0f / 16.0f);
    EXPECT_NEAR(AspectUtility::RectY, inset / 2, 1e-5);
    EXPECT_NEAR(AspectUtility::RectH, 1 - inset, 1e-5);
}

TEST_F(CameraFixture, ShakeEndsExactlyAtTheOrigin) {
    camObj->transform()->SetLocalPosition({0, 1, -10});
    auto* shake = camObj->AddComponent<CameraShake>();
    shake->amount = 0.2f;
    shake->amountBomb = 0.6f;
    shake->duration = 0.3f;
    shake->Shake(true);
    Frames(3);
    EXPECT_NE(camObj->transform()->localPosition(), Vector3(0, 1, -10));
    shake->Shake(false); // an ordinary shake during a bomb shake takes over the radius
    EXPECT_EQ(shake->shakeAmount, 0.2f);
    // Five frames are about 0.08 s, well inside the 0.3 s duration, so the shake is still active
    // and its offset must fit the ordinary radius of 0.2, not the bomb's 0.6.
    Frames(5);
    float off = glm::length(camObj->transform()->localPosition() - Vector3(0, 1, -10));
    EXPECT_LE(off, 0.2f + 1e-4);
    // Half a second outlasts both shakes. The comparison that follows is exact, so the origin has
    // to be put back as stored; undoing offsets step by step could leave a rounding error.
    Frames(30);
    EXPECT_EQ(camObj->transform()->localPosition(), Vector3(0, 1, -10));
    EXPECT_EQ(shake->running, 0);
}

} // namespace
