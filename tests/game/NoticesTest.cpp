// The notices above every screen, in the real start scene: damaged shipped data stops the
// start-up with a screen that says so (and keeps the player's save exactly as it was), and a
// settings store that cannot write shows a strip that takes no touches and goes away again.
#include "GameHarness.h"

#include "data/UserDataManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/EventSystem.h"

#include <sqlite3.h>

#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Every stored value as text, by key.
std::map<std::string, std::string> Values(const SettingsStore& store) {
    std::map<std::string, std::string> out;
    for (const auto& e : store.All()) out[e.key] = std::to_string(e.i) + "/" + e.text;
    return out;
}

// A returning player (seven stages of mode 1 cleared, some gold) meets a stage table that
// lost its rows: the copy of the shipped tables the game reads has the column names only.
class DamagedTables : public GameHarness {
protected:
    void BeforeSceneLoads() override {
        tables = dataDir() / "damaged-tables";
        fs::create_directories(tables / "Table");
        for (const auto& e : fs::directory_iterator(fs::path(Resources::Root()) / "Table"))
            fs::copy_file(e.path(), tables / "Table" / e.path().filename(), fs::copy_options::overwrite_existing);
        std::ofstream(tables / "Table" / "Table_Stage.csv", std::ios::trunc) << "Mode,Group,Index,TypeA,TypeB,Bg\r\n";
        Application::dataPath = tables.string();

        SettingsStore& s = SettingsStore::Main();
        s.SetInt("ModeInfoData", 1);
        s.SetString("ModeInfo_1", "1:3&2:3&3:2&4:3&5:3&6:3&7:3&");
        s.SetInt("LastPlayMode", 1);
        s.Save();
        before = Values(s);
    }
    void TearDown() override {
        Application::dataPath = Resources::Root();
        GameHarness::TearDown();
        std::error_code ec;
        fs::remove_all(tables, ec);
    }
    fs::path tables;
    std::map<std::string, std::string> before;
};

TEST_F(DamagedTables, StopTheStartUpWithAScreenThatSaysSoAndKeepTheSave) {
    ASSERT_TRUE(StepUntil([] { return IsActive("CanvasNotice/DataError"); }, 60)) << "no damaged-data screen";
    Step(120);
    EXPECT_TRUE(IsActive("CanvasNotice/DataError"));
    EXPECT_EQ(Text("CanvasNotice/DataError/Panel/Title"), "游戏数据已损坏");
    EXPECT_EQ(Text("CanvasNotice/DataError/Panel/TitleEn"), "The game's data is damaged");
    EXPECT_EQ(Text("CanvasNotice/DataError/Panel/Detail"), "Table/Table_Stage: damaged");
    EXPECT_TRUE(Application::hasFatalError());
    EXPECT_TRUE(Log::CapturedContains("Table/Table_Stage has no rows")) << "the detailed line stays in the log";
    EXPECT_FALSE(IsActive("Canvas/Safe/Lobby")) << "the start-up must not go on";
    EXPECT_TRUE(Screenshot((dataDir() / "damaged-data.png").string()));

    // The screen takes every touch: a tap anywhere lands on it, not on what is under it.
    GameObject* hit = EventSystem::current()->RaycastTop(DesignToScreen({540, 300}));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "DataError");

    // The daily timer keeps its own key; nothing that was stored may change.
    std::map<std::string, std::string> after = Values(SettingsStore::Main());
    for (const auto& [key, value] : before) EXPECT_EQ(after[key], value) << key;
    for (const char* slot : {"GameData", "GameItemData", "GameBaseItemData", "GameRewardData", "ChallengeModeInfo"})
        EXPECT_FALSE(SettingsStore::Main().HasKey(slot)) << slot << " was written without a load";
    ASSERT_TRUE(Tap("CanvasNotice/DataError/Panel/Quit"));
    EXPECT_TRUE(Application::quitRequested());
}

class SaveNotice : public GameHarness {
protected:
    // Another program takes the settings file's write lock (as a save tool or a backup
    // program may), so the game's writes cannot go through.
    void HoldTheLock() {
        ASSERT_EQ(sqlite3_open((dataDir() / "settings.db").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void ReleaseTheLock() {
        if (!other) return;
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
    }
    void TearDown() override {
        ReleaseTheLock();
        GameHarness::TearDown();
    }
    sqlite3* other = nullptr;
};

TEST_F(SaveNotice, ShowsWhileTheStoreCannotWriteAndTakesNoTouches) {
    Step(10);
    EXPECT_FALSE(IsActive("CanvasNotice/SaveNotice"));
    HoldTheLock();
    UserDataManager::instance()->SaveSound(false);
    Step();
    ASSERT_TRUE(IsActive("CanvasNotice/SaveNotice"));
    EXPECT_EQ(Text("CanvasNotice/SaveNotice/Text"), "无法保存进度，请检查存储空间\nProgress cannot be saved: check the free storage");
    EXPECT_TRUE(Log::CapturedContains("cannot write 'Sound'")) << "the detailed line stays in the log";
    EXPECT_EQ(SettingsStore::Main().GetInt("Sound", 1), 0) << "the value is kept in memory";

    Vector2 centre;
    ASSERT_TRUE(ScreenCentreOf(Find("CanvasNotice/SaveNotice"), centre));
    GameObject* hit = EventSystem::current()->RaycastTop(centre);
    for (GameObject* go = hit; go; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
        EXPECT_NE(go->name, "SaveNotice") << "the notice must not take the touches meant for the game";
    Step(20);
    EXPECT_TRUE(Screenshot((dataDir() / "save-notice.png").string()));

    // Retries while the lock is held fail quietly and keep the notice up.
    StepSeconds(3);
    EXPECT_TRUE(IsActive("CanvasNotice/SaveNotice"));

    // Once the other program lets go, the next retry writes everything and the notice goes.
    ReleaseTheLock();
    ASSERT_TRUE(StepUntil([] { return !IsActive("CanvasNotice/SaveNotice"); }, 4 * 60));
    SettingsStore file;
    ASSERT_TRUE(file.Open((dataDir() / "settings.db").string(), SettingsStore::OpenMode::Read));
    EXPECT_EQ(file.GetInt("Sound", 1), 0);
}

} // namespace
