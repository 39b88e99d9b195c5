#pragma once
// The game's design data: the stage list of every mode, the reward-bar items, characters,
// punches, home-base items and visitors. Read once at start-up from six CSV tables (see
// CSVReader) and read-only afterwards.
//
// The tables ship with the game and must be complete: a table that cannot be read, a stage
// table without rows, a row without one of the columns read, an int cell that is not a
// whole number or a repeated base item is a fatal data error. It is logged with the table,
// the row and the column, reported to Application (the player is told the game's data is
// damaged; a headless run fails), that table is not counted as loaded, and the finish
// callback never runs, so start-up stops instead of going on with holes in the data.
//
// Every column is read through the standard text form of its cell (CSVValue::ToString):
// a text column given 007 stores "7", an int column given 1.5 is an error.
#include "core/GameEnums.h"
#include "core/SceneSingleton.h"
#include "data/CSVParser.h"
#include "data/OrderedMap.h"
#include "engine/resources/TypeRegistry.h"

#include <functional>
#include <string>
#include <vector>

// One stage ("Table/Table_Stage"). The rows of a mode come in play order; look-ups by
// stage number use the row's 1-based position among the mode's rows.
struct TableStageInfo {
    int mode = 0;       // "Mode"
    int group = 0;      // "Group": page of stages within the mode
    int index = 0;      // "Index": stage number within the mode
    int stageNoA = 0;   // "TypeA": kept, unused
    int stageNoB = 0;   // "TypeB": file number of the stage content
    std::string bg;     // "Bg": the group's background (first row of a group counts)
};

// One reward-bar item ("Table/Table_Reward"), in award order.
struct TableRewardInfo {
    int index = 0;                      // "Index"
    ItemType itemType = ItemType::None; // "ItemType": Ch, Punch or BaseSub
    int id = 0;                         // "Id"
    int getStep = 0;                    // "GetStep": kept, unused
};

// One playable character ("Table/Table_Ch").
struct TableChInfo {
    int id = 0;
    std::string name;   // resource name of the character
    std::string image;  // resource name of its picture
    int getType = 0;    // 1 starter, 2 reward-bar item, 3 shop item
    PriceType priceType = PriceType::None;
    int price = 0;
};

// One punch ("Table/Table_Punch"): a character row plus the fist's resource name.
struct TablePunchInfo {
    int id = 0;
    std::string name;       // resource name of the weapon
    std::string punchName;  // resource name of the fist in the hand
    std::string image;
    int getType = 0;
    PriceType priceType = PriceType::None;
    int price = 0;
};

// One home-base item ("Table/Table_BaseItem"); its key (BaseItemType, Index) is not stored.
struct TableBaseItemInfo {
    std::string name;
    std::string image;
    PriceType priceType = PriceType::None;
    int price = 0;
};

// One visitor ("Table/Table_Visitor").
struct TableVisitorInfo {
    int id = 0;
    std::string name;
    std::string image;
    int rewardGold = 0;
};

class TableManager : public SceneSingleton<TableManager> {
public:
    using BaseItemMap = OrderedMap<BaseItemType, OrderedMap<int, TableBaseItemInfo>>;

    // Reads the six tables, then calls `finish` once, when the last one is in; never when
    // one of them is broken (see above).
    void LoadGameTable(std::function<void()> finish);

    // The last row with the id (index for rewards), or null.
    const TableChInfo* GetChInfo(int id) const;
    const TablePunchInfo* GetPunchInfo(int id) const;
    const TableRewardInfo* GetRewardInfo(int index) const;
    const TableVisitorInfo* GetVisitorInfo(int id) const;
    // Null when the kind or the Index is absent.
    const TableBaseItemInfo* GetBaseItemInfo(BaseItemType roomItemType, int index) const;

    // For a mode without rows: 0, 1, 1, 0, empty, empty, empty, 0 and "". ModeStageNo and
    // ModeStageGroupNo also answer 1 for n outside 1..count (callers stay inside it).
    int GetModeStageCount(int mode) const;
    int ModeStageNo(int mode, int n) const;
    int ModeStageGroupNo(int mode, int n) const;
    int GetModeRateAllCount(int mode) const;
    std::vector<int> GetModeGroups(int mode) const;
    std::vector<int> GetModeGroupStageIndexs(int mode, int group) const;
    std::vector<int> GetModeStageIndexs(int mode) const;
    // Stage number (1-based position) of the group's last row; 0 when the group has none.
    int GetModeGroupLastStageNo(int mode, int group) const;
    std::string GetGroupBg(int mode, int groupNo) const;

    const OrderedMap<int, std::vector<TableStageInfo>>& ModeInfos() const { return modeInfos; }
    // Mode numbers in order of first appearance in the stage table.
    const std::vector<int>& ModeNums() const { return modeNums; }
    const std::vector<TableRewardInfo>& RewardInfoList() const { return rewardInfoList; }
    const std::vector<TableChInfo>& ChInfoList() const { return chInfoList; }
    const std::vector<TablePunchInfo>& PunchInfoList() const { return punchInfoList; }
    const BaseItemMap& BaseItemInfoList() const { return roomItemInfoList; }
    const std::vector<TableVisitorInfo>& VisitorInfoList() const { return visitorInfoList; }

    static constexpr const char* kStageTable = "Table/Table_Stage";
    static constexpr const char* kRewardTable = "Table/Table_Reward";
    static constexpr const char* kChTable = "Table/Table_Ch";
    static constexpr const char* kPunchTable = "Table/Table_Punch";
    static constexpr const char* kBaseItemTable = "Table/Table_BaseItem";
    static constexpr const char* kVisitorTable = "Table/Table_Visitor";

    // Table loads still outstanding.
    int loadCount = 0;

    static void Reflect(TypeBuilder<TableManager>&) {}

private:
    void Read(const char* table, bool (TableManager::*handler)(const char*, const CSVRows&));
    bool LoadStageTable(const char* table, const CSVRows& rows);
    bool LoadRewardTable(const char* table, const CSVRows& rows);
    bool LoadChTable(const char* table, const CSVRows& rows);
    bool LoadPunchTable(const char* table, const CSVRows& rows);
    bool LoadBaseItemTable(const char* table, const CSVRows& rows);
    bool LoadVisitorTable(const char* table, const CSVRows& rows);
    void TableLoaded();
    const std::vector<TableStageInfo>* StageRows(int mode) const;

    OrderedMap<int, std::vector<TableStageInfo>> modeInfos;
    std::vector<int> modeNums;
    std::vector<TableRewardInfo> rewardInfoList;
    std::vector<TableChInfo> chInfoList;
    std::vector<TablePunchInfo> punchInfoList;
    BaseItemMap roomItemInfoList;
    std::vector<TableVisitorInfo> visitorInfoList;
    std::vector<std::function<void()>> loadList;
    std::function<void()> LoadFinish;
};
