// The safe-area panel on a simulated notched phone (the --safe-area option): anchors follow
// the safe rectangle, with the three log lines, and only when it changes.
#include "UiFixture.h"

#include "engine/ui/SafeArea.h"

#include <algorithm>
#include <string>

namespace {

class UiSafeArea : public UiFixture {
protected:
    // The options the command line fills from --safe-area x,y,w,h.
    void OpenNotched(int x, int y, int w, int h) {
        EngineOptions o;
        o.headless = true;
        o.renderWidth = 1080;
        o.renderHeight = 1920;
        o.safeX = x;
        o.safeY = y;
        o.safeW = w;
        o.safeH = h;
        ASSERT_TRUE(RenderModule::Init(o));
    }
    SafeArea* MakePanel() {
        Canvas* canvas = MakeCanvas();
        RectTransform* panel = MakeRect("SafePanel", canvas->transform(), {0, 0}, {0, 0}, Vector2(0), Vector2(1));
        return panel->gameObject()->AddComponent<SafeArea>();
    }
    static int CountLogged(const std::string& text) {
        const auto& lines = Log::Captured();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

TEST_F(UiSafeArea, ANotchMovesThePanelsAnchorsAndIsLogged) {
    OpenNotched(0, 96, 1080, 1728); // 96 pixels cut at the top and at the bottom
    SafeArea* safe = MakePanel();
    auto* panel = static_cast<RectTransform*>(safe->transform());
    EXPECT_FLOAT_EQ(panel->anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(panel->anchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(panel->anchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(panel->anchorMax().y, 0.95f);
    EXPECT_FLOAT_EQ(panel->rect().height, 1728.0f);
    EXPECT_TRUE(Log::CapturedContains("anchorMin : (0.00, 0.05)"));
    EXPECT_TRUE(Log::CapturedContains("anchorMax : (1.00, 0.95)"));
    EXPECT_TRUE(Log::CapturedContains("New safe area applied to SafePanel: x=0, y=96, w=1080, h=1728 on full extents w=1080, h=1920"));

    Frames(5);
    EXPECT_EQ(CountLogged("New safe area applied"), 1) << "nothing changed, nothing applied";

    // The device turns its notch elsewhere: the next frame follows.
    Screen::SetSafeArea(Rect{54, 0, 972, 1824});
    Frames();
    EXPECT_EQ(CountLogged("New safe area applied"), 2);
    EXPECT_TRUE(Log::CapturedContains("New safe area applied to SafePanel: x=54, y=0, w=972, h=1824 on full extents w=1080, h=1920"));
    EXPECT_FLOAT_EQ(panel->anchorMin().x, 0.05f);
    EXPECT_FLOAT_EQ(panel->anchorMax().y, 0.95f);
    EXPECT_EQ(safe->LastSafeArea, (Rect{54, 0, 972, 1824}));
}

// A safe area reaching past the screen (a mistyped --safe-area) is taken as its part on the
// screen: the panel never leaves the screen, so nothing of it is lost off the edge.
TEST_F(UiSafeArea, ASafeAreaPastTheScreenKeepsThePanelOnIt) {
    OpenNotched(-40, 0, 1080, 2220);
    SafeArea* safe = MakePanel();
    auto* panel = static_cast<RectTransform*>(safe->transform());
    EXPECT_FLOAT_EQ(panel->anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(panel->anchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(panel->anchorMax().x, 1040.0f / 1080.0f);
    EXPECT_FLOAT_EQ(panel->anchorMax().y, 1.0f);
}

TEST_F(UiSafeArea, WithoutANotchThePanelCoversTheScreen) {
    SafeArea* safe = MakePanel();
    auto* panel = static_cast<RectTransform*>(safe->transform());
    EXPECT_EQ(panel->anchorMin(), Vector2(0));
    EXPECT_EQ(panel->anchorMax(), Vector2(1));
    EXPECT_TRUE(Log::CapturedContains("New safe area applied to SafePanel: x=0, y=0, w=1080, h=1920 on full extents w=1080, h=1920"));
}

} // namespace
