// `fistline save`: reads change nothing in the data folder, and a write that does not
// happen (a number that does not fit, a store that cannot open or is locked) is refused
// with a message and a failure status instead of being reported as done.
#include "AppRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry of a folder with its bytes (folders as a mark).
std::map<std::string, std::string> Listing(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = e.is_directory() ? "(folder)" : std::to_string(std::hash<std::string>{}(ReadAll(e.path())));
    return out;
}

class SaveCommand : public ::testing::Test {
protected:
    AppRun Save(std::vector<std::string> args) {
        args.insert(args.begin(), {"save", "--data-dir", data.string()});
        return RunProgram(GameProgram(), args, {"XDG_DATA_HOME=" + tmp / "xdg", "HOME=" + tmp / "home"});
    }
    // A data folder as the game leaves it.
    void MakeStore() {
        AppRun boot = RunProgram(GameProgram(), {"--headless", "--frames", "5", "--data-dir", data.string()},
                                 {"XDG_DATA_HOME=" + tmp / "xdg", "HOME=" + tmp / "home"});
        ASSERT_EQ(boot.status, 0) << boot.err;
        ASSERT_EQ(Save({"set", "Gold", "12", "--int"}).status, 0);
    }
    TempFolder tmp;
    fs::path data = tmp.path() / "data";
};

TEST_F(SaveCommand, NumbersThatDoNotFitAreRefused) {
    MakeStore();
    for (const char* value : {"99999999999", "2147483648", "-2147483649", "9223372036854775808", "12x", "", " 5"}) {
        SCOPED_TRACE(value);
        AppRun r = Save({"set", "Gold", value, "--int"});
        EXPECT_NE(r.status, 0);
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(Save({"get", "Gold"}).out, "12\n") << "the stored value stays";
    }
    EXPECT_EQ(Save({"set", "Gold", "2147483647", "--int"}).status, 0);
    EXPECT_EQ(Save({"get", "Gold"}).out, "2147483647\n");
    EXPECT_EQ(Save({"set", "Gold", "-2147483648", "--int"}).status, 0);
    EXPECT_EQ(Save({"get", "Gold"}).out, "-2147483648\n");
}

TEST_F(SaveCommand, ReadsChangeNothingInTheDataFolder) {
    MakeStore();
    auto before = Listing(data);
    EXPECT_EQ(Save({"get", "Gold"}).status, 0);
    EXPECT_EQ(Save({"dump"}).status, 0);
    EXPECT_EQ(Listing(data), before);

    // A damaged store is reported, not moved aside or replaced.
    std::ofstream(data / "settings.db", std::ios::trunc) << "not a database";
    fs::remove(data / "settings.db-wal");
    fs::remove(data / "settings.db-shm");
    before = Listing(data);
    for (const char* command : {"get", "dump"}) {
        SCOPED_TRACE(command);
        AppRun r = command == std::string("get") ? Save({"get", "Gold"}) : Save({"dump"});
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
        EXPECT_EQ(Listing(data), before);
    }
    AppRun set = Save({"set", "Gold", "1", "--int"});
    EXPECT_NE(set.status, 0);
    EXPECT_EQ(Listing(data), before) << "a write does not start a fresh store over a damaged one either";
}

TEST_F(SaveCommand, AWriteThatCannotHappenFails) {
    MakeStore();
    // Another program holds the write lock for longer than the tool waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data / "settings.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    AppRun locked = Save({"set", "Gold", "99", "--int"});
    EXPECT_NE(locked.status, 0);
    EXPECT_NE(locked.err.find("could not write"), std::string::npos) << locked.err;
    AppRun deleted = Save({"delete", "Gold"});
    EXPECT_NE(deleted.status, 0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Save({"get", "Gold"}).out, "12\n") << "the refused write did not happen later either";

    // A store that cannot be opened at all.
    fs::remove_all(data);
    fs::create_directories(data / "settings.db");
    AppRun r = Save({"set", "Gold", "1", "--int"});
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(r.err.empty());
}

} // namespace
