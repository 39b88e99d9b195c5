#pragma once
// The fixture of the game tests: the real start scene, booted headless in fixed-frame mode
// (every frame 1/60 s) with a fresh data folder, driven by frames and by touches on objects
// named by their path.
//
//   class LobbyTest : public GameHarness {};
//   TEST_F(LobbyTest, PlayOpensTheStage) {
//       ASSERT_TRUE(Tap("Canvas/UILobby/Play"));
//       ASSERT_TRUE(StepUntil([] { return StageManager::instance()->IsPlaying(); }, 120));
//       EXPECT_EQ(Text("Canvas/UIPlay/Stage"), "1");
//   }
//
// The boot (Boot::Start) runs once per test suite; between tests Boot::ResetForNextRun empties
// the scene and the next test gets the start scene again over emptied settings, so every test
// starts from a first launch. The log is captured (Log::CapturedContains). Nothing is
// rasterised unless a test asks for a screenshot. Keep tests lean: a few hundred frames each.
//
// Ads are only counted down, nothing is drawn (presenter "countdown"); a test that wants them on
// the screen asks for presenter "screen" with ConfigureServices in BeforeSceneLoads.
//
// Points given to Drag are design pixels: 1080 x 1920 with the origin at the top left, as one
// reads a screenshot.
#include "app/GameOptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

class GameHarness : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;
    // Runs after the save was emptied and before the start scene loads: a test writes the
    // save it starts from here (SettingsStore::Main()).
    virtual void BeforeSceneLoads() {}

    // ---- time ----
    static void Step(int frames = 1);
    static void StepSeconds(float seconds);
    // Steps until `done` holds (checked before each frame); false when it still does not after
    // `maxFrames` frames.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames);

    // ---- objects ----
    // By path from the scene root ("Canvas/UIPlay/Skip"), inactive objects included; null when absent.
    static GameObject* Find(const std::string& path);
    static bool IsActive(const std::string& path);
    // The text of the Text on the object ("" and a test failure when there is none).
    static std::string Text(const std::string& path);

    // ---- touches ----
    // A tap (finger down, one frame, finger up, one frame) at the centre of the object's
    // rectangle on screen, through its canvas. Fails (and taps nothing) when the object is
    // missing, not a UI object or not on a canvas; taps but fails when it is inactive (the tap
    // lands on whatever is drawn there).
    static ::testing::AssertionResult Tap(const std::string& path);
    // The same for an object in hand (list cells made from one template share their path).
    static ::testing::AssertionResult Tap(GameObject* go);
    // A finger pressed at `from`, moved to `to` over `frames` frames, then lifted (design pixels).
    static void Drag(Vector2 from, Vector2 to, int frames);
    // Design pixels (top-left origin) to screen pixels (bottom-left origin) and the centre of
    // an object's rectangle on screen.
    static Vector2 DesignToScreen(Vector2 design);
    static bool ScreenCentreOf(GameObject* go, Vector2& screen);

    // ---- pictures ----
    // The last frame as a PNG.
    static ::testing::AssertionResult Screenshot(const std::string& path);

    static const std::filesystem::path& dataDir();
    static const GameOptions& options();
    // The harness's services with `change` made (a channel, ads on the screen, a store that
    // sells...), for this test only: TearDown configures the harness's own again, so the next
    // test starts from them.
    static void ConfigureServices(const std::function<void(ServiceOptions&)>& change);
};
