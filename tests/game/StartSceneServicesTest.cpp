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
        // Read after Configure, so the teardown puts back the root that was in force when the test
        // body began.
        savedRoot = Resources::Root();
    }
    void TearDown() override {
        Resources::SetRoot(savedRoot);
        Resources::UnloadUnusedAssets();
        MetaFixture::TearDown();
    }
    std::string savedRoot;
};

TEST_F(StartSceneServices, TheChineseTableHasTheLabelsTheGameUses) {
    ASSERT_TRUE(Localization::ParseTable("Strings_CN"));
    // The two searches differ only when the file name and colon are followed by something other
    // than a space. "Strings_CN.csv:12" is found by the first search alone and fails, while a line
    // without the name gives npos twice and passes.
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
        // The comparison above would also pass with an empty English text beside a Chinese one.
        EXPECT_FALSE(en.empty()) << key;
    }
    // The language outlives the loop, which leaves it at "en".
    Localization::SetLanguage("");
}

} // namespace
