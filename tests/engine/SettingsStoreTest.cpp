/*
 * Drives SettingsStore through its public calls, then checks the outcome in three places: the
 * values it hands back, the bytes and names in its folder, and the lines captured from Log. The
 * fixture gives each test its own temporary folder, and most tests write, close and open again, so
 * that a value held only in memory cannot pass for a saved one. Helper functions build damaged,
 * foreign or misshapen files for Open to judge. Where a test needs a second program, it opens the
 * same file directly with sqlite3 or forks a child process. Tests that hold a lock must release it
 * before the Save that is expected to succeed.
 */
#include "engine/store/SettingsStore.h"

#include "engine/scene/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {
// Binary mode keeps the bytes exact, which the before-and-after comparisons need. A file that
// cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The parent folder must already exist, because ofstream does not
// create folders. The length is passed explicitly, so NUL bytes are written like any others.
void WriteFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Counts matching lines, not matches: each line adds 0 or 1 even if the text occurs in it twice.
// Tests use it to show that a problem was logged exactly once since the last ClearCaptured.
size_t CapturedCount(std::string_view text) {
    size_t n = 0;
    for (auto& line : Log::Captured()) n += line.find(text) != std::string::npos;
    return n;
}

// Only `dir` exists when a test starts. The "data" folder inside it does not, so a plain
// Open(path) also has to create the folder, and tests that write a file there first must create it
// themselves.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and `dir` can
        // be taken from it only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "data" / "settings.db").string();
        Log::SetCapture(true);
        Log::ClearCaptured();
    }
    void TearDown() override {
        Log::SetCapture(false);
        Log::ClearCaptured();
        // With an error_code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Lists what Open has set aside, including journal files moved along with a store. The folder
    // must exist, or directory_iterator throws.
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(fs::path(path).parent_path()))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(e.path());
        // Sorting puts a name before any longer name that starts with it, so a set-aside store
        // comes before its own "-wal" file. The damage test relies on this when it takes the first
        // entry.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir;
    std::string path;
};

// `check` takes a const store because it runs twice, once on live values and once after a reopen,
// and must not change what the second run sees.
struct ValueCase {
    const char* what;
    std::function<void(SettingsStore&)> set;
    std::function<void(const SettingsStore&)> check;
};

// The checks compare floats exactly, which holds because a float widened to a double and narrowed
// again is unchanged. The NUL case gives std::string a length of 3, since the plain constructor
// would stop after "a". Defaults differ from the stored values wherever a default could hide a
// lost key: reading a stored 0 with default 5 must give 0.
std::vector<ValueCase> ValueCases() {
    return {
        {"int", [](auto& s) { s.SetInt("Sound", 1); }, [](auto& s) { EXPECT_EQ(s.GetInt("Sound", 5), 1); }},
        {"int zero", [](auto& s) { s.SetInt("z", 0); }, [](auto& s) { EXPECT_EQ(s.GetInt("z", 5), 0); }},
        {"int extremes",
         [](auto& s) {
             s.SetInt("max", INT_MAX);
             s.SetInt("min", INT_MIN);
         },
         [](auto& s) {
             EXPECT_EQ(s.GetInt("max"), INT_MAX);
             EXPECT_EQ(s.GetInt("min"), INT_MIN);
         }},
        {"float", [](auto& s) { s.SetFloat("vol", 0.7f); }, [](auto& s) { EXPECT_EQ(s.GetFloat("vol"), 0.7f); }},
        {"float whole number stays a float", [](auto& s) { s.SetFloat("w", 2.0f); },
         [](auto& s) {
             EXPECT_EQ(s.GetFloat("w", 9), 2.0f);
             // Shows that 2.0 kept its kind. A column with numeric affinity would turn it into the
             // integer 2, and GetInt would then return 2 instead of the default 9.
             EXPECT_EQ(s.GetInt("w", 9), 9);
         }},
        {"float extremes", [](auto& s) { s.SetFloat("tiny", -1.17549435e-38f); },
         [](auto& s) { EXPECT_EQ(s.GetFloat("tiny"), -1.17549435e-38f); }},
        {"text", [](auto& s) { s.SetString("GameData", "5DnN9+ZM=="); },
         [](auto& s) { EXPECT_EQ(s.GetString("GameData", "d"), "5DnN9+ZM=="); }},
        {"empty text is present", [](auto& s) { s.SetString("e", ""); },
         [](auto& s) {
             // HasKey is what tells a stored empty text from a missing key. GetString must then
             // return the empty text and not fall back to "d".
             EXPECT_TRUE(s.HasKey("e"));
             EXPECT_EQ(s.GetString("e", "d"), "");
         }},
        {"long text", [](auto& s) { s.SetString("long", std::string(100000, 'x')); },
         [](auto& s) { EXPECT_EQ(s.GetString("long"), std::string(100000, 'x')); }},
        {"text with a NUL byte", [](auto& s) { s.SetString("nul", std::string("a\0b", 3)); },
         [](auto& s) { EXPECT_EQ(s.GetString("nul"), std::string("a\0b", 3)); }},
        {"unicode text and keys",
         [](auto& s) {
             s.SetString("name", "플레이어 玩家 🥊 Ünïcødé");
             s.SetInt("키_1", 3);
         },
         [](auto& s) {
             EXPECT_EQ(s.GetString("name"), "플레이어 玩家 🥊 Ünïcødé");
             EXPECT_EQ(s.GetInt("키_1"), 3);
         }},
        {"quote in a key is just data", [](auto& s) { s.SetInt("a'); DROP TABLE settings; --", 4); },
         [](auto& s) { EXPECT_EQ(s.GetInt("a'); DROP TABLE settings; --"), 4); }},
        {"overwrite with another kind",
         [](auto& s) {
             s.SetInt("k", 1);
             s.SetString("k", "now text");
         },
         [](auto& s) {
             // The second Set replaces both value and kind, so the old 1 must not be reachable
             // through GetInt any more.
             EXPECT_EQ(s.GetInt("k", -1), -1);
             EXPECT_EQ(s.GetString("k"), "now text");
         }},
        {"missing keys give the caller's default", [](auto&) {},
         [](auto& s) {
             EXPECT_FALSE(s.HasKey("missing"));
             EXPECT_EQ(s.GetInt("missing", 2), 2);
             EXPECT_EQ(s.GetInt("missing"), 0);
             EXPECT_EQ(s.GetFloat("missing", 1.5f), 1.5f);
             EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
             EXPECT_EQ(s.GetString("missing"), "");
         }},
    };
}
} // namespace

TEST_F(SettingsStoreTest, ValuesReadBackLiveAndAfterReopen) {
    for (auto& c : ValueCases()) {
        SCOPED_TRACE(c.what);
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        // All cases share one file, so it is emptied first. Otherwise a key left by an earlier
        // case could satisfy a later check.
        store.DeleteAll();
        c.set(store);
        c.check(store);
        // Closing before the reopen means the second check sees what came back from the file.
        store.Close();
        ASSERT_TRUE(store.Open(path));
        c.check(store);
    }
    // None of these valid files may have been taken for a damaged one on reopening.
    EXPECT_TRUE(DamagedFiles().empty());
}

// A fresh file is made without waiting for the disk; what is saved after that must be.
TEST_F(SettingsStoreTest, AFreshFileSavesDurablyOnceMade) {
    // The first pass creates the file and the second opens the one already there. Both must report
    // durable saving before anything is written.
    for (const char* when : {"fresh", "reopened"}) {
        SCOPED_TRACE(when);
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(store.SavesDurably());
        store.SetInt("level", 3);
        EXPECT_TRUE(store.Save());
        store.Close();
    }
    SettingsStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetInt("level"), 3);
}

// Values are not converted between kinds: the text "12" is not parsed as a number, and the integer
// 12 is not widened to a float. The key still counts as present, so HasKey and a getter that
// returns its default can disagree without either being wrong.
TEST_F(SettingsStoreTest, KindMismatchGivesTheDefault) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("i", 12);
    store.SetFloat("f", 1.25f);
    store.SetString("t", "12");
    // The first pass reads the values as set, the second reads them as loaded from the file.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(store.GetString("i", "d"), "d");
        EXPECT_EQ(store.GetFloat("i", -1), -1);
        EXPECT_EQ(store.GetInt("f", -1), -1);
        EXPECT_EQ(store.GetString("f", "d"), "d");
        EXPECT_EQ(store.GetInt("t", -1), -1);
        EXPECT_EQ(store.GetFloat("t", -1), -1);
        EXPECT_TRUE(store.HasKey("i") && store.HasKey("f") && store.HasKey("t"));
        store.Close();
        ASSERT_TRUE(store.Open(path));
    }
}

TEST_F(SettingsStoreTest, DeletesStayDeletedAfterReopen) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.SetFloat("c", 3);
    store.DeleteKey("b");
    // Deleting a key that was never set must do no harm to the others.
    store.DeleteKey("never-set");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetString("b", "gone"), "gone");
    store.Close();

    ASSERT_TRUE(store.Open(path));
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.HasKey("c"));
    store.DeleteAll();
    EXPECT_TRUE(store.All().empty());
    // Written after DeleteAll, so the final reopen must find exactly this one key: the clearing
    // has to reach the file and must not swallow later writes.
    store.SetInt("after", 1);
    store.Close();

    ASSERT_TRUE(store.Open(path));
    auto all = store.All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].key, "after");
}

TEST_F(SettingsStoreTest, AllListsEveryKeySortedWithItsKind) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    // Set in the order b, c, a, so the sorted result cannot come from insertion order.
    store.SetString("b", "text");
    store.SetInt("c", 7);
    store.SetFloat("a", 0.5f);
    store.Close();
    ASSERT_TRUE(store.Open(path));
    auto all = store.All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "a");
    EXPECT_EQ(all[0].kind, SettingsStore::Entry::Kind::Float);
    EXPECT_EQ(all[0].f, 0.5);
    EXPECT_EQ(all[1].key, "b");
    EXPECT_EQ(all[1].kind, SettingsStore::Entry::Kind::Text);
    EXPECT_EQ(all[1].text, "text");
    EXPECT_EQ(all[2].key, "c");
    EXPECT_EQ(all[2].kind, SettingsStore::Entry::Kind::Int);
    EXPECT_EQ(all[2].i, 7);
}

// Each Set must be committed when it returns, not at Save or at a clean exit.
TEST_F(SettingsStoreTest, KilledProcessLosesNoWrite) {
    constexpr int kWrites = 300;
    // The child sends one byte through this pipe once all its writes have returned, so the parent
    // does not kill it halfway.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        SettingsStore store;
        // _exit leaves the child without running exit handlers or flushing stdio buffers copied
        // from the test process. The codes 2 and 3 tell a failed open from a failed write to the
        // pipe.
        if (!store.Open(path)) _exit(2);
        for (int i = 0; i < kWrites; ++i) {
            store.SetInt("count_" + std::to_string(i), i);
            // The letter cycles with i, so a row stored under the wrong key would usually show: i
            // = 27 gives 200 times 'b'.
            store.SetString("text_" + std::to_string(i), std::string(200, char('a' + i % 26)));
        }
        char done = 1;
        if (write(ready[1], &done, 1) != 1) _exit(3);
        // Keeps the child alive with its store open, so neither Close nor the destructor gets a
        // chance to save anything.
        for (;;) pause();
    }
    // The parent must drop its own copy of the write end. If it kept it, a child that died early
    // would leave the read below waiting forever instead of returning 0 and failing the assertion.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1) << "the child could not write its keys";
    close(ready[0]);
    // SIGKILL cannot be caught, so no cleanup code runs in the child.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone means its file locks are released before the store is opened
    // here.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    // Two keys for each of 300 rounds, so 600 entries.
    EXPECT_EQ(store.All().size(), size_t(2 * kWrites));
    for (int i = 0; i < kWrites; ++i) {
        ASSERT_EQ(store.GetInt("count_" + std::to_string(i), -1), i);
        ASSERT_EQ(store.GetString("text_" + std::to_string(i)), std::string(200, char('a' + i % 26)));
    }
    EXPECT_TRUE(DamagedFiles().empty());
}

namespace {
// Builds a real store file with enough keys to span many pages, fully checkpointed.
void MakeBigStore(const std::string& path) {
    // 2,000 values of 300 bytes come to at least 600,000 bytes, well over a hundred pages of
    // 4,096. That leaves plenty of content to cut off or overwrite.
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    for (int i = 0; i < 2000; ++i) store.SetString("key_" + std::to_string(i), std::string(300, 'v'));
    store.Save();
    store.Close();
}

// A healthy SQLite file without a settings table. Its pages pass any integrity check, so only a
// look at the schema can reject it.
void MakeForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Our application id and version over a settings table whose key is not its primary key:
// it reads, but the store's writes cannot run on it.
void MakeKeylessStore(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA application_id = 1179862356; PRAGMA user_version = 1;"
                           "CREATE TABLE settings (key TEXT NOT NULL, value NOT NULL); INSERT INTO settings VALUES ('Gold', 5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// `damage` runs with the "data" folder present and empty, and must leave a file at the given path.
// `problem` is searched for in the same log line that names the file.
struct DamageCase {
    const char* what;
    std::function<void(const std::string& path)> damage;
    const char* problem; // part of the logged reason
};
} // namespace

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndAFreshStoreWorks) {
    const DamageCase cases[] = {
        {"garbage text", [](auto& p) { WriteFile(p, "GameData=5DnN9+ZM\nSound=1\n"); }, "not a SQLite database"},
        {"garbage with journal files",
         [](auto& p) {
             WriteFile(p, std::string(8192, '\x5A'));
             WriteFile(p + "-wal", "old journal");
             WriteFile(p + "-shm", "old index");
         },
         "not a SQLite database"},
        {"too short", [](auto& p) { WriteFile(p, "SQLite"); }, "not a SQLite database"},
        {"truncated database",
         [](auto& p) {
             MakeBigStore(p);
             // The header still records the full page count, so the file starts like a valid
             // database but half its pages are gone.
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         ""},
        {"corrupted page",
         [](auto& p) {
             MakeBigStore(p);
             std::string bytes = ReadFile(p);
             // Ensures there is more than the overwritten range. Bytes 4096 to 8191 are filled
             // below, while the header at the start stays intact, so the file still identifies
             // itself as SQLite.
             ASSERT_GT(bytes.size(), 3 * 4096u);
             std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xA5');
             WriteFile(p, bytes);
         },
         ""},
        {"another program's database", [](auto& p) { MakeForeignDatabase(p); }, "wrong schema"},
        {"a settings table without its key", [](auto& p) { MakeKeylessStore(p); }, "wrong schema"},
        // Sound in its pages but out of key order: a lookup misses rows, so a write adds a
        // second row under a key and the old value comes back at the next start.
        {"rows out of key order",
         [](auto& p) {
             {
                 SettingsStore store;
                 ASSERT_TRUE(store.Open(p));
                 for (const char* key : {"Music", "Sound", "Zoom"}) store.SetInt(key, 1);
                 // The store must be closed before the bytes are read, because the key is looked
                 // for in the main file only, not in a journal.
                 store.Close();
             }
             std::string bytes = ReadFile(p);
             const size_t at = bytes.find("Zoom");
             ASSERT_NE(at, std::string::npos);
             // Replacing four bytes with four keeps every length and offset valid. Only the order
             // breaks: Music, Sound, Aaaa.
             bytes.replace(at, 4, "Aaaa");
             WriteFile(p, bytes);
         },
         "integrity check failed"},
    };
    // Eight digits, a dash, six digits, then optionally a dash and a number. regex_match needs the
    // whole name to fit, so a "-wal" file would not pass as the set-aside store.
    const std::regex asideName(R"(settings\.db\.damaged-\d{8}-\d{6}(-\d+)?)");

    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        c.damage(path);
        // An ASSERT inside the damage function returns only from that function, so the failure has
        // to be picked up here before the test goes on with a half-made file.
        if (HasFatalFailure()) return;
        // Taken before Open, which moves the file away and puts a new one under the same name.
        const std::string original = ReadFile(path);
        const bool hadWal = fs::exists(path + "-wal");
        const std::string originalWal = hadWal ? ReadFile(path + "-wal") : "";
        // Some damage functions run a real store first, so its log lines are dropped here.
        Log::ClearCaptured();

        SettingsStore store;
        // Damage does not make Open fail: it succeeds with an empty store once the bad file is out
        // of the way.
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(store.All().empty());
        store.SetInt("Sound", 0);
        EXPECT_EQ(store.GetInt("Sound", 1), 0);
        store.Close();
        // The second Open must accept the fresh file and find the 0 in it. The default of 1 would
        // give away a lost write.
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("Sound", 1), 0);
        store.Close();

        auto damaged = DamagedFiles();
        ASSERT_FALSE(damaged.empty());
        const fs::path& aside = damaged.front();
        EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
        EXPECT_EQ(ReadFile(aside), original) << "the damaged file must be kept as it was";
        if (hadWal) {
            EXPECT_EQ(ReadFile(aside.string() + "-wal"), originalWal);
        }

        bool logged = false;
        // A single line has to carry all the parts. Spread over several lines they would not
        // count.
        for (auto& line : Log::Captured())
            logged |= line.find(path) != std::string::npos && line.find("damaged") != std::string::npos &&
                      line.find(c.problem) != std::string::npos && line.find(aside.string()) != std::string::npos;
        EXPECT_TRUE(logged) << "no log line names the file, the problem and where it went";
    }
}

TEST_F(SettingsStoreTest, TwoDamagesInOneSecondKeepBothFiles) {
    fs::create_directories(dir / "data");
    // Both passes normally fall within the same second, so the time in the name alone cannot keep
    // the files apart. The second junk overwrites the fresh store made in the first pass.
    for (const char* junk : {"first junk", "second junk"}) {
        WriteFile(path, junk);
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
    }
    auto damaged = DamagedFiles();
    ASSERT_EQ(damaged.size(), 2u);
    // Compared as a set, so it does not matter which file got which name.
    std::set<std::string> contents{ReadFile(damaged[0]), ReadFile(damaged[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first junk", "second junk"}));
}

// Without a file the store still has to act as a working map: defaults, sets, reads and deletes
// all behave as usual.
TEST_F(SettingsStoreTest, WorksInMemoryBeforeOpen) {
    SettingsStore store;
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.GetInt("Sound", 1), 1);
    store.SetInt("Sound", 0);
    store.SetString("GameData", "slot");
    EXPECT_EQ(store.GetInt("Sound", 1), 0);
    EXPECT_EQ(store.GetString("GameData"), "slot");
    EXPECT_TRUE(store.HasKey("GameData"));
    store.Save();
    store.DeleteKey("GameData");
    EXPECT_FALSE(store.HasKey("GameData"));
    // Several calls come before any Open, yet the warning appears once.
    EXPECT_EQ(CapturedCount("used before Open"), 1u);
}

TEST_F(SettingsStoreTest, UnopenableFileLeavesAWorkingMemoryStore) {
    // A regular file where a parent folder is needed makes the open fail whatever rights the test
    // runs with, which permission bits would not do for root.
    WriteFile(dir / "blocker", "a file where a folder should be");
    const std::string bad = (dir / "blocker" / "settings.db").string();
    SettingsStore store;
    EXPECT_FALSE(store.Open(bad));
    EXPECT_FALSE(store.IsOpen());
    store.SetInt("Rate", 5);
    EXPECT_EQ(store.GetInt("Rate"), 5);
    store.Save();
    EXPECT_EQ(CapturedCount(bad), 1u);
    EXPECT_EQ(CapturedCount("used before Open"), 0u) << "the failure is reported once";
}

TEST_F(SettingsStoreTest, OpenLoadsTheFileInsteadOfEarlierMemoryValues) {
    {
        // No explicit Close here: leaving the scope must be enough for the value to be found
        // again.
        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("Sound", 1);
    }
    SettingsStore store;
    store.SetInt("Sound", 0); // a stray default before the store is ready must not win
    ASSERT_TRUE(store.Open(path));
    // The default -1 differs from both the stray 0 and the saved 1, so each way of going wrong
    // gives its own value.
    EXPECT_EQ(store.GetInt("Sound", -1), 1);
}

// While another connection holds the write lock, writes fail; the values stay in memory
// and the next Save puts them in the file.
TEST_F(SettingsStoreTest, FailedWriteReachesTheFileAtTheNextSave) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("kept", 1);
    store.SetInt("gone", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the write lock without changing any data.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("Gold", 500);
    // The failed delete has to be remembered too. Being absent from memory is not enough, because
    // the row is still in the file and would return on reopening.
    store.DeleteKey("gone");
    EXPECT_EQ(store.GetInt("Gold"), 500);
    EXPECT_EQ(CapturedCount("cannot write 'Gold'"), 1u);
    // Releases the lock, so the Save below can write.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.Save();
    store.Close();
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("Gold"), 500);
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("gone"));
}

// A write that finds the file locked by another program gives up at once (the frame must
// not wait for it): the value stays in memory, the store says it is not saving, and the
// next Save once the lock is gone writes everything.
TEST_F(SettingsStoreTest, AWriteNeverWaitsForALockHeldByAnotherProgram) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("before", 1);
    EXPECT_TRUE(store.IsSaving());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    constexpr int kWrites = 8;
    // A steady clock is not affected by changes to the system time.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kWrites; ++i) {
        // Each round makes two attempts against the lock, the write itself and the Save after it.
        // The last value is 100 + 8 - 1 = 107. The time limit for all rounds together is 8 * 0.125
        // = 1 second.
        store.SetInt("Gold", 100 + i);
        store.Save();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Waiting for the lock even a quarter second per write would take twice this long.
    EXPECT_LT(seconds, kWrites * 0.125) << "writes waited for the lock";
    EXPECT_FALSE(store.IsSaving());
    EXPECT_EQ(store.GetInt("Gold"), 100 + kWrites - 1);
    EXPECT_EQ(CapturedCount("cannot rewrite"), 1u) << "retries that keep failing are logged once";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.IsSaving());
    store.Close();
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("Gold"), 100 + kWrites - 1);
    EXPECT_EQ(store.GetInt("before"), 1);
}

TEST_F(SettingsStoreTest, AStoreThatCouldNotOpenSaysItIsNotSaving) {
    WriteFile(dir / "blocker", "a file where a folder should be");
    SettingsStore store;
    // A store that was never opened already reports that it is not saving, and the failed Open
    // must not change that.
    EXPECT_FALSE(store.IsSaving());
    EXPECT_FALSE(store.Open((dir / "blocker" / "settings.db").string()));
    store.SetInt("Rate", 5);
    EXPECT_FALSE(store.IsSaving());
    EXPECT_FALSE(store.Save());
}

namespace {
// Names, sizes and a hash of the bytes of everything in a folder. The index file beside a
// live store ("-shm") is shared memory that every reader marks; only its presence counts.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // A missing folder gives an empty map. Comparing two maps catches added, removed, renamed and
    // altered files at once.
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        const std::string bytes = ReadFile(e.path());
        // The size test comes first because the subtraction is unsigned and would wrap around for
        // names shorter than four characters.
        bool index = name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0;
        files[name] = index ? "(index)" : std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}
} // namespace

// `fistline save get/dump` read through Read mode: whatever state the folder is in (a store
// closed cleanly, one a running game has open, a journal left without its index, damage,
// no store at all), nothing in it is created, changed or moved.
TEST_F(SettingsStoreTest, ReadingChangesNothingInTheFolder) {
    const fs::path folder = fs::path(path).parent_path();
    struct Case {
        const char* what;
        std::function<void()> make;
        bool readable;
    };
    // Declared outside the cases because it must stay open while the reader works on the same
    // file.
    SettingsStore live; // a running game's store
    const Case cases[] = {
        {"closed cleanly",
         [&] {
             SettingsStore s;
             ASSERT_TRUE(s.Open(path));
             s.SetInt("Gold", 7);
         },
         true},
        {"open in a running game",
         [&] {
             ASSERT_TRUE(live.Open(path));
             live.SetInt("Gold", 7);
             // Confirms the setup: without both journal files on disk this case would be no
             // different from a cleanly closed store.
             ASSERT_TRUE(fs::exists(path + "-wal") && fs::exists(path + "-shm"));
         },
         true},
        {"a journal without its index",
         [&] {
             // The store is built elsewhere and copied while still open, so its journal has not
             // been folded in by a close. Only the main file and "-wal" are copied, and the reader
             // must get the 7 without creating a "-shm" beside them.
             const fs::path elsewhere = dir / "elsewhere";
             SettingsStore s;
             ASSERT_TRUE(s.Open((elsewhere / "settings.db").string()));
             s.SetInt("Gold", 7);
             fs::create_directories(folder);
             fs::copy_file(elsewhere / "settings.db", path);
             fs::copy_file(elsewhere / "settings.db-wal", path + "-wal");
         },
         true},
        {"damaged",
         [&] {
             fs::create_directories(folder);
             WriteFile(path, "not a database at all");
         },
         false},
        {"no store", [&] { fs::create_directories(folder); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The live store from the earlier case is closed before its folder is deleted under it.
        // Removing all of `dir` also clears "elsewhere".
        live.Close();
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        if (HasFatalFailure()) return;
        // Taken after the setup and before the reader exists, so any difference later is the
        // reader's doing.
        const auto before = Snapshot(folder);

        SettingsStore reader;
        EXPECT_EQ(reader.Open(path, SettingsStore::OpenMode::Read), c.readable);
        if (c.readable) {
            EXPECT_EQ(reader.GetInt("Gold"), 7);
        }
        EXPECT_FALSE(reader.IsSaving());
        // Neither this change nor the Save after it may reach the file, even where the store was
        // readable. The final snapshot proves it.
        reader.SetInt("Gold", 8); // stays in memory
        reader.Save();
        reader.Close();
        EXPECT_EQ(Snapshot(folder), before);
    }
}

// `fistline save set/delete` go through Edit mode: a damaged store is reported and left as
// it is (the game sets it aside when it starts), and a missing one is not created.
TEST_F(SettingsStoreTest, EditingLeavesADamagedOrMissingStoreAlone) {
    // The folder exists but the file does not, so Edit mode could create one here if it tried.
    fs::create_directories(dir / "data");
    SettingsStore store;
    EXPECT_FALSE(store.Open(path, SettingsStore::OpenMode::Edit));
    EXPECT_FALSE(fs::exists(path));

    WriteFile(path, "not a database at all");
    EXPECT_FALSE(store.Open(path, SettingsStore::OpenMode::Edit));
    EXPECT_TRUE(DamagedFiles().empty());
    EXPECT_EQ(ReadFile(path), "not a database at all");
    EXPECT_TRUE(Log::CapturedContains("is damaged"));

    // A store of the wrong shape is found out before anything is written to it.
    fs::remove(path);
    MakeKeylessStore(path);
    // Comparing all bytes catches even a small change, such as the header bytes SQLite alters when
    // a file switches to write-ahead logging.
    const std::string keyless = ReadFile(path);
    EXPECT_FALSE(store.Open(path, SettingsStore::OpenMode::Edit));
    EXPECT_EQ(ReadFile(path), keyless);
    EXPECT_TRUE(DamagedFiles().empty());

    fs::remove(path);
    {
        SettingsStore game;
        ASSERT_TRUE(game.Open(path));
        game.SetInt("Gold", 1);
    }
    // The same object that was refused three times must now open a valid store, so a failed Open
    // leaves nothing behind that blocks a later one.
    ASSERT_TRUE(store.Open(path, SettingsStore::OpenMode::Edit));
    store.SetInt("Gold", 2);
    EXPECT_TRUE(store.Save());
    store.Close();
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("Gold"), 2);
}

// The retry after a failed write writes what failed, not the whole of memory over the file:
// keys another program changed in the meantime (a save tool) keep its values.
TEST_F(SettingsStoreTest, ARetryWritesWhatFailedAndLeavesOtherKeysAlone) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetInt("Sound", 1);
    store.SetInt("gone", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("Gold", 500);
    store.DeleteKey("gone");
    // Runs on the connection that holds the lock: it adds Tool, sets Sound to 0 and commits, which
    // also frees the lock. The store's memory still has Sound as 1 and knows nothing of Tool, so
    // writing all of memory back would undo the first change and could drop the second.
    ASSERT_EQ(sqlite3_exec(other,
                           "INSERT INTO settings (key, value) VALUES ('Tool', 7) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value;"
                           "UPDATE settings SET value = 0 WHERE key = 'Sound'; COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    // Only two things are outstanding, Gold = 500 and the deletion of "gone".
    EXPECT_TRUE(store.Save());
    store.Close();
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("Gold"), 500);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("Tool"), 7) << "a key this run never wrote was wiped";
    EXPECT_EQ(store.GetInt("Sound"), 0) << "a key this run did not change was written over";
}

namespace {
// What the store's own file holds for `key`, its journal left out (as a power cut may leave
// it): empty while the value is in the journal only.
std::string InMainFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    // immutable=1 tells SQLite that the file cannot change, so it takes no locks and does not look
    // at the journal. SQLITE_OPEN_URI is needed for the parameter to be understood at all.
    const std::string uri = "file:" + path + "?immutable=1";
    std::string value;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into `value` first.
            if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    // Called even if the open failed, because SQLite can hand back a handle in that case too.
    // Closing a null handle does nothing.
    sqlite3_close(db);
    return value;
}
} // namespace

// The game commits on the frame and never waits for the disk there; the journal is copied
// into the file (with its syncs) by Save (pausing), by Close (quitting) and by the frame's
// Update once the journal has grown past its size.
TEST_F(SettingsStoreTest, CommitLeavesTheCheckpointToSaveCloseAndAFullJournal) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    store.SetString("GameData", "stage 3");
    EXPECT_TRUE(store.Commit());
    // The journal holds very little at this point, so Update must leave it alone.
    store.Update();
    EXPECT_EQ(InMainFile(path, "GameData"), "") << "a commit on the frame checkpointed";
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(InMainFile(path, "GameData"), "stage 3");

    // Each commit adds at least one page to the journal, so 1,100 of them pass the 1,000 pages at
    // which SQLite checkpoints by default. The main file still showing "stage 3" afterwards means
    // that automatic checkpoint is not happening.
    for (int i = 0; i < 1100; ++i) {
        store.SetString("GameData", "write " + std::to_string(i));
        store.Commit();
    }
    EXPECT_EQ(InMainFile(path, "GameData"), "stage 3") << "no write checkpoints on its own";
    store.Update();
    EXPECT_EQ(InMainFile(path, "GameData"), "write 1099") << "a journal of 1,100 writes is copied at the next frame";
    store.SetString("GameData", "after");
    // The previous Update reset the journal, so one more write is far below the limit and stays
    // out of the main file.
    store.Update();
    EXPECT_EQ(InMainFile(path, "GameData"), "write 1099") << "and then it is small again";

    store.SetString("GameData", "last");
    store.Close();
    EXPECT_EQ(InMainFile(path, "GameData"), "last");
    // The journal may be gone or empty. The existence test comes first because file_size throws
    // for a missing file.
    EXPECT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0) << "closing leaves no journal to replay";
}
