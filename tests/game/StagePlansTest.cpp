// The stage checker's stored plans: the plan text both ways, the plans files read with their
// marks and their faults named by file and line, and a rewrite that keeps what it was not
// asked to change.
#include "LaunchPlan.h"
#include "PlanStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Each test works in a directory of its own, so a plans file written by one test is never loaded
// by another.
class StagePlans : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "stage-plans-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // writable buffer, and dir can be set only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // With the error_code overload a failed removal is ignored instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Replaces the whole file. Binary mode lets a \r\n in the text reach the loader unchanged, and
    // the temporary stream closes at the end of the statement, before a store reads the file.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file, std::ios::binary) << text; }
    std::string Read(const std::string& file) {
        std::ifstream in(dir / file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(StagePlans, PlanTextReadsBackAsWritten) {
    struct Case { const char* text; size_t launches; size_t turnsOfFirst; };
    // Commas part the launches and slashes part a launch's turns.
    // "343/37:262/62:152,0/24:285/66:172" is two launches, the first at 343 with the turns 37:262
    // and 62:152. The numbers before the colons start afresh with each launch: 24 may follow 62.
    const Case cases[] = {{"320", 1, 0}, {"330/51:192,310/15:240", 2, 1}, {"343/37:262/62:152,0/24:285/66:172", 2, 2},
                          {"229,302/3:320,307", 3, 0}, {"12.5/7:350.5", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Plan plan;
        ASSERT_TRUE(ParsePlan(c.text, plan));
        EXPECT_EQ(plan.size(), c.launches);
        EXPECT_EQ(plan[0].turns.size(), c.turnsOfFirst);
        EXPECT_EQ(FormatPlan(plan), c.text);
    }
    // Angles are kept in 0..360 when written.
    Plan plan;
    // Only angles wrap: -30 + 360 = 330 and 370 - 360 = 10, while the 10 before the colon stays.
    ASSERT_TRUE(ParsePlan("-30/10:370", plan));
    EXPECT_EQ(FormatPlan(plan), "330/10:10");
    // Within one launch the numbers before the colons must be above 0 and strictly rising, so 0, a
    // repeated 9 and 9 followed by 5 are all refused. An empty launch between two commas is
    // refused too.
    for (const char* bad : {"", "abc", "30/", "30/5", "30/0:40", "30/9:40/9:50", "30/9:40/5:50", "30,,40"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParsePlan(bad, plan));
    }
}

TEST_F(StagePlans, FilesAreReadWithTheirMarksAndTheirFaultsNamed) {
    Write("Mode_1.txt", "# a comment\n\nMode_1/Group_1/Stage_1  318/26:220\r\nMode_1/Group_1/Stage_2 310  luck\n");
    Write("Mode_Test.txt", "Mode_Test/Stage_1 232,302/3:320\n");
    Write("notes.md", "Mode_1/Group_1/Stage_9 1\n"); // not a plans file
    PlanStore store(dir.string());
    std::string error;
    ASSERT_TRUE(store.Load(error)) << error;
    const PlanStore::Entry* one = store.Find("Mode_1/Group_1/Stage_1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(FormatPlan(one->plan), "318/26:220");
    EXPECT_FALSE(one->luck);
    ASSERT_NE(store.Find("Mode_1/Group_1/Stage_2"), nullptr);
    EXPECT_TRUE(store.Find("Mode_1/Group_1/Stage_2")->luck);
    EXPECT_NE(store.Find("Mode_Test/Stage_1"), nullptr);
    EXPECT_EQ(store.Find("Mode_1/Group_1/Stage_9"), nullptr);

    struct Bad { const char* line; const char* says; };
    // The bad line is written below a good one, hence the 2 in the expected position. The last
    // case is well formed but sits in the file of another mode.
    const Bad bads[] = {{"Mode_2/Group_1/Stage_1 30/x:1", "Mode_2.txt:2"},
                        {"Mode_2/Group_1/Stage_1 30 lucky", "Mode_2.txt:2"},
                        {"Mode_2/Group_1/Stage_1 30 luck extra", "Mode_2.txt:2"},
                        {"Mode_3/Group_1/Stage_1 30", "belongs in Mode_3.txt"}};
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.line);
        Write("Mode_2.txt", std::string("Mode_2/Group_1/Stage_2 45\n") + b.line + "\n");
        PlanStore again(dir.string());
        std::string why;
        EXPECT_FALSE(again.Load(why));
        EXPECT_NE(why.find(b.says), std::string::npos) << why;
        // A false return does not mean an empty store: entries that were read properly can still
        // be found.
        EXPECT_NE(again.Find("Mode_2/Group_1/Stage_2"), nullptr) << "the good lines are kept";
    }
}

TEST_F(StagePlans, ARewriteChangesOnlyWhatItWasGivenAndKeepsTheMarks) {
    // Stage_2 stands before Stage_1 here, so the order checked at the end can only come from the
    // list given to Save.
    Write("Mode_1.txt", "Mode_1/Group_1/Stage_2 310  luck\nMode_1/Group_1/Stage_1 318/26:220\n");
    Write("Mode_2.txt", "Mode_2/Group_1/Stage_1 45\n");
    PlanStore store(dir.string());
    std::string error;
    ASSERT_TRUE(store.Load(error)) << error;
    Plan plan;
    ASSERT_TRUE(ParsePlan("300/20:200", plan));
    store.Set("Mode_1/Group_1/Stage_2", plan);
    // The same Plan is parsed into again: the new text must replace the old launches, and the
    // store must already hold its own copy of the first plan.
    ASSERT_TRUE(ParsePlan("90", plan));
    store.Set("Mode_1/Group_1/Stage_3", plan);
    const std::vector<std::string> order = {"Mode_1/Group_1/Stage_1", "Mode_1/Group_1/Stage_2", "Mode_1/Group_1/Stage_3",
                                            "Mode_2/Group_1/Stage_1"};
    ASSERT_TRUE(store.Save(order, error)) << error;

    // A second store reads the files back, so the checks see what was saved and not what the first
    // store holds in memory.
    PlanStore reread(dir.string());
    ASSERT_TRUE(reread.Load(error)) << error;
    EXPECT_EQ(FormatPlan(reread.Find("Mode_1/Group_1/Stage_1")->plan), "318/26:220");
    EXPECT_EQ(FormatPlan(reread.Find("Mode_1/Group_1/Stage_2")->plan), "300/20:200");
    EXPECT_TRUE(reread.Find("Mode_1/Group_1/Stage_2")->luck) << "a hand-set mark survives a new plan";
    EXPECT_EQ(FormatPlan(reread.Find("Mode_1/Group_1/Stage_3")->plan), "90");
    EXPECT_EQ(FormatPlan(reread.Find("Mode_2/Group_1/Stage_1")->plan), "45");
    // In the table's order, one line each.
    const std::string text = Read("Mode_1.txt");
    const size_t a = text.find("Stage_1 "), b = text.find("Stage_2 "), c = text.find("Stage_3 ");
    ASSERT_NE(a, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // A second match would mean that the old Stage_2 line was left beside its new one.
    EXPECT_EQ(text.find("Stage_2 ", b + 1), std::string::npos);
}

} // namespace
