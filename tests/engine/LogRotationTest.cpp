// The log file and other append-only files stay bounded: past a size they move to ".1"
// (the one before to ".2"), the oldest is dropped, and a fresh file starts, both when a
// run opens the file and while it writes.
#include "engine/scene/Log.h"
#include "engine/scene/RotatingFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogRotation : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "log-rotation-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        Log::CloseFile();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(LogRotation, AFileKeepsTwoOldOnesAndDropsTheRest) {
    const std::string path = (dir / "events.jsonl").string();
    RotatingFile f;
    ASSERT_TRUE(f.Open(path, 100, 2));
    // 40 lines of 10 bytes: ten files' worth.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(f.Write(fmt::format("line {:04}\n", i)));
    f.Close();
    EXPECT_EQ(ReadAll(path), "");
    std::string older = ReadAll(path + ".2"), newer = ReadAll(path + ".1");
    EXPECT_EQ(older.size(), 100u);
    EXPECT_EQ(newer.size(), 100u);
    EXPECT_EQ(older.substr(0, 10), "line 0020\n") << "the oldest kept file is the earlier one";
    EXPECT_EQ(newer.substr(0, 10), "line 0030\n");
    EXPECT_FALSE(fs::exists(path + ".3"));

    // A file already past its size when opened moves aside at once.
    std::ofstream(path, std::ios::trunc) << std::string(150, 'x');
    ASSERT_TRUE(f.Open(path, 100, 2));
    ASSERT_TRUE(f.Write("fresh\n"));
    f.Close();
    EXPECT_EQ(ReadAll(path), "fresh\n");
    EXPECT_EQ(ReadAll(path + ".1"), std::string(150, 'x'));
    EXPECT_EQ(ReadAll(path + ".2").substr(0, 10), "line 0030\n");
}

// The game's log, which grew by every boot: a file past a megabyte is set aside when the
// next run opens it, and the new run's lines start a fresh file.
TEST_F(LogRotation, TheLogFileOfAnEarlierRunIsSetAsideWhenItIsTooBig) {
    const fs::path log = dir / "fistline.log";
    const std::string earlier(1024 * 1024 + 10, 'e');
    std::ofstream(log, std::ios::binary) << earlier;
    ASSERT_TRUE(Log::OpenFile(log.string()));
    Log::Info("a new run");
    Log::CloseFile();
    EXPECT_EQ(ReadAll(log), "[info] a new run\n");
    EXPECT_EQ(ReadAll(dir / "fistline.log.1"), earlier);

    // Below the limit a run appends, as before.
    ASSERT_TRUE(Log::OpenFile(log.string()));
    Log::Info("the next run");
    Log::CloseFile();
    EXPECT_EQ(ReadAll(log), "[info] a new run\n[info] the next run\n");
}

} // namespace
