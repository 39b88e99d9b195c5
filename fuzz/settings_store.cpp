// The settings database is a file in the player's folder: anything can be in it (a damaged
// disk, another program, an edit). SettingsStore must open it or set it aside, never crash;
// a reading open changes nothing on disk; a file set aside is kept byte for byte; and a
// value written to a store that opened is there when it is opened again.
#include "engine/scene/Log.h"
#include "engine/store/SettingsStore.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
fs::path g_dir;

void Fail(int line, const char* what) {
    std::fprintf(stderr, "settings_store.cpp:%d: %s\n", line, what);
    std::abort();
}
#define CHECK(cond) ((cond) ? (void)0 : Fail(__LINE__, #cond))

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder's files and their bytes.
std::map<std::string, std::string> Folder() {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(g_dir)) out[e.path().filename().string()] = Read(e.path());
    return out;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// SQLite's companions of a database file (set aside along with it).
bool IsJournal(const std::string& name) { return EndsWith(name, "-wal") || EndsWith(name, "-shm") || EndsWith(name, "-journal"); }

bool IsStoreFile(const std::string& name) { return name == "settings.db" || (name.rfind("settings.db-", 0) == 0 && IsJournal(name)); }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogType::Exception);
    const char* tmp = std::getenv("TMPDIR");
    g_dir = fs::path(tmp && *tmp ? tmp : "/tmp") / ("fistline-fuzz-store-" + std::to_string(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    fs::remove_all(g_dir, ec);
    fs::create_directories(g_dir);
    const fs::path db = g_dir / "settings.db";
    std::ofstream(db, std::ios::binary) << bytes;

    {
        SettingsStore reader;
        reader.Open(db.string(), SettingsStore::OpenMode::Read);
        for (const auto& e : reader.All()) reader.GetString(e.key);
        reader.SetInt("fuzz", 1); // stays in memory
        reader.Close();
        const auto after = Folder();
        CHECK(after.size() == 1 && after.begin()->second == bytes);
    }
    {
        SettingsStore editor;
        const bool opened = editor.Open(db.string(), SettingsStore::OpenMode::Edit);
        if (opened) editor.All();
        editor.Close();
        // A store a tool cannot open is left as it was (SQLite may leave its journal files).
        if (!opened)
            for (const auto& [name, content] : Folder()) CHECK(IsStoreFile(name) && (name != "settings.db" || content == bytes));
    }
    bool saving = false;
    {
        SettingsStore game;
        game.Open(db.string());
        for (const auto& e : game.All()) {
            game.GetInt(e.key);
            game.GetFloat(e.key);
        }
        game.SetInt("fuzz.int", 7);
        game.SetString("fuzz.text", "seven");
        saving = game.IsSaving();
        game.Save();
        game.Close();
    }
    // Whatever the game set aside is the original file, byte for byte.
    for (const auto& [name, content] : Folder())
        if (!IsStoreFile(name) && !IsJournal(name)) CHECK(content == bytes);
    if (saving) {
        SettingsStore again;
        CHECK(again.Open(db.string()));
        CHECK(again.GetInt("fuzz.int") == 7 && again.GetString("fuzz.text") == "seven");
        again.Close();
    }
    fs::remove_all(g_dir, ec);
    return 0;
}
