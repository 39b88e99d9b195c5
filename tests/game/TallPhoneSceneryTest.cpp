// A phone taller than 9:16 keeps the stage's width in view and sees more height above and
// below the layout's frame: the sky and the ground's earth must reach that far, or a bare
// band shows over the sky and under the ground. One stage of each sky picture, on a 20:9
// phone (the tallest the pictures are made for).
#include "GameHarness.h"

#include "core/Stage.h"
#include "core/StageManager.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 1080, kHeight = 2400; // 20:9
// The camera keeps the layout's 10.8 units of width: the height in view follows the screen.
constexpr float kHalfWidth = 5.4f, kHalfHeight = kHalfWidth * kHeight / kWidth;

struct Span {
    float lo, hi;
};

// The heights covered across the whole width of the view by the stage's sprites on `layer`,
// joined where they meet.
std::vector<Span> FullWidthSpans(Stage* stage, const std::string& layer) {
    std::vector<Span> spans;
    for (SpriteRenderer* r : stage->gameObject()->GetComponentsInChildren<SpriteRenderer>()) {
        if (!r->gameObject()->activeInHierarchy() || r->sortingLayerName() != layer || !r->sprite) continue;
        const Sprite& s = *r->sprite;
        const Vector2 size = r->drawMode == SpriteDrawMode::Simple ? s.size() : r->size;
        const Vector3 at = r->transform()->position(), scale = r->transform()->lossyScale();
        const Vector2 min = -s.pivot * size;
        const float x0 = at.x + min.x * scale.x, x1 = x0 + size.x * scale.x;
        const float y0 = at.y + min.y * scale.y, y1 = y0 + size.y * scale.y;
        if (x0 <= -kHalfWidth && x1 >= kHalfWidth) spans.push_back({y0, y1});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
    std::vector<Span> joined;
    for (const Span& s : spans) {
        if (!joined.empty() && s.lo <= joined.back().hi + 0.01f) joined.back().hi = std::max(joined.back().hi, s.hi);
        else joined.push_back(s);
    }
    return joined;
}

class TallPhoneScenery : public GameHarness {
protected:
    void BeforeSceneLoads() override { Screen::SetSize(kWidth, kHeight); }
    void TearDown() override {
        Screen::SetSize(1080, 1920);
        GameHarness::TearDown();
    }
};

TEST_F(TallPhoneScenery, TheSkyAndTheEarthReachTheScreensEdges) {
    const struct {
        int mode, stage;
        const char* sky;
    } stages[] = {{1, 1, "Sky_01"}, {1, 2, "Sky_02"}, {2, 1, "Sky_03"}, {2, 11, "Sky_04"}};
    ASSERT_TRUE(StepUntil([] { return StageManager::instance()->CurrentStage() != nullptr; }, 300));
    StageManager* sm = StageManager::instance();
    for (const auto& c : stages) {
        SCOPED_TRACE(::testing::Message() << "Mode_" << c.mode << " stage " << c.stage << " (" << c.sky << ")");
        sm->SetCurrentModeNo(c.mode);
        sm->SetStageNo(c.stage);
        ASSERT_TRUE(StepUntil([&] { return !sm->isLoading && sm->CurrentStage() && sm->CurrentStageNo() == c.stage; }, 300));
        Step(2);
        ASSERT_EQ(sm->CurrentModeNo(), c.mode);
        Stage* stage = sm->CurrentStage();
        // The sky: one unbroken picture from the ground's height up past the top edge.
        bool sky = false;
        for (const Span& s : FullWidthSpans(stage, "Background")) sky |= s.lo <= 0.0f && s.hi >= kHalfHeight;
        EXPECT_TRUE(sky) << "a band above the sky";
        // The ground: its earth down past the bottom edge.
        const std::vector<Span> ground = FullWidthSpans(stage, "Ground");
        ASSERT_FALSE(ground.empty());
        EXPECT_LE(ground.front().lo, -kHalfHeight) << "a band under the ground";
    }
}

} // namespace
