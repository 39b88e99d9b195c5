// Stage 1 cleared through the HUD joystick by the drag in StageOneClearDrag.json, on the
// frames the file gives. The browser smoke test (tests/web/smoke.mjs) plays the same file
// with real touch events on the same frames, so both builds must clear it the same way.
#include "GameHarness.h"

#include "core/GameManager.h"
#include "core/StageManager.h"
#include "data/UserDataManager.h"
#include "engine/input/Input.h"
#include "engine/resources/PValue.h"
#include "engine/scene/Log.h"
#include "engine/store/SettingsStore.h"
#include "world/Player.h"

#include <fstream>
#include <sstream>

namespace {

PValue LoadDrag() {
    std::ifstream in(std::string(FISTLINE_SOURCE_DIR) + "/tests/game/StageOneClearDrag.json");
    std::stringstream text;
    text << in.rdbuf();
    PValue v;
    std::string error;
    if (!PValue::ParseJson(text.str(), v, error)) ADD_FAILURE() << "StageOneClearDrag.json: " << error;
    return v;
}

Vector2 Point(const PValue& p) {
    return {static_cast<float>(p.items.at(0).number), static_cast<float>(p.items.at(1).number)};
}

bool ReadyToLaunch() {
    StageManager* sm = StageManager::instance();
    Player* p = GameManager::instance()->GetPlayer();
    return sm->StagePlay() && sm->CurrentStage() && p && p->init && !sm->isLoading;
}

class JoystickClear : public GameHarness {};

TEST_F(JoystickClear, TheSharedDragClearsStageOneWithThreeStars) {
    const PValue drag = LoadDrag();
    ASSERT_TRUE(drag.Get("startFrame") && drag.Get("steps"));
    const int startFrame = static_cast<int>(drag.Get("startFrame")->number);
    int frame = 0;
    int readyAt = -1;
    for (; frame < startFrame; ++frame) {
        if (readyAt < 0 && ReadyToLaunch()) readyAt = frame;
        Step();
    }
    ASSERT_TRUE(ReadyToLaunch()) << "stage 1 is not ready to launch at frame " << startFrame;
    EXPECT_EQ(StageManager::instance()->CurrentStageNo(), 1);
    for (const PValue& s : drag.Get("steps")->items) {
        if (const PValue* p = s.Get("down")) Input::InjectTouchDown(0, DesignToScreen(Point(*p)));
        else if (const PValue* p = s.Get("move")) Input::InjectTouchMove(0, DesignToScreen(Point(*p)));
        else if (const PValue* p = s.Get("up")) Input::InjectTouchUp(0, DesignToScreen(Point(*p)));
        Step(s.Get("wait") ? static_cast<int>(s.Get("wait")->number) : 1);
    }
    ASSERT_TRUE(StepUntil([] { return Log::CapturedContains("CheckClear : True"); }, 300))
        << "ready from frame " << readyAt;
    EXPECT_EQ(StageManager::instance()->MissileCount(), 2);
    // The result is recorded once the clear's short pause is over.
    EXPECT_TRUE(StepUntil([] { return UserDataManager::instance()->GetStageRate(1, 1) == 3; }, 300));
    EXPECT_EQ(SettingsStore::Main().GetString("ModeInfo_1"), "1:3&");
}

} // namespace
