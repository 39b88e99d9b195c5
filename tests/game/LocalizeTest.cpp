// Localised labels: the once-only rule, the empty-keyword warning, missing keys, labels the
// UI cannot fill, and stage markers that ask the in-stage screen for a caption.
#include "MetaFixture.h"

#include "meta/TesselLocalizeText.h"
#include "services/Localization.h"

using namespace meta_test;

namespace {

// Each test starts from the fixture's empty scene with the Strings_CN table parsed, so the
// expected texts are that table's Chinese strings.
class LocalizeTest : public MetaFixture {
protected:
    void SetUp() override {
        // The base goes first because it creates the temp folder that Configure passes to the
        // services as their data folder.
        MetaFixture::SetUp();
        Configure();
        ASSERT_TRUE(Localization::ParseTable("Strings_CN"));
    }
    TesselLocalizeText* MakeText() {
        GameObject* go = GameObject::Create("Caption");
        auto* t = go->AddComponent<TesselLocalizeText>();
        // Parenting the label under Caption gives it the path 'Caption/Label', which the
        // unsupported-label test looks for in the log.
        t->textComponent = GameObject::Create("Label", go->transform());
        return t;
    }
};

TEST_F(LocalizeTest, ASecondLocalizeKeepsTheFirstText) {
    std::map<std::string, std::string> shown;
    UiHooks::setText = [&](GameObject* g, const std::string& text) {
        shown[g->name] = text;
        return true;
    };
    TesselLocalizeText* t = MakeText();
    t->Localize("Help");
    EXPECT_TRUE(t->_Localized);
    EXPECT_EQ(shown["Label"], "救救我！");
    t->Localize("Next");
    EXPECT_EQ(shown["Label"], "救救我！");
    EXPECT_EQ(t->text, "救救我！");
}

TEST_F(LocalizeTest, AnEmptyKeywordWarnsAndLeavesTheElementOpen) {
    TesselLocalizeText* t = MakeText();
    t->Localize("");
    EXPECT_TRUE(Logged("Keyword for localization is not initialized"));
    EXPECT_FALSE(t->_Localized);
    // The empty call left _Localized false, so this one still gets through and sets the text.
    t->Localize("Retry");
    EXPECT_EQ(t->text, "重试");
}

TEST_F(LocalizeTest, AMissingKeyShowsWhatTheTableAnswers) {
    TesselLocalizeText* t = MakeText();
    t->Localize("No_Such_Key");
    // For an unknown key the table answers with the key itself.
    EXPECT_EQ(t->text, "No_Such_Key");
}

TEST_F(LocalizeTest, AnObjectWithoutALabelIsReportedAndMarkedDone) {
    // Returning false plays the part of an object whose label cannot take text.
    UiHooks::setText = [](GameObject*, const std::string&) { return false; };
    TesselLocalizeText* t = MakeText();
    t->Localize("Play");
    EXPECT_TRUE(Logged("'Caption/Label' has no text label of a supported kind"));
    EXPECT_TRUE(t->_Localized);
    t->textComponent.reset();
    // Cleared by hand, or the once-only rule would stop the second call before it could report the
    // missing textComponent.
    t->_Localized = false;
    t->Localize("Play");
    EXPECT_TRUE(Logged("TesselLocalizeText on 'Caption'"));
}

TEST_F(LocalizeTest, AKeywordSetInTheSceneIsLocalisedAtStart) {
    TesselLocalizeText* t = MakeText();
    t->keyword = "Shop";
    // The keyword is set before the first frame, so start-up finds it without a call to Localize.
    Frames(1);
    EXPECT_EQ(t->text, "商店");
}

TEST_F(LocalizeTest, StageMarkersAskTheScreenOnlyWithAKeyword) {
    int shown = 0, hidden = 0;
    LocalizeUIText::showText = [&](LocalizeUITextType type, Transform* parent, const std::string& key, Vector3 pos) {
        ++shown;
        EXPECT_EQ(type, LocalizeUITextType::Text_Bubble);
        EXPECT_EQ(key, "Help");
        EXPECT_EQ(parent->gameObject()->name, "Marker");
        // World position: the root's x of 2 plus the marker's local 0.5. A local position would
        // give 0.5.
        EXPECT_FLOAT_EQ(pos.x, 2.5f);
    };
    LocalizeUIText::hideText = [&](Transform*) { ++hidden; };
    GameObject* root = GameObject::Create("Stage");
    root->transform()->SetPosition(Vector3(2, 0, 0));
    GameObject* go = GameObject::Create("Marker", root->transform());
    go->transform()->SetLocalPosition(Vector3(0.5f, 1, 0));
    auto* marker = go->AddComponent<LocalizeUIText>();
    marker->ActiveOn();
    marker->ActiveOff();
    // Both hooks are already set, so zero counts show that the missing keyword held the calls
    // back.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 0);
    marker->keyword = "Help";
    marker->textType = LocalizeUITextType::Text_Bubble;
    marker->ActiveOn();
    marker->ActiveOff();
    // The checks inside showText run only when it is called, so this count also proves they ran.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

} // namespace
