// The services file: written with defaults on first run, merged under the command line,
// bad files and fields reported with the file's name, and the interstitial level rules.
#include "ServiceFixture.h"

#include "services/ServiceConfig.h"

using namespace service_test;

namespace {

// Follows settings from services.json and the command line into ServiceConfig::Current(). A test
// writes the file first, calls Configure, which loads it and lays the options over it, and then
// reads the merged values and the captured log. A wrong field falls back alone, while a file that
// cannot be read as a JSON object falls back as a whole. The level rule tests at the end need
// neither folder nor services, so they use plain TEST.
class ServiceConfigTest : public ServiceFixture {};

TEST_F(ServiceConfigTest, FirstRunWritesTheDefaultsAndUsesThem) {
    // The data folder is new and empty, so this call has to create the file as well as load the
    // defaults.
    Configure();
    ASSERT_TRUE(fs::exists(dir / "services.json"));
    EXPECT_EQ(ReadFile(dir / "services.json"), ServiceConfig::DefaultFileText());
    const ServiceConfig& c = ServiceConfig::Current();
    EXPECT_EQ(c.channel, "common");
    EXPECT_EQ(c.lang, "zh");
    EXPECT_FLOAT_EQ(c.kitInitDelay, 0.5f);
    EXPECT_EQ(c.switches.at("vlogo"), "1");
    EXPECT_FALSE(c.supportsExitPage);

    // A second run reads the file it wrote back to the same values.
    std::vector<std::string> problems;
    ServiceConfig again = ServiceConfig::LoadFile((dir / "services.json").string(), &problems);
    // The message is only evaluated when the check fails, and then the list has at least one
    // entry, so front() is valid here.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(again.channel, "common");
    EXPECT_EQ(again.configValues, c.configValues);
    EXPECT_EQ(again.remote, c.remote);
}

TEST_F(ServiceConfigTest, CommandLineWinsOverTheFile) {
    WriteConfig(R"({"channel": "vivo", "switches": {"vlogo": "1", "other": "x"}, "adsUnready": ["box_mfzs"],
                    "remote": {"RvTest_Case": 1}, "lang": "en", "supportsExitPage": true})");
    ServiceOptions o;
    o.channel = "oppo";
    // Switches and remote values merge by name: vlogo changes from 1 to 0, while the file's
    // "other" stays.
    o.switches = {"vlogo=0"};
    o.remote = {"RvTest_Case=2", "RvStepTest_Case=3"};
    // A list replaces the file's list instead of adding to it, so box_mfzs from the file is no
    // longer unready.
    o.adsUnready = {"shop_mfzs"};
    o.interstitialLevelRule = "3-";
    Configure(o);
    const ServiceConfig& c = ServiceConfig::Current();
    EXPECT_EQ(c.channel, "oppo");
    EXPECT_EQ(c.switches.at("vlogo"), "0");
    EXPECT_EQ(c.switches.at("other"), "x");
    EXPECT_EQ(c.remote.at("RvTest_Case"), 2);
    EXPECT_EQ(c.remote.at("RvStepTest_Case"), 3);
    EXPECT_TRUE(c.IsUnready("shop_mfzs"));
    EXPECT_FALSE(c.IsUnready("box_mfzs"));
    EXPECT_EQ(c.lang, "en");          // not given on the command line: the file's
    EXPECT_TRUE(c.supportsExitPage);
    EXPECT_FALSE(c.MayOpenAtLevel("game_in", 2));
    EXPECT_TRUE(c.MayOpenAtLevel("game_in", 3));
}

TEST_F(ServiceConfigTest, MalformedCommandLineValuesAreReportedAndIgnored) {
    ServiceOptions o;
    o.switches = {"novalue"};
    o.remote = {"RvTest_Case=two"};
    o.interstitialLevelRule = "x-3";
    Configure(o);
    EXPECT_TRUE(Logged("--switch wants NAME=VALUE, got 'novalue'"));
    EXPECT_TRUE(Logged("--remote wants NAME=NUMBER, got 'RvTest_Case=two'"));
    EXPECT_TRUE(Logged("--inter-levels: bad level rule 'x-3'"));
    // The rejected override leaves the default of 1 in place; "two" is not turned into 0.
    EXPECT_EQ(ServiceConfig::Current().remote.at("RvTest_Case"), 1);
    // The bad rule is dropped too, so interstitials stay open even at level 0.
    EXPECT_TRUE(ServiceConfig::Current().MayOpenAtLevel("game_in", 0));
}

struct BadFile {
    const char* name;
    const char* text;
    const char* expected;   // in the log line, after the file name
    bool whole;             // the whole file falls back to the defaults
};
// Prints the short name in failure messages, which matters for the row whose text is 200,000
// brackets long.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class ServiceConfigBadFile : public ServiceFixture, public ::testing::WithParamInterface<BadFile> {};

// 100,000 nested arrays under "channel".
const char* DeeplyNested() {
    // Static, because the returned pointer is stored in a test parameter and read long after this
    // function has returned. The brackets are balanced, so the text can only be refused for its
    // depth and not for its syntax.
    static const std::string text = "{\"channel\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    return text.c_str();
}

TEST_P(ServiceConfigBadFile, NamesTheFileAndTheProblem) {
    const BadFile& c = GetParam();
    WriteConfig(c.text);
    Configure();
    std::string file = (dir / "services.json").string();
    // The file name and the problem must stand in the same log line, so a message that does not
    // say which file is wrong does not pass.
    bool found = false;
    for (auto& line : Log::Captured())
        if (line.find(file) != std::string::npos && line.find(c.expected) != std::string::npos) found = true;
    EXPECT_TRUE(found) << "no log line naming " << file << " with '" << c.expected << "'";
    // The tester's file is never replaced.
    EXPECT_EQ(ReadFile(dir / "services.json"), c.text);
    // Only a broken file loses its good fields.
    EXPECT_EQ(ServiceConfig::Current().channel, c.whole ? "common" : "vivo");
}

// Rows with a readable object carry the channel "vivo", which differs from the default "common"
// and so shows whether the good fields survived. The number rows test separate limits: 1e309 is
// beyond a double and fails in the parser, while 1e300 fits a double but not a float. 4294967297
// is 2^32 + 1, which would turn into 1 if it were cut to 32 bits before the range check.
INSTANTIATE_TEST_SUITE_P(
    Services, ServiceConfigBadFile,
    ::testing::Values(
        BadFile{"NotJson", R"({"channel": "vivo",)", "is not valid JSON; the defaults are used", true},
        BadFile{"NotAnObject", R"(["vivo"])", "must hold a JSON object", true},
        BadFile{"WrongKind", R"({"channel": "vivo", "adSeconds": "three"})", "\"adSeconds\" must be a number", false},
        BadFile{"NegativeSeconds", R"({"channel": "vivo", "adSeconds": -1})", "\"adSeconds\" must not be negative", false},
        BadFile{"BadList", R"({"channel": "vivo", "adsUnready": "box_mfzs"})", "\"adsUnready\" must be a list of strings", false},
        BadFile{"BadLang", R"({"channel": "vivo", "lang": "fr"})", "\"lang\" must be \"zh\" or \"en\"", false},
        BadFile{"BadRule", R"({"channel": "vivo", "interstitialLevels": {"*": "3-1"}})", "bad level rule '3-1'", false},
        BadFile{"UnknownKey", R"({"channel": "vivo", "chanel": "oppo"})", "unknown key \"chanel\"", false},
        BadFile{"UnknownMediationKey", R"({"channel": "vivo", "mediation": {"loadSecs": 1}})", "unknown key \"mediation.loadSecs\"", false},
        BadFile{"NumberTooBigForADouble", R"({"channel": "vivo", "adSeconds": 1e309})", "is not valid JSON; the defaults are used", true},
        BadFile{"DeeplyNested", DeeplyNested(), "is nested deeper than 256 levels", true},
        BadFile{"WholeNumberBeyondAnInt", R"({"channel": "vivo", "remote": {"RvTest_Case": 99999999999}})",
                "\"remote.RvTest_Case\" must be a whole number from", false},
        BadFile{"CountBeyondAnInt", R"({"channel": "vivo", "mediation": {"rewardedLoadFailures": 4294967297}})",
                "\"mediation.rewardedLoadFailures\" is out of range", false},
        BadFile{"NumberBeyondAFloat", R"({"channel": "vivo", "kitInitDelay": 1e300})", "\"kitInitDelay\" is out of range", false}),
    [](const ::testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

TEST(ServiceConfigLevels, RulesMatchTheirLevels) {
    struct Case {
        const char* rule;
        int level;
        bool open;
    };
    // An empty rule and "*" are both open. In "1,4,7-" one matching part is enough: 5 is neither 1
    // nor 4 and lies below 7, so it is closed, while 8 falls under "7-". Both ends of "2-4" count,
    // and spaces around the numbers are ignored.
    const Case cases[] = {
        {"", 0, true},     {"*", 7, true},      {"3-", 2, false},   {"3-", 3, true},    {"3-", 99, true},
        {"2-4", 1, false}, {"2-4", 4, true},    {"2-4", 5, false},  {"5", 5, true},     {"5", 6, false},
        {"1,4,7-", 4, true}, {"1,4,7-", 5, false}, {"1,4,7-", 8, true}, {" 2 - 3 ", 3, true},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ServiceConfig::ValidLevelRule(c.rule)) << c.rule;
        EXPECT_EQ(ServiceConfig::LevelMatches(c.rule, c.level), c.open) << "rule '" << c.rule << "' level " << c.level;
    }
    // These are refused for a word, a range that runs backwards, an empty part after the comma, a
    // range without a start, and an end that is not a number.
    for (const char* bad : {"x", "3-1", "1,", "-", "2-x"}) EXPECT_FALSE(ServiceConfig::ValidLevelRule(bad)) << bad;
}

TEST(ServiceConfigLevels, APlacementRuleOverridesTheGeneralOne) {
    ServiceConfig c;
    // The placement's own rule replaces the "*" rule instead of being combined with it: sign_game
    // opens at level 1 although the general rule starts at 5.
    c.interstitialLevels = {{"*", "5-"}, {"sign_game", "*"}};
    EXPECT_TRUE(c.MayOpenAtLevel("sign_game", 1));
    EXPECT_FALSE(c.MayOpenAtLevel("game_in", 1));
    EXPECT_TRUE(c.MayOpenAtLevel("game_in", 5));
}

} // namespace
