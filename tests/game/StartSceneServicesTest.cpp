// The start scene's service objects and the shipped Chinese string table: the "Services"
// tree loads with its references wired, and every key the game names is in the table.
#include "MetaFixture.h"

#include "engine/resources/Resources.h"
#include "meta/NotificationManager.h"
#include "meta/TimeManager.h"
#include "services/Localization.h"

#include <nlohmann/json.hpp>

#include <fstream>

using namespace meta_test;

namespace {

class StartSceneServices : public MetaFixture {
protected:
    void SetUp() override {
        MetaFixture::SetUp();
        Configure();
        savedRoot = Resources::Root();
    }
    void TearDown() override {
        Resources::SetRoot(savedRoot);
        Resources::UnloadUnusedAssets();
        MetaFixture::TearDown();
    }
    std::string savedRoot;
};

// Loads only the "Services" entry of the shipped start scene (the rest belongs to other
// screens and managers).
TEST_F(StartSceneServices, TheServicesTreeLoadsWired) {
    std::ifstream in(fs::path(savedRoot) / "Scene" / "Main.json");
    ASSERT_TRUE(in) << "no start scene under " << savedRoot;
    nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json services;
    for (auto& o : scene["objects"])
        if (o["name"] == "Services") services = o;
    ASSERT_FALSE(services.is_null()) << "the start scene has no Services object";
    fs::create_directories(dir / "assets" / "Scene");
    std::ofstream(dir / "assets" / "Scene" / "ServicesOnly.json") << nlohmann::json{{"objects", {services}}}.dump();
    Resources::SetRoot((dir / "assets").string());
    ASSERT_TRUE(Prefab::LoadScene("Scene/ServicesOnly"));

    KavoManager* k = KavoManager::instance.get();
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(k->m_tip);
    EXPECT_FALSE(k->m_tip->activeSelf());
    ASSERT_TRUE(k->m_exitPanel);
    EXPECT_FALSE(k->m_exitPanel->activeSelf());
    EXPECT_NE(k->m_exitPanel->GetComponent<ExitPanelScript>(), nullptr);
    EXPECT_NE(k->m_exitPanel->transform()->Find("bg/sure"), nullptr);
    EXPECT_NE(k->m_exitPanel->transform()->Find("bg/cancel"), nullptr);
    EXPECT_TRUE(k->m_mainHT);
    EXPECT_TRUE(k->m_bottomHT);
    ASSERT_TRUE(k->m_timeManager);
    EXPECT_EQ(k->m_timeManager->gameObject(), k->gameObject());
    EXPECT_TRUE(AppLovinManager::IsInstance() || GameObject::FindObjectOfType<AppLovinManager>());
    NotificationManager* n = GameObject::FindObjectOfType<NotificationManager>();
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->notificationDatas.size(), 3u);
    EXPECT_EQ(n->notificationDatas[0].addDay, 1);
    EXPECT_GE(n->notificationDatas[0].notiHour, 18);

    // Every notification text is in the string table.
    Resources::SetRoot(savedRoot);
    ASSERT_TRUE(Localization::ParseTable("Strings_CN"));
    for (auto& d : n->notificationDatas) {
        EXPECT_TRUE(Localization::Has(d.keyword_Title)) << d.keyword_Title;
        EXPECT_TRUE(Localization::Has(d.keyword_Desc)) << d.keyword_Desc;
    }
    Frames(2);
    EXPECT_FALSE(Logged("SceneSingleton Instance Init ERROR"));
}

TEST_F(StartSceneServices, TheChineseTableHasTheLabelsTheGameUses) {
    ASSERT_TRUE(Localization::ParseTable("Strings_CN"));
    for (auto& line : Log::Captured())
        EXPECT_EQ(line.find("Strings_CN.csv:"), line.find("Strings_CN.csv: ")) << "a row of the shipped table does not read: " << line;
    const char* keys[] = {"Help", "Tip_NoVideo", "Tip_VideoFail", "Play", "Stage", "Next", "Retry", "Skip", "Clear",
                          "Fail", "Gold", "Shop", "Settings", "HomeBase", "Challenge"};
    for (const char* key : keys) {
        EXPECT_TRUE(Localization::Has(key)) << key;
        Localization::SetLanguage("zh");
        std::string zh = Localization::Get(key);
        Localization::SetLanguage("en");
        std::string en = Localization::Get(key);
        EXPECT_NE(zh, en) << key << " has the same text in both languages";
        EXPECT_FALSE(en.empty()) << key;
    }
    Localization::SetLanguage("");
}

} // namespace
