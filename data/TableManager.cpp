/*
 * Loads the six game tables at start-up and answers look-ups from them. LoadGameTable queues one
 * load per table; Read fetches the rows and passes them to the table's handler, which checks them
 * through RowReader and stores them. Each good table lowers loadCount, and the one that brings it
 * to zero calls LoadFinish. A missing reader, an unread file or a bad row is reported as a fatal
 * error instead, so the count stays above zero and LoadFinish is not called. Look-ups that find
 * nothing return null or a fallback value.
 */
#include "data/TableManager.h"

#include "data/CSVReader.h"
#include "engine/scene/Application.h"

#include <algorithm>

namespace {
// Reads the columns of one row by name; the first problem is logged with the table, the
// row (and its line in the file: the header is line 1) and the column.
class RowReader {
public:
    RowReader(const char* table, const CSVRow& row, size_t rowIndex) : table_(table), row_(row), rowIndex_(rowIndex) {}

    bool Text(const char* column, std::string& out) {
        const CSVValue* cell = Cell(column);
        if (!cell) return false;
        out = cell->ToString();
        return true;
    }
    bool Int(const char* column, int& out) {
        const CSVValue* cell = Cell(column);
        if (!cell) return false;
        std::string text = cell->ToString();
        int32_t v = 0;
        if (!CSVValue::ParseInt32(text, v)) return Fail(column, fmt::format("\"{}\" is not a whole number", text));
        out = v;
        return true;
    }
    template <typename E> bool Enum(const char* column, E& out) {
        int v = 0;
        if (!Int(column, v)) return false;
        // Only the number itself is checked; one without an enumerator is kept as cast.
        out = static_cast<E>(v);
        return true;
    }
    bool Fail(const char* column, const std::string& what) {
        Log::Errorf("TableManager: {} row {} (line {}), column \"{}\": {}; the table is not loaded and start-up stops here",
                    table_, rowIndex_ + 1, rowIndex_ + 2, column, what);
        return false;
    }

private:
    const CSVValue* Cell(const char* column) {
        auto it = row_.find(std::string_view(column));
        if (it == row_.end()) {
            Fail(column, "the column is missing");
            return nullptr;
        }
        return &it->second;
    }

    const char* table_;
    const CSVRow& row_;
    size_t rowIndex_;
};

// The whole list is walked and a later match replaces an earlier one, so the last of several rows
// with one id wins. The pointer goes into the list and holds only until that list grows or is
// replaced.
template <typename Info>
const Info* LastWithId(const std::vector<Info>& list, int id, int Info::*key) {
    const Info* found = nullptr;
    for (const Info& info : list)
        if (info.*key == id) found = &info;
    return found;
}

// Keeps first-seen order, which the group and stage lists pass on to their callers; the search is
// linear in the list's length.
void AddOnce(std::vector<int>& list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}
} // namespace

void TableManager::LoadGameTable(std::function<void()> finish) {
    LoadFinish = std::move(finish);
    loadList.push_back([this] { Read(kStageTable, &TableManager::LoadStageTable); });
    loadList.push_back([this] { Read(kRewardTable, &TableManager::LoadRewardTable); });
    loadList.push_back([this] { Read(kChTable, &TableManager::LoadChTable); });
    loadList.push_back([this] { Read(kPunchTable, &TableManager::LoadPunchTable); });
    loadList.push_back([this] { Read(kBaseItemTable, &TableManager::LoadBaseItemTable); });
    loadList.push_back([this] { Read(kVisitorTable, &TableManager::LoadVisitorTable); });
    // Set before the first read: the reader may call back before ReadNew returns.
    loadCount = static_cast<int>(loadList.size());
    // The loop runs over a copy, so it stays valid if a callback that fires during a load changes
    // loadList.
    auto loads = loadList;
    for (auto& load : loads) load();
}

void TableManager::Read(const char* table, bool (TableManager::*handler)(const char*, const CSVRows&)) {
    CSVReader* reader = CSVReader::instance();
    if (!reader) {
        Log::Errorf("TableManager: no table reader for {}; start-up stops here", table);
        Application::ReportFatalError(fmt::format("{}: no table reader", table));
        return;
    }
    // The callback tests the Ref instead of capturing this, so rows that arrive after the manager
    // is gone are dropped.
    Ref<TableManager> self(this);
    reader->ReadNew(table, [self, table, handler](std::optional<CSVRows> rows) {
        TableManager* tm = self.get();
        if (!tm) return;
        if (!rows) {
            Log::Errorf("TableManager: table {} could not be read; start-up stops here", table);
            Application::ReportFatalError(fmt::format("{}: could not be read", table));
            return;
        }
        if ((tm->*handler)(table, *rows)) tm->TableLoaded();
        else Application::ReportFatalError(fmt::format("{}: damaged", table));
    });
}

void TableManager::TableLoaded() {
    // From 6, the sixth good table reaches 0. A table that failed does not get here, so the others
    // cannot finish the loading without it.
    if (--loadCount != 0) return;
    Log::Info("TableManager: every table is loaded");
    if (LoadFinish) LoadFinish();
}

// Each handler reads the whole table first and keeps it only when every row is good.

bool TableManager::LoadStageTable(const char* table, const CSVRows& rows) {
    // Without stages every player would look like a new one (no mode, no progress loaded)
    // and the first clear would write over what they had.
    if (rows.empty()) {
        Log::Errorf("TableManager: {} has no rows (empty, only the column names, or a blank line right after "
                    "them); the table is not loaded and start-up stops here",
                    table);
        return false;
    }
    std::vector<TableStageInfo> read;
    for (size_t r = 0; r < rows.size(); ++r) {
        RowReader c(table, rows[r], r);
        TableStageInfo s;
        // The || chain stops at the first bad column, so one problem is logged and the rows read
        // so far are dropped.
        if (!c.Int("Mode", s.mode) || !c.Int("Group", s.group) || !c.Int("Index", s.index) || !c.Int("TypeA", s.stageNoA) ||
            !c.Int("TypeB", s.stageNoB) || !c.Text("Bg", s.bg))
            return false;
        read.push_back(std::move(s));
    }
    modeNums.clear();
    // Rows are sorted into their modes in file order. ModeStageNo and ModeStageGroupNo count by a
    // row's position in its mode, so moving a row within the mode shifts those positions.
    for (auto& s : read) {
        AddOnce(modeNums, s.mode);
        modeInfos[s.mode].push_back(std::move(s));
    }
    return true;
}

bool TableManager::LoadRewardTable(const char* table, const CSVRows& rows) {
    // An empty table is accepted here: the loop does not run, nothing is added and the table still
    // counts as loaded.
    std::vector<TableRewardInfo> read;
    for (size_t r = 0; r < rows.size(); ++r) {
        RowReader c(table, rows[r], r);
        TableRewardInfo s;
        if (!c.Int("Index", s.index) || !c.Enum("ItemType", s.itemType) || !c.Int("Id", s.id) || !c.Int("GetStep", s.getStep))
            return false;
        read.push_back(s);
    }
    rewardInfoList.insert(rewardInfoList.end(), read.begin(), read.end());
    return true;
}

bool TableManager::LoadChTable(const char* table, const CSVRows& rows) {
    std::vector<TableChInfo> read;
    for (size_t r = 0; r < rows.size(); ++r) {
        RowReader c(table, rows[r], r);
        TableChInfo s;
        if (!c.Int("Id", s.id) || !c.Text("Name", s.name) || !c.Text("Image", s.image) || !c.Int("GetType", s.getType) ||
            !c.Enum("PriceType", s.priceType) || !c.Int("Price", s.price))
            return false;
        read.push_back(std::move(s));
    }
    // Appended rather than assigned; through LastWithId a later row overrides an earlier one of
    // the same Id.
    chInfoList.insert(chInfoList.end(), read.begin(), read.end());
    return true;
}

bool TableManager::LoadPunchTable(const char* table, const CSVRows& rows) {
    std::vector<TablePunchInfo> read;
    for (size_t r = 0; r < rows.size(); ++r) {
        RowReader c(table, rows[r], r);
        TablePunchInfo s;
        if (!c.Int("Id", s.id) || !c.Text("Name", s.name) || !c.Text("Image", s.image) || !c.Text("PunchName", s.punchName) ||
            !c.Int("GetType", s.getType) || !c.Enum("PriceType", s.priceType) || !c.Int("Price", s.price))
            return false;
        read.push_back(std::move(s));
    }
    punchInfoList.insert(punchInfoList.end(), read.begin(), read.end());
    return true;
}

bool TableManager::LoadBaseItemTable(const char* table, const CSVRows& rows) {
    BaseItemMap read;
    OrderedMap<BaseItemType, OrderedMap<int, size_t>> rowOf; // for the duplicate message
    for (size_t r = 0; r < rows.size(); ++r) {
        RowReader c(table, rows[r], r);
        BaseItemType type = BaseItemType::None;
        int index = 0;
        TableBaseItemInfo s;
        if (!c.Enum("BaseItemType", type) || !c.Int("Index", index) || !c.Text("Name", s.name) || !c.Text("Image", s.image) ||
            !c.Enum("PriceType", s.priceType) || !c.Int("Price", s.price))
            return false;
        // A pair of type and Index may occur once. If the first was at r = 4, the message names
        // row 5. The check comes before insert, which would otherwise keep the first row and drop
        // the second without a word.
        if (const size_t* first = rowOf[type].find(index))
            return c.Fail("Index", fmt::format("BaseItemType {} Index {} is already listed in row {}", static_cast<int>(type), index, *first + 1));
        rowOf[type].insert(index, r);
        read[type].insert(index, std::move(s));
    }
    roomItemInfoList = std::move(read);
    return true;
}

bool TableManager::LoadVisitorTable(const char* table, const CSVRows& rows) {
    std::vector<TableVisitorInfo> read;
    for (size_t r = 0; r < rows.size(); ++r) {
        RowReader c(table, rows[r], r);
        TableVisitorInfo s;
        if (!c.Int("Id", s.id) || !c.Text("Name", s.name) || !c.Text("Image", s.image) || !c.Int("RewardGold", s.rewardGold))
            return false;
        read.push_back(std::move(s));
    }
    // Assigned, not appended, so the list holds just this table's rows; two rows with one Id are
    // both kept and the later one is found.
    visitorInfoList = std::move(read);
    return true;
}

// ---- look-ups ---------------------------------------------------------------------------

const TableChInfo* TableManager::GetChInfo(int id) const { return LastWithId(chInfoList, id, &TableChInfo::id); }
const TablePunchInfo* TableManager::GetPunchInfo(int id) const { return LastWithId(punchInfoList, id, &TablePunchInfo::id); }
const TableRewardInfo* TableManager::GetRewardInfo(int index) const {
    return LastWithId(rewardInfoList, index, &TableRewardInfo::index);
}
const TableVisitorInfo* TableManager::GetVisitorInfo(int id) const {
    return LastWithId(visitorInfoList, id, &TableVisitorInfo::id);
}

// Two steps, type and then Index; null when either is absent.
const TableBaseItemInfo* TableManager::GetBaseItemInfo(BaseItemType roomItemType, int index) const {
    const auto* kind = roomItemInfoList.find(roomItemType);
    return kind ? kind->find(index) : nullptr;
}

// Null for a mode without rows; the look-ups below turn that into 0, 1 or an empty result.
const std::vector<TableStageInfo>* TableManager::StageRows(int mode) const { return modeInfos.find(mode); }

int TableManager::GetModeStageCount(int mode) const {
    const auto* rows = StageRows(mode);
    return rows ? static_cast<int>(rows->size()) : 0;
}

// n counts the mode's rows from 1 and is not the Index column: n = 3 reads element 2 and returns
// its TypeB. An unknown mode, or an n outside 1 to the row count, gives 1.
int TableManager::ModeStageNo(int mode, int n) const {
    const auto* rows = StageRows(mode);
    if (!rows || n < 1 || n > static_cast<int>(rows->size())) return 1;
    return (*rows)[n - 1].stageNoB;
}

int TableManager::ModeStageGroupNo(int mode, int n) const {
    const auto* rows = StageRows(mode);
    if (!rows || n < 1 || n > static_cast<int>(rows->size())) return 1;
    return (*rows)[n - 1].group;
}

// Three stars is the most a stage can earn, so 20 stages give 60.
int TableManager::GetModeRateAllCount(int mode) const { return 3 * GetModeStageCount(mode); }

std::vector<int> TableManager::GetModeGroups(int mode) const {
    std::vector<int> out;
    if (const auto* rows = StageRows(mode))
        for (const auto& s : *rows) AddOnce(out, s.group);
    return out;
}

// Gives Index values, not positions; Item_Group makes one cell per value, so a repeated Index
// yields a single cell.
std::vector<int> TableManager::GetModeGroupStageIndexs(int mode, int group) const {
    std::vector<int> out;
    if (const auto* rows = StageRows(mode))
        for (const auto& s : *rows)
            if (s.group == group) AddOnce(out, s.index);
    return out;
}

std::vector<int> TableManager::GetModeStageIndexs(int mode) const {
    std::vector<int> out;
    if (const auto* rows = StageRows(mode))
        for (const auto& s : *rows) AddOnce(out, s.index);
    return out;
}

// Returns a position, not an Index: rows of groups 1, 1, 2, 2, 2 give 2 for group 1 and 5 for
// group 2. A group split across the table ends at its last row, and an unknown one gives 0.
int TableManager::GetModeGroupLastStageNo(int mode, int group) const {
    int last = 0;
    if (const auto* rows = StageRows(mode)) {
        int position = 0;
        for (const auto& s : *rows) {
            ++position;
            if (s.group == group) last = position;
        }
    }
    return last;
}

// The group's first row decides, even when its Bg is empty; an empty result makes Item_Group keep
// the template's picture.
std::string TableManager::GetGroupBg(int mode, int groupNo) const {
    if (const auto* rows = StageRows(mode))
        for (const auto& s : *rows)
            if (s.group == groupNo) return s.bg;
    return "";
}
