// The string-table package: CSV columns by name, quoting, the configured language, the
// answer for missing keys and before any parse, and bad rows reported by line.
#include "ServiceFixture.h"

#include "engine/resources/Resources.h"
#include "services/Localization.h"

using namespace service_test;

namespace {

// Writes small CSV tables into a temporary asset folder and checks what Localization answers after
// parsing them, or without any parse. SetUp points the resource root at that folder and TearDown
// puts the old root back, so a test writes its table, configures the services and then parses by
// table name. Failures are read from the return value and from the log.
class LocalizationTest : public ServiceFixture {
protected:
    // The base set-up has to come first, because the asset folder is made below its dir.
    void SetUp() override {
        ServiceFixture::SetUp();
        Resources::RegisterBuiltinLoaders();
        savedRoot = Resources::Root();
        Resources::SetRoot((dir / "assets").string());
        fs::create_directories(dir / "assets" / "Strings");
    }
    void TearDown() override {
        Resources::SetRoot(savedRoot);
        // Assets loaded from the temporary root are dropped once the old root is back, so they do
        // not carry over into other tests.
        Resources::UnloadUnusedAssets();
        ServiceFixture::TearDown();
    }
    void WriteTable(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes as given; text mode on Windows would turn each \n into \r\n
        // and spoil the line-ending cases.
        std::ofstream out(dir / "assets" / "Strings" / (name + ".csv"), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string savedRoot;
};

// Packs the awkward inputs into one table: a byte order mark, CRLF endings, an extra column,
// quoted commas, a written-out \n that must become a line break, a real line break inside quotes,
// and an empty English field that falls back to the Chinese text.
const char* kTable =
    "\xEF\xBB\xBF"
    "Key,en,zh,Note\r\n"
    "Play,Play,开始游戏,lobby\r\n"
    "Quoted,\"Wait, what?\",\"“等等”, ok\",\r\n"
    "Lines,One\\nTwo,一\\n二,\r\n"
    "OnlyZh,,只有中文,\r\n"
    "\"Multi\",\"a\nb\",\"甲\n乙\",\r\n";

TEST_F(LocalizationTest, BeforeAnyParseAKeyAnswersItself) {
    Configure();
    EXPECT_EQ(Localization::Get("Play"), "Play");
    EXPECT_EQ(Localization::Get("Tip_NoVideo"), "Tip_NoVideo");
}

TEST_F(LocalizationTest, AnswersInTheConfiguredLanguage) {
    WriteTable("Strings_Test", kTable);
    struct Case {
        const char* lang;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"zh", "Play", "开始游戏"},      {"en", "Play", "Play"},
        {"zh", "Quoted", "“等等”, ok"},  {"en", "Quoted", "Wait, what?"},
        {"zh", "Lines", "一\n二"},       {"en", "Lines", "One\nTwo"},
        {"en", "OnlyZh", "只有中文"},    {"en", "Multi", "a\nb"},
        {"zh", "Missing", "Missing"},    {"en", "Missing", "Missing"},
    };
    for (const Case& c : cases) {
        ServiceOptions o;
        o.lang = c.lang;
        Configure(o);
        ASSERT_TRUE(Localization::ParseTable("Strings_Test"));
        EXPECT_EQ(Localization::Get(c.key), c.text) << c.lang << " " << c.key;
    }
    // Multi spans two lines of the file but is one entry, and parsing the table again for each
    // case adds none.
    EXPECT_EQ(Localization::Count(), 5u);
}

TEST_F(LocalizationTest, BadRowsAreSkippedWithTheirLine) {
    WriteTable("Strings_Bad", "Key,zh,en\nGood,好,Good\nShort,短\n,空,Empty\nGood,又,Again\n");
    Configure();
    ASSERT_TRUE(Localization::ParseTable("Strings_Bad"));
    EXPECT_TRUE(Logged("Strings/Strings_Bad.csv:3: 2 field(s), 3 expected"));
    EXPECT_TRUE(Logged("Strings/Strings_Bad.csv:4: the key is empty"));
    EXPECT_TRUE(Logged("Strings/Strings_Bad.csv:5: the key 'Good' is already defined"));
    EXPECT_EQ(Localization::Get("Good"), "好");
    EXPECT_EQ(Localization::Get("Short"), "Short");
}

TEST_F(LocalizationTest, AMissingOrHeadlessTableIsReported) {
    Configure();
    EXPECT_FALSE(Localization::ParseTable("Strings_None"));
    EXPECT_TRUE(Logged("Strings/Strings_None.csv: the string table could not be loaded"));
    WriteTable("Strings_NoHeader", "Play,开始,Play\n");
    EXPECT_FALSE(Localization::ParseTable("Strings_NoHeader"));
    EXPECT_TRUE(Logged("Strings/Strings_NoHeader.csv: the first line must name the columns Key, zh and en"));
    EXPECT_EQ(Localization::Get("Play"), "Play");
}

} // namespace
