// The shipped content is whole: every stage, prefab, picture, sound, animation and string key
// that the design tables, the start scene and the prefab and stage files name is there. A name
// that is missing would otherwise show up only when a player reaches it (a stage that does
// not load, a blank picture, an untranslated label).
#include "DataFixture.h"

#include "engine/resources/PValue.h"
#include "engine/resources/Resources.h"
#include "services/Localization.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace data_test {
namespace {

// What a walk over the content found missing, one line each: "where: what".
struct Walk {
    fs::path root; // the assets folder
    // Findings pile up here instead of stopping at the first, so one failed run lists them
    // together; the tests add lines of their own beside those of Need and File.
    std::vector<std::string> missing;
    std::set<std::string> keywords; // localisation keys named by labels, with where they were seen
    // Keeps the first place a key was seen, since emplace leaves an existing entry alone.
    std::map<std::string, std::string> keywordWhere;

    // A resource path ("Image/UI/Panel", "Prefab/Prop/Crate") names a file with one of the
    // extensions the loaders read.
    bool Exists(const std::string& path) const {
        // The extension is appended to the whole path: "Image/UI/Panel" is tried as Panel.json,
        // then Panel.png and so on. One regular file is enough; it is not opened, and a folder of
        // that name does not count.
        for (const char* ext : {".json", ".png", ".wav", ".csv", ".txt"})
            if (fs::is_regular_file(root / (path + ext))) return true;
        return false;
    }
    void Need(const std::string& where, const std::string& path) {
        if (!Exists(path)) missing.push_back(where + ": " + path);
    }

    // Every asset reference ("@Image/..."), nested prefab ("prefab": "Prefab/...") and label
    // keyword in a prefab or scene file.
    void File(const std::string& rel) {
        // A file that cannot be opened and one that does not parse both end as a "does not read"
        // line, and the walk goes on with the next file.
        std::ifstream in(root / rel, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        PValue v;
        std::string error;
        if (!in || !PValue::ParseJson(text.str(), v, error)) {
            missing.push_back(rel + ": does not read (" + error + ")");
            return;
        }
        Value(rel, v);
    }
    // Goes depth-first through the whole tree with the same where, so a name found deep inside is
    // reported under its file. The items loop reaches strings in arrays, the last loop those held
    // by object members.
    void Value(const std::string& where, const PValue& v) {
        // The '@' is cut off before the lookup, so "@Image/Here" asks for Image/Here. The size
        // test skips a lone "@" and keeps the index off an empty string.
        if (v.IsString() && v.text.size() > 1 && v.text[0] == '@') Need(where, v.text.substr(1));
        for (const PValue& item : v.items) Value(where, item);
        if (!v.IsObject()) return;
        if (const PValue* prefab = v.Get("prefab"); prefab && prefab->IsString()) Need(where, prefab->text);
        // The type and the keyword must sit in the same object. A label with an empty keyword asks
        // nothing of the string table.
        if (const PValue* type = v.Get("type"); type && type->IsString() &&
                                               (type->text == "TesselLocalizeText" || type->text == "LocalizeUIText"))
            if (const PValue* key = v.Get("keyword"); key && key->IsString() && !key->text.empty()) {
                keywords.insert(key->text);
                keywordWhere.emplace(key->text, where);
            }
        for (const auto& [name, member] : v.members) Value(where, member);
    }
    // The scene and every prefab file (stages included).
    void Files() {
        File("Scene/Main.json");
        std::vector<std::string> prefabs;
        for (const auto& e : fs::recursive_directory_iterator(root / "Prefab"))
            if (e.is_regular_file() && e.path().extension() == ".json") prefabs.push_back(fs::relative(e.path(), root).string());
        // Directory iteration has no fixed order; sorting keeps the report, and the file recorded
        // for a shared key, the same from run to run.
        std::sort(prefabs.begin(), prefabs.end());
        for (const std::string& p : prefabs) File(p);
    }
    // A value the scene sets on a component of some type ("StageManager", "testModeStageCount").
    int SceneInt(const std::string& type, const std::string& field) const {
        std::ifstream in(root / "Scene" / "Main.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        PValue v;
        std::string error;
        // The result -1 stands both for a scene that does not parse and for a field that was not
        // found.
        if (!PValue::ParseJson(text.str(), v, error)) return -1;
        int found = -1;
        // A stack of pointers into v instead of recursion; they stay valid because v is not
        // changed during the loop.
        std::vector<const PValue*> todo{&v};
        while (!todo.empty()) {
            const PValue* p = todo.back();
            todo.pop_back();
            for (const PValue& item : p->items) todo.push_back(&item);
            for (const auto& [n, m] : p->members) todo.push_back(&m);
            const PValue* t = p->Get("type");
            const PValue* f = p->Get(field);
            // The search does not stop at a match: with several matching components, the one
            // visited last gives the result. The cast drops a fraction.
            if (p->IsObject() && t && t->IsString() && t->text == type && f && f->IsNumber()) found = static_cast<int>(f->number);
        }
        return found;
    }
};

// Each entry starts with a line break, so the list stands below the failure message; an empty list
// gives an empty string.
std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& line : v) s += "\n  " + line;
    return s;
}

class ShippedContent : public DataFixture {
protected:
    // The base SetUp runs first, then dataPath is pointed at the shipped assets before LoadTables
    // is called. A failed ASSERT here keeps the test body from running, so no test goes on with
    // tables that did not load.
    void SetUp() override {
        DataFixture::SetUp();
        Application::dataPath = Resources::DefaultRoot();
        ASSERT_EQ(LoadTables(), 1) << "the shipped tables load";
        walk.root = Resources::DefaultRoot();
    }
    Walk walk;
};

TEST_F(ShippedContent, EveryStageAndGroupPictureTheTablesAndTheSceneName) {
    const TableManager* tables = TableManager::instance();
    // Without this, an empty mode list would skip the loop and the stage checks would pass with
    // nothing looked at.
    ASSERT_FALSE(tables->ModeNums().empty());
    for (int mode : tables->ModeNums()) {
        const int count = tables->GetModeStageCount(mode);
        // Rows count from 1 up to and including count. The path uses the group and stage number
        // the tables give for the row: in mode 1, a row of group 2 and stage 5 needs
        // Prefab/Stage/Mode_1/Group_2/Stage_5.
        for (int n = 1; n <= count; ++n)
            walk.Need(fmt::format("Table_Stage mode {} row {}", mode, n),
                      fmt::format("Prefab/Stage/Mode_{}/Group_{}/Stage_{}", mode, tables->ModeStageGroupNo(mode, n),
                                  tables->ModeStageNo(mode, n)));
        for (int group : tables->GetModeGroups(mode)) {
            const std::string bg = tables->GetGroupBg(mode, group);
            // A blank name gets its own message; otherwise the report would show only the bare
            // folder "Image/GroupUIBG/".
            if (bg.empty()) walk.missing.push_back(fmt::format("Table_Stage mode {} group {}: no picture named", mode, group));
            else walk.Need(fmt::format("Table_Stage mode {} group {}", mode, group), "Image/GroupUIBG/" + bg);
        }
    }
    // The group-clear popup's last picture and the stage cells' star pictures.
    walk.Need("group-clear popup", "Image/GroupUIBG/Group_ComingSoon");
    for (int stars = 0; stars <= 3; ++stars) walk.Need("stage cell", fmt::format("Image/StageSelect_{}", stars));
    const int tests = walk.SceneInt("StageManager", "testModeStageCount");
    // An EXPECT, not an ASSERT: when SceneInt gives -1 the loop below runs zero times and the
    // names already found missing are still printed.
    EXPECT_GT(tests, 0) << "the scene sets the number of test stages";
    for (int n = 1; n <= tests; ++n) walk.Need("StageManager.testModeStageCount", fmt::format("Prefab/Stage/Mode_Test/Stage_{}", n));
    EXPECT_TRUE(walk.missing.empty()) << Lines(walk.missing);
}

TEST_F(ShippedContent, EveryReferenceOfTheSceneTheStagesAndThePrefabsResolves) {
    walk.Files();
    EXPECT_TRUE(walk.missing.empty()) << Lines(walk.missing);
}

TEST_F(ShippedContent, EveryCharacterPunchAndRewardOfTheTablesHasItsFiles) {
    const TableManager* tables = TableManager::instance();
    ASSERT_FALSE(tables->ChInfoList().empty());
    for (const TableChInfo& ch : tables->ChInfoList()) {
        const std::string where = fmt::format("Table_Ch id {}", ch.id);
        walk.Need(where, "Prefab/Character/" + ch.name);
        walk.Need(where, "Image/Character/" + ch.image);
    }
    ASSERT_FALSE(tables->PunchInfoList().empty());
    for (const TablePunchInfo& p : tables->PunchInfoList()) {
        const std::string where = fmt::format("Table_Punch id {}", p.id);
        walk.Need(where, "Prefab/Weapon/" + p.name);     // the launched fist
        walk.Need(where, "Prefab/Punch/" + p.punchName); // the fist in the hand
        walk.Need(where, "Image/Punch/" + p.image);
    }
    for (const TableRewardInfo& r : tables->RewardInfoList()) {
        const std::string where = fmt::format("Table_Reward index {}", r.index);
        // Each item type is looked up in its own table. A reward of a type not handled here, or
        // with an id its table lacks, leaves this false and is reported.
        bool known = false;
        if (r.itemType == ItemType::Ch) known = tables->GetChInfo(r.id) != nullptr;
        else if (r.itemType == ItemType::Punch) known = tables->GetPunchInfo(r.id) != nullptr;
        else if (r.itemType == ItemType::BaseSub) known = tables->GetBaseItemInfo(BaseItemType::Sub, r.id) != nullptr;
        if (!known) walk.missing.push_back(fmt::format("{}: item type {} id {} is in no table", where, static_cast<int>(r.itemType), r.id));
    }
    EXPECT_TRUE(walk.missing.empty()) << Lines(walk.missing);
}

TEST_F(ShippedContent, EveryLabelKeyOfTheSceneAndThePrefabsIsInTheStringTable) {
    // Files fills both keywords and missing, so an unresolved asset reference fails this test as
    // well as a missing key.
    walk.Files();
    ASSERT_FALSE(walk.keywords.empty());
    Resources::RegisterBuiltinLoaders();
    // The string table is static state. It is emptied before the parse so that a key left from
    // earlier cannot count as present, and again after the lookups so that none carries over.
    Localization::Reset();
    ASSERT_TRUE(Localization::ParseTable("Strings_CN"));
    for (const std::string& key : walk.keywords)
        if (!Localization::Has(key)) walk.missing.push_back(walk.keywordWhere[key] + ": string key " + key);
    Localization::Reset();
    EXPECT_TRUE(walk.missing.empty()) << Lines(walk.missing);
}

// The walk itself, on a small content folder with one of each fault.
TEST_F(ShippedContent, TheWalkReportsEachKindOfMissingName) {
    Walk w;
    w.root = dir / "content";
    fs::create_directories(w.root / "Scene");
    fs::create_directories(w.root / "Prefab" / "Prop");
    fs::create_directories(w.root / "Image");
    // One byte will do, since Exists checks only that the file is there. The stream is a temporary
    // that closes at the end of the statement, so the file is complete before the walk.
    std::ofstream(w.root / "Image" / "Here.png") << "x";
    std::ofstream(w.root / "Prefab" / "Prop" / "Box.json")
        << R"({"name": "Box", "components": [{"type": "SpriteRenderer", "sprite": "@Image/Here"}],
              "children": [{"prefab": "Prefab/Prop/Gone"}, {"components": [{"type": "X", "clips": ["@Anim/Gone"]}]}]})";
    std::ofstream(w.root / "Scene" / "Main.json")
        << R"({"objects": [{"prefab": "Prefab/Prop/Box"}, {"components": [{"type": "Image", "sprite": "@Image/Gone"},
              {"type": "TesselLocalizeText", "keyword": "Hello"}, {"type": "StageManager", "testModeStageCount": 2}]}]})";
    std::ofstream(w.root / "Prefab" / "Prop" / "Broken.json") << "{ not json";
    w.Files();
    std::vector<std::string> got = w.missing;
    std::sort(got.begin(), got.end());
    // The exact count also catches false reports: Image/Here and Prefab/Prop/Box exist and must
    // not be listed. The scene gives one line, Box two and Broken one.
    EXPECT_EQ(got.size(), 4u) << Lines(got);
    // Matches by substring, so the parser's error text after "does not read" is free to change.
    auto has = [&](const std::string& s) {
        return std::any_of(got.begin(), got.end(), [&](const std::string& g) { return g.find(s) != std::string::npos; });
    };
    EXPECT_TRUE(has("Scene/Main.json: Image/Gone"));
    EXPECT_TRUE(has("Prefab/Prop/Box.json: Prefab/Prop/Gone"));
    EXPECT_TRUE(has("Prefab/Prop/Box.json: Anim/Gone"));
    EXPECT_TRUE(has("Prefab/Prop/Broken.json: does not read"));
    EXPECT_EQ(w.keywords, std::set<std::string>{"Hello"});
    EXPECT_EQ(w.SceneInt("StageManager", "testModeStageCount"), 2);
}

} // namespace
} // namespace data_test
