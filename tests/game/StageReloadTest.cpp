// Long play: retrying a stage over and over leaves nothing behind. Stage 10 lends a health bar
// to its enemy with hit points at the opening, and a launch borrows effects and sounds.
#include "GameHarness.h"

#include "core/GameManager.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "engine/scene/Object.h"
#include "meta/Item_Hp.h"
#include "world/Player.h"

namespace {

StageManager* SM() { return StageManager::instance(); }

class StageReload : public GameHarness {
protected:
    // Stage 10 of mode 1 through the stage manager, until its player stands ready.
    static bool Load() {
        SM()->SetCurrentModeNo(1);
        SM()->SetStageNo(10);
        return StepUntil(
            [] {
                Player* p = GameManager::instance()->GetPlayer();
                return SM()->StagePlay() && !SM()->isLoading && p && p->init;
            },
            240);
    }
    // A launch, and a little of its flight.
    static void Launch() {
        GameManager::instance()->Launcher(300.0f);
        Step(20);
    }
    static int ShownBars() {
        int shown = 0;
        for (Item_Hp* bar : GameObject::FindObjectsOfType<Item_Hp>(true)) shown += bar->gameObject()->activeSelf() ? 1 : 0;
        return shown;
    }
};

TEST_F(StageReload, RetriesKeepTheLiveObjectCountFlat) {
    ASSERT_TRUE(StepUntil([] { return SM()->StagePlay(); }, 600));
    // Two loads first: pools fill up on their first use.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Load());
        Launch();
    }
    ASSERT_TRUE(Load());
    const size_t live = Object::LiveCount();
    ASSERT_EQ(ShownBars(), 1) << "stage 10 shows the bar of its enemy with hit points";
    for (int i = 0; i < 3; ++i) {
        Launch();
        ASSERT_TRUE(Load());
    }
    EXPECT_EQ(Object::LiveCount(), live);
    EXPECT_EQ(ShownBars(), 1);
    EXPECT_EQ(UIManager::instance()->m_showHpDictionary.size(), 1u);
}

} // namespace
