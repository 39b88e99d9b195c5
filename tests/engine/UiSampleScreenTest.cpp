// The shipped sample screen loads cleanly from its file (nested cell prefabs, references,
// sliced pictures, both scripts of text) and works: the list holds 30 cells and scrolls.
#include "UiFixture.h"

#include "engine/resources/Resources.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <string>

namespace {

class UiSampleScreen : public UiFixture {};

TEST_F(UiSampleScreen, LoadsAndScrolls) {
    std::vector<std::string> errors;
    const int listener = Log::Subscribe([&](const std::string& m, const std::string&, LogType t) {
        if (t != LogType::Info) errors.push_back(m);
    });
    GameObject* screen = Prefab::Instantiate(Resources::Load<PrefabAsset>("Prefab/UI/Sample_Screen"));
    Frames();
    Log::Unsubscribe(listener);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    Transform* content = screen->transform()->Find("Safe/Panel/List/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->childCount(), 30);
    auto* label = content->Find("Cell_30/Label")->gameObject()->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "第 30 关  Stage 30");
    EXPECT_FALSE(content->Find("Cell_30")->gameObject()->GetComponent<Button>()->interactable);

    ScrollRect* list = screen->GetComponentInChildren<ScrollRect>();
    ASSERT_NE(list, nullptr);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1.0f, 1e-3f);
    Drag({540, 1000}, {540, 1300}, 6);
    EXPECT_LT(list->verticalNormalizedPosition(), 0.95f) << "dragged down the list";
}

} // namespace
