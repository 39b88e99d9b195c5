#pragma once
// Persistent key-value settings of the player (preferences and save slots), one SQLite
// file in the data folder. Every value lives in memory as well, so reads never touch the
// disk; each Set writes through at once in WAL mode, so a committed value survives the
// process being killed, and Save() makes everything durable against power loss too. Save
// copies the journal into the file and syncs both, which costs milliseconds on a phone's
// flash: the game commits on the frame (Commit) and leaves that to pausing, quitting and a
// journal grown past a size (Update). In
// the browser each write also starts a copy of the folder to the page's database
// (BrowserStorage), and the journal is a rollback journal.
//
// The store never stops the game: before Open, or when the file cannot be opened, it
// keeps values in memory for the session and says so once in the log. A damaged file is
// set aside next to the original (never overwritten or deleted) and a fresh one is made.
//
// No write ever waits for a lock: when another process holds the file (a save tool), the
// disk is full or the file turned read-only, the write gives up at once, the value stays
// in memory and what failed is written again at the next Save or retry (IsSaving() tells
// the game, which tells the player).
//
// Reads are typed like the player preferences of common engines: a missing key, or a key
// stored with another kind, gives the caller's default. Main thread only.
#include <map>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SettingsStore {
public:
    struct Entry {
        std::string key;
        enum class Kind { Int, Float, Text } kind = Kind::Int;
        long long i = 0;
        double f = 0;
        std::string text;
    };

    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    enum class OpenMode {
        // The game's: creates the file and its folder when missing; a damaged file is set
        // aside and a fresh store started.
        Play,
        // A tool changing a few keys of an existing file: a damaged or missing file is left
        // as it is and Open fails.
        Edit,
        // A tool reading: nothing in the folder is created, changed or moved (not even the
        // journal files); the values are read once and every Set stays in memory.
        Read,
    };

    // False when the store stays in memory (logged). Values written before Open are
    // dropped: the file is the truth.
    bool Open(const std::string& path, OpenMode mode = OpenMode::Play);
    void Close();
    bool IsOpen() const { return open_; }
    // True while every value set so far is in the file: false before Open, after an Open
    // that failed, in Read mode, and from a failed write until a retry succeeds.
    bool IsSaving() const { return db_ != nullptr && mode_ != OpenMode::Read && !needsResync_; }

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Checkpoints the journal into the file with a full sync. Also writes again what an
    // earlier write failed to put in the file (disk full), so no value set this session is
    // lost; keys this session did not change are left as the file has them.
    // True when every value is in the file (a checkpoint that has to wait for a reader is
    // left for the next Save: the values are already safe in the journal).
    bool Save();
    // What the game calls where it used to save: every value set is in the journal already,
    // safe from a kill; this only writes again what an earlier write failed to (as Save
    // does) and never waits for the disk. True when every value is in the file or journal.
    bool Commit();
    // The engine calls it once a frame. After a failed write, tries to write the store again,
    // at most every few seconds of real time (Time's); once the journal has grown past a
    // size, copies it into the file (Save). Costs nothing otherwise.
    void Update();

    // Every key, sorted by key (byte order).
    std::vector<Entry> All() const;

    // Whether a Save waits for the disk, as it must once the file is open (a fresh file is
    // made without waiting; see Prepare).
    bool SavesDurably() const;

    // The process-wide store the game uses; the app opens it in the data folder.
    static SettingsStore& Main();

private:
    enum class OpenResult { Ok, Damaged, Failed };

    OpenResult TryOpen(const std::string& path, std::string& problem);
    bool OpenForReading(const std::string& path, std::string& problem);
    OpenResult Failure(int rc, std::string& problem) const;
    OpenResult CheckContents(bool& fresh, std::string& problem) const;
    OpenResult Prepare(const std::string& path, bool fresh, std::string& problem);
    bool SetAside(const std::string& path, const std::string& problem);
    bool LoadEntries(std::string& problem);
    void CloseDatabase();
    void Put(Entry entry);
    bool WriteThrough(const Entry& entry);
    bool StepWrite(sqlite3_stmt* stmt, const char* action, const std::string& key);
    bool Resync();
    void WriteFailed(const std::string& key);
    bool DeleteThrough(const std::string& key);
    void NoteUnopened() const;

    std::map<std::string, Entry, std::less<>> entries_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    OpenMode mode_ = OpenMode::Play;
    bool open_ = false;
    bool needsResync_ = false; // a write failed; the file lags behind memory
    std::set<std::string, std::less<>> unsynced_; // keys whose write or delete failed
    bool unsyncedAll_ = false;                     // a DeleteAll failed
    double lastAttempt_ = 0;   // real time (Time) of the last failed write or retry
    bool resyncFailureLogged_ = false;
    bool folderSynced_ = false;
    int journalPages_ = 0;       // pages in the WAL journal after the last commit
    double lastCheckpoint_ = -1e9; // real time (Time) of the last checkpoint Update began
    mutable bool reportedUnopened_ = false;
};
