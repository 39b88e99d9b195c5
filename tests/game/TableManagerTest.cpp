// The design tables: the load protocol and its fatal errors, the look-ups and their
// answers for absent entries.
#include "DataFixture.h"

#include "engine/scene/Application.h"

namespace {
using data_test::DataFixture;

// Each test writes CSV text through the fixture, loads it with LoadTables and then puts questions
// to TableManager's look-ups. The default tables are written first and a test then overwrites or
// removes the one it is about, so that the others still load. LoadTables answers 1 for a finished
// load and 0 when a table stopped it, while loadCount holds the number of tables still
// outstanding. Tests that run several cases clear the scene, the captured log and the fatal error
// before each, so that no case is judged by what an earlier one left.
class TableManagerTest : public DataFixture {
protected:
    // Asks for the instance at each call instead of keeping a pointer, because some tests clear
    // the scene and load again within one body.
    TableManager* Tables() { return TableManager::instance(); }
    // Default tables with the stage table replaced; loaded.
    void LoadWithStages(const std::string& stageRows) {
        // The defaults have to be written before the stage table; the other way round they would
        // replace the rows under test. The ASSERT below leaves only this helper when it fails, so
        // the calling test still runs on to its own checks.
        WriteDefaultTables();
        WriteTable("Table_Stage", "Mode,Group,Index,TypeA,TypeB,Bg\n" + stageRows);
        ASSERT_EQ(LoadTables(), 1);
    }
};

TEST_F(TableManagerTest, LoadsAllSixTablesAndFinishesOnce) {
    WriteDefaultTables();
    EXPECT_EQ(LoadTables(), 1);
    TableManager* t = Tables();
    // The counter runs down by one for each table that loads, so zero means that all six arrived.
    // One broken table would leave it at 1.
    EXPECT_EQ(t->loadCount, 0);
    EXPECT_EQ(t->ModeNums(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t->GetModeStageCount(1), 6);
    EXPECT_EQ(t->RewardInfoList().size(), 4u);
    EXPECT_EQ(t->ChInfoList().size(), 4u);
    EXPECT_EQ(t->PunchInfoList().size(), 3u);
    EXPECT_EQ(t->VisitorInfoList().size(), 4u);

    const TableRewardInfo* reward = t->GetRewardInfo(3);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->itemType, ItemType::BaseSub);
    EXPECT_EQ(reward->id, 1);
    const TablePunchInfo* punch = t->GetPunchInfo(2);
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->punchName, "Punch_02");
    EXPECT_EQ(punch->priceType, PriceType::Gold);
    EXPECT_EQ(punch->price, 500);
    const TableBaseItemInfo* sub = t->GetBaseItemInfo(BaseItemType::Sub, 2);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->name, "SubObject_02");
    EXPECT_EQ(sub->price, 300);
    EXPECT_EQ(t->GetVisitorInfo(4)->rewardGold, 400);
    EXPECT_EQ(t->ModeStageNo(2, 2), 12);
    EXPECT_EQ(t->ModeStageGroupNo(1, 4), 2);
    EXPECT_EQ(t->GetModeRateAllCount(1), 18);
    EXPECT_EQ(t->GetGroupBg(1, 2), "Group_02");
    // Indexes run on through a mode's groups instead of starting again: the second group of mode 3
    // begins at 6.
    EXPECT_EQ(t->GetModeGroupStageIndexs(3, 2), (std::vector<int>{6, 7, 8, 9, 10}));
}

TEST_F(TableManagerTest, AbsentEntries) {
    WriteDefaultTables();
    ASSERT_EQ(LoadTables(), 1);
    TableManager* t = Tables();
    EXPECT_EQ(t->GetChInfo(99), nullptr);
    // Ids are matched against the rows and are not positions in the list, so 0 finds nothing
    // although the punch list is filled.
    EXPECT_EQ(t->GetPunchInfo(0), nullptr);
    EXPECT_EQ(t->GetRewardInfo(99), nullptr);
    EXPECT_EQ(t->GetVisitorInfo(99), nullptr);
    EXPECT_EQ(t->GetBaseItemInfo(BaseItemType::Main, 99), nullptr);
    EXPECT_EQ(t->GetBaseItemInfo(BaseItemType::Punch, 1), nullptr);
    // A mode without rows.
    EXPECT_EQ(t->GetModeStageCount(7), 0);
    EXPECT_EQ(t->GetModeRateAllCount(7), 0);
    // The two number look-ups fall back to 1, not 0, for an unknown mode. A caller can't tell from
    // a 1 that the mode exists; GetModeStageCount, which answers 0, does tell.
    EXPECT_EQ(t->ModeStageNo(7, 1), 1);
    EXPECT_EQ(t->ModeStageGroupNo(7, 1), 1);
    EXPECT_TRUE(t->GetModeGroups(7).empty());
    EXPECT_TRUE(t->GetModeStageIndexs(7).empty());
    EXPECT_TRUE(t->GetModeGroupStageIndexs(7, 1).empty());
    EXPECT_EQ(t->GetGroupBg(7, 1), "");
    // Mode 1 exists here and only its group 9 does not; the answer is the same empty text as for
    // an unknown mode.
    EXPECT_EQ(t->GetGroupBg(1, 9), "");
    EXPECT_EQ(t->GetModeGroupLastStageNo(7, 1), 0);
}

TEST_F(TableManagerTest, LookupsBeforeLoadingSeeEmptyTables) {
    // LoadTables is left out on purpose: the instance can be used before any load and answers as
    // it does for absent entries.
    TableManager* t = Tables();
    EXPECT_TRUE(t->ModeNums().empty());
    EXPECT_EQ(t->GetChInfo(1), nullptr);
    EXPECT_EQ(t->GetModeStageCount(1), 0);
}

TEST_F(TableManagerTest, GroupsAndTheirLastStages) {
    // Group 1 holds indexes 1 to 3 and group 2 holds 4 and 5, so the last stages are 3 and 5. The
    // last stage is a number within the mode, not within the group, where group 2 would answer 2.
    LoadWithStages("1,1,1,1,1,A\n1,1,2,2,2,A\n1,1,3,3,3,A\n1,2,4,4,4,B\n1,2,5,5,5,B\n");
    EXPECT_EQ(Tables()->GetModeGroups(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(Tables()->GetModeGroupLastStageNo(1, 1), 3);
    EXPECT_EQ(Tables()->GetModeGroupLastStageNo(1, 2), 5);
}

TEST_F(TableManagerTest, GroupsComeBackInTableOrder) {
    // Group 2 comes first in the rows, so a sorted answer would be 1, 2 and fail. The background
    // is still found by the group's number, not by its place: group 1 is listed second and answers
    // "First".
    LoadWithStages("1,2,1,1,1,Second\n1,2,2,2,2,Second\n1,1,3,3,3,First\n");
    EXPECT_EQ(Tables()->GetModeGroups(1), (std::vector<int>{2, 1}));
    EXPECT_EQ(Tables()->GetGroupBg(1, 1), "First");
    EXPECT_EQ(Tables()->GetModeGroupLastStageNo(1, 2), 2);
}

TEST_F(TableManagerTest, AModeSplitIntoRunsKeepsAllItsRowsInOrder) {
    // A row of mode 2 interrupts the rows of mode 1. Rows have to be gathered by mode number;
    // starting a new entry at each change of mode would list mode 1 twice or lose the rows of one
    // run.
    LoadWithStages("1,1,1,1,1,A\n2,1,1,1,21,C\n1,1,2,2,2,A\n1,2,3,3,3,B\n");
    EXPECT_EQ(Tables()->ModeNums(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Tables()->GetModeStageCount(1), 3);
    EXPECT_EQ(Tables()->GetModeStageIndexs(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Tables()->ModeStageNo(1, 3), 3);
    // The row of mode 2 has Index 1 and TypeB 21, so this answer comes from the TypeB column.
    EXPECT_EQ(Tables()->ModeStageNo(2, 1), 21);
}

TEST_F(TableManagerTest, RepeatedIndexesAreListedOnce) {
    LoadWithStages("1,1,1,1,1,A\n1,1,1,1,1,A\n1,2,2,2,2,B\n");
    // The count is of rows and the list is of distinct indexes, so here 3 stands beside a list of
    // two. Don't use one as the size of the other.
    EXPECT_EQ(Tables()->GetModeStageCount(1), 3);
    EXPECT_EQ(Tables()->GetModeStageIndexs(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(Tables()->GetModeGroupStageIndexs(1, 1), (std::vector<int>{1}));
}

TEST_F(TableManagerTest, DuplicateIdsAnswerTheLastRow) {
    WriteDefaultTables();
    // Both rows carry id 7, and the later one must win the look-up by id.
    WriteTable("Table_Ch", "Id,Name,Image,GetType,PriceType,Price\n7,First,A,3,1,10\n7,Second,B,3,1,20\n");
    WriteTable("Table_Visitor", "Id,Name,Image,RewardGold\n2,A,A,1\n2,B,B,2\n");
    ASSERT_EQ(LoadTables(), 1);
    EXPECT_EQ(Tables()->GetChInfo(7)->name, "Second");
    EXPECT_EQ(Tables()->GetVisitorInfo(2)->rewardGold, 2);
}

TEST_F(TableManagerTest, NoSubRows) {
    WriteDefaultTables();
    WriteTable("Table_BaseItem", "BaseItemType,Index,Name,Image,PriceType,Price\n1,1,M,M,1,100\n");
    ASSERT_EQ(LoadTables(), 1);
    // With no Sub rows at all, 0 and the small indexes must each answer null instead of reaching
    // into an empty list.
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Tables()->GetBaseItemInfo(BaseItemType::Sub, n), nullptr);
    EXPECT_NE(Tables()->GetBaseItemInfo(BaseItemType::Main, 1), nullptr);
}

TEST_F(TableManagerTest, TextColumnsSeeTheStandardFormOfNumbers) {
    WriteDefaultTables();
    // A cell that reads as a number reaches a text column in its shortest form: 007 becomes "7"
    // and 1.50 becomes "1.5". A name made only of digits therefore loses its leading zeros, while
    // Group_01 is no number and stays as written.
    WriteTable("Table_Ch", "Id,Name,Image,GetType,PriceType,Price\n1,007,1.50,1,0,0\n");
    WriteTable("Table_Stage", "Mode,Group,Index,TypeA,TypeB,Bg\n1,1,1,1,1,Group_01\n");
    ASSERT_EQ(LoadTables(), 1);
    EXPECT_EQ(Tables()->GetChInfo(1)->name, "7");
    EXPECT_EQ(Tables()->GetChInfo(1)->image, "1.5");
    EXPECT_EQ(Tables()->GetGroupBg(1, 1), "Group_01");
}

TEST_F(TableManagerTest, ShippedStyleFileWithMarkAndCrLf) {
    WriteDefaultTables();
    // The mark must be dropped or the first column would not be called Id, and the CR must go or
    // the last would not be RewardGold. In the literal, a hex escape swallows every hex digit
    // after it, so a heading starting with A to F would need its own string literal behind the
    // mark.
    WriteTable("Table_Visitor", "\xEF\xBB\xBFId,Name,Image,RewardGold\r\n1,Visitor_01,Visitor_01,100\r\n");
    ASSERT_EQ(LoadTables(), 1);
    EXPECT_EQ(Tables()->VisitorInfoList().size(), 1u);
    EXPECT_EQ(Tables()->GetVisitorInfo(1)->name, "Visitor_01");
}

// One damaged table for each case, with the pieces of log text that must all appear.
struct FatalCase {
    const char* what;
    const char* table;   // file name under Table/
    const char* content; // null: the file is removed
    std::vector<const char*> logged;
};

TEST_F(TableManagerTest, BrokenTablesStopTheStartUpAndSayWhere) {
    std::vector<FatalCase> cases = {
        {"missing table", "Table_Reward", nullptr, {"no file Table/Table_Reward", "Table/Table_Reward could not be read"}},
        {"bad int cell", "Table_Stage", "Mode,Group,Index,TypeA,TypeB,Bg\n1,1,1,1,1,A\n1,x,2,2,2,A\n",
         {"Table/Table_Stage row 2 (line 3), column \"Group\": \"x\" is not a whole number"}},
        {"float in an int column", "Table_Ch", "Id,Name,Image,GetType,PriceType,Price\n1,A,A,1,0,9.5\n",
         {"Table/Table_Ch row 1 (line 2), column \"Price\": \"9.5\" is not a whole number"}},
        {"missing column", "Table_Punch", "Id,Name,Image,GetType,PriceType,Price\n1,A,A,1,0,0\n",
         {"Table/Table_Punch row 1 (line 2), column \"PunchName\": the column is missing"}},
        {"short row", "Table_Visitor", "Id,Name,Image,RewardGold\n1,A,A,100\n2,B\n",
         {"Table/Table_Visitor row 2 (line 3), column \"Image\": the column is missing"}},
        {"repeated base item", "Table_BaseItem", "BaseItemType,Index,Name,Image,PriceType,Price\n2,1,A,A,1,1\n2,1,B,B,1,1\n",
         {"Table/Table_BaseItem row 2 (line 3), column \"Index\": BaseItemType 2 Index 1 is already listed in row 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene::Current().Clear();
        // A message captured in an earlier case could otherwise satisfy the check of this one.
        Log::ClearCaptured();
        // Writing all the defaults again also repairs the table that the previous case damaged or
        // removed.
        WriteDefaultTables();
        if (c.content) WriteTable(c.table, c.content);
        else RemoveTable(c.table);
        Application::ResetFatalError();
        EXPECT_EQ(LoadTables(), 0);
        EXPECT_EQ(Tables()->loadCount, 1); // the five good tables counted down
        for (const char* line : c.logged) EXPECT_TRUE(Log::CapturedContains(line)) << line;
        EXPECT_NE(Application::fatalError().find(std::string("Table/") + c.table), std::string::npos)
            << "the start-up is reported as stopped, naming the table: " << Application::fatalError();
    }
}

// Without stages every returning player would look like a new one, and the first clear
// would write over their progress: a stage table without rows is as fatal as a broken one.
TEST_F(TableManagerTest, AStageTableWithoutRowsStopsTheStartUp) {
    // The third and fourth cases do have good rows, but behind a blank line: the blank line ends
    // the table, so those rows are not read.
    const std::pair<const char*, const char*> cases[] = {
        {"an empty file", ""},
        {"only the column names", "Mode,Group,Index,TypeA,TypeB,Bg\n"},
        {"a blank line right after the column names", "Mode,Group,Index,TypeA,TypeB,Bg\n\n1,1,1,1,1,A\n2,1,1,1,1,A\n"},
        {"the shipped form: mark, CR LF, then a blank line", "\xEF\xBB\xBFMode,Group,Index,TypeA,TypeB,Bg\r\n\r\n1,1,1,1,1,A\r\n"},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        Scene::Current().Clear();
        Application::ResetFatalError();
        Log::ClearCaptured();
        WriteDefaultTables();
        WriteTable("Table_Stage", content);
        EXPECT_EQ(LoadTables(), 0);
        EXPECT_TRUE(Tables()->ModeNums().empty());
        EXPECT_TRUE(Log::CapturedContains("Table/Table_Stage has no rows"));
        // The whole text is compared here, so a change of wording breaks this test, while the one
        // above only looks for the table's name.
        EXPECT_EQ(Application::fatalError(), "Table/Table_Stage: damaged");
    }
}

TEST_F(TableManagerTest, AnEmptyTableIsNotAnError) {
    WriteDefaultTables();
    // Having no rows is fatal for the stage table alone among the two tried; rewards may be empty,
    // and the load still finishes.
    WriteTable("Table_Reward", "Index,ItemType,Id,GetStep\n");
    EXPECT_EQ(LoadTables(), 1);
    EXPECT_TRUE(Tables()->RewardInfoList().empty());
}
} // namespace
