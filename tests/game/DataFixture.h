#pragma once
// A fresh world for the game-data tests: an empty scene, a settings store in a new temp
// folder, and design tables written to that folder (set as the data-file folder), so each
// test starts from a fresh install and can "restart" the game against the same store.
#include "core/GameTypes.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "engine/scene/Application.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace data_test {

namespace fs = std::filesystem;

// Small tables that every rule test can lean on. Mode 1: groups 1 (stages 1-3) and 2
// (4-6); mode 2: two stages; mode 3 (the challenge pool): group 1 indexes 1-5, group 2
// indexes 6-10.
inline const char* kStageTable =
    "Mode,Group,Index,TypeA,TypeB,Bg\n"
    "1,1,1,1,1,Group_01\n1,1,2,2,2,Group_01\n1,1,3,3,3,Group_01\n"
    "1,2,4,4,4,Group_02\n1,2,5,5,5,Group_02\n1,2,6,6,6,Group_02\n"
    "2,1,1,1,11,Group_03\n2,1,2,2,12,Group_03\n"
    "3,1,1,1,1,Group_01\n3,1,2,2,2,Group_01\n3,1,3,3,3,Group_01\n3,1,4,4,4,Group_01\n3,1,5,5,5,Group_01\n"
    "3,2,6,6,6,Group_02\n3,2,7,7,7,Group_02\n3,2,8,8,8,Group_02\n3,2,9,9,9,Group_02\n3,2,10,10,10,Group_02\n";
inline const char* kRewardTable = "Index,ItemType,Id,GetStep\n1,2,2,3\n2,3,2,3\n3,4,1,3\n4,2,3,3\n";
inline const char* kChTable =
    "Id,Name,Image,GetType,PriceType,Price\n1,Player_01,Player_01,1,0,0\n2,Player_02,Player_02,2,1,500\n"
    "3,Player_03,Player_03,3,2,1\n4,Player_04,Player_04,3,1,900\n";
inline const char* kPunchTable =
    "Id,Name,PunchName,Image,GetType,PriceType,Price\n1,Punch_01,Punch_01,Punch_01,1,0,0\n"
    "2,Punch_02,Punch_02,Punch_02,2,1,500\n3,Punch_03,Punch_03,Punch_03,3,1,700\n";
inline const char* kBaseItemTable =
    "BaseItemType,Index,Name,Image,PriceType,Price\n1,1,MainObject_01,MainObject_01,1,200\n"
    "1,2,MainObject_02,MainObject_02,1,400\n2,1,SubObject_01,SubObject_01,1,100\n2,2,SubObject_02,SubObject_02,1,300\n";
inline const char* kVisitorTable =
    "Id,Name,Image,RewardGold\n1,Visitor_01,Visitor_01,100\n2,Visitor_02,Visitor_02,200\n"
    "3,Visitor_03,Visitor_03,300\n4,Visitor_04,Visitor_04,400\n";

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        Scene::Current().Clear();
        std::string tmpl = (fs::temp_directory_path() / "data-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        savedDataPath = Application::dataPath;
        Application::dataPath = (dir / "assets").string();
        fs::create_directories(dir / "assets" / "Table");
        ASSERT_TRUE(SettingsStore::Main().Open((dir / "settings.db").string()));
        Application::ResetFatalError();
        Log::SetCapture(true);
        Log::ClearCaptured();
    }

    void TearDown() override {
        Scene::Current().Clear();
        SettingsStore::Main().Close();
        UserDataManager::remoteConfigReader = nullptr;
        UserDataManager::analyticsEvent = nullptr;
        Application::dataPath = savedDataPath;
        Application::ResetFatalError();
        Log::SetCapture(false);
        Log::ClearCaptured();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static SettingsStore& Store() { return SettingsStore::Main(); }

    // Writes Table/<name>.csv of the data-file folder, bytes as given.
    void WriteTable(const std::string& name, const std::string& bytes) {
        std::ofstream out(dir / "assets" / "Table" / (name + ".csv"), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    void RemoveTable(const std::string& name) { fs::remove(dir / "assets" / "Table" / (name + ".csv")); }

    void WriteDefaultTables() {
        WriteTable("Table_Stage", kStageTable);
        WriteTable("Table_Reward", kRewardTable);
        WriteTable("Table_Ch", kChTable);
        WriteTable("Table_Punch", kPunchTable);
        WriteTable("Table_BaseItem", kBaseItemTable);
        WriteTable("Table_Visitor", kVisitorTable);
    }

    // Loads the tables of the data-file folder; the number of finish calls.
    int LoadTables() {
        int finished = 0;
        TableManager::instance()->LoadGameTable([&] { ++finished; });
        return finished;
    }

    // Tables (the defaults unless written otherwise) and a loaded save, as at start-up.
    UserDataManager* Start() {
        if (!fs::exists(dir / "assets" / "Table" / "Table_Stage.csv")) WriteDefaultTables();
        EXPECT_EQ(LoadTables(), 1);
        int called = 0;
        UserDataManager* user = UserDataManager::instance();
        user->Load([&] { ++called; });
        EXPECT_EQ(called, 1);
        return user;
    }

    // Quits and starts again against the same store and tables.
    UserDataManager* Restart() {
        Scene::Current().Clear();
        return Start();
    }

    static size_t CapturedCount(std::string_view text) {
        size_t n = 0;
        for (auto& line : Log::Captured()) n += line.find(text) != std::string::npos;
        return n;
    }

    fs::path dir;
    std::string savedDataPath;
};

} // namespace data_test
