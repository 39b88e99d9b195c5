#include "engine/store/SettingsStore.h"

#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/store/BrowserStorage.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Marks the file as ours, so a foreign SQLite database in its place reads as wrong schema.
constexpr int kApplicationId = 0x46534554; // "FSET"
constexpr int kSchemaVersion = 1;
// Opening may have to wait for another process (a save tool) to finish a write; that is
// before the first frame. Once open, the game's writes never wait for a lock: a write
// that finds the file locked fails at once, stays in memory and is retried later.
// A tool in Edit mode is not a frame loop and may wait like the opening.
constexpr int kOpenBusyTimeoutMs = 250;
constexpr int kPlayBusyTimeoutMs = 0;
// After a failed write the whole store is written again at the next Save, or by
// Update once this much time has passed; a checkpoint a reader kept waiting is tried again as
// seldom.
constexpr double kRetrySeconds = 2.0;
// The journal is copied into the file (Save) once it holds this many pages, as SQLite would
// by itself; SQLite's own copy would run inside whichever write crossed the size, on the frame.
constexpr int kCheckpointPages = 1000;
constexpr char kSqliteMagic[] = "SQLite format 3"; // followed by a NUL in the file header

// The value column has no declared type, so SQLite keeps each value's own storage class
// (integer, real, text): that class is the entry's kind, and no separate column can
// disagree with it.
std::string CreateSchemaSql() {
    return fmt::format("BEGIN;"
                       "PRAGMA application_id = {};"
                       "PRAGMA user_version = {};"
                       "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                       "COMMIT;",
                       kApplicationId, kSchemaVersion);
}

constexpr char kUpsert[] =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr char kDeleteOne[] = "DELETE FROM settings WHERE key = ?1";
constexpr char kDeleteAll[] = "DELETE FROM settings";
constexpr char kSelectAll[] = "SELECT key, value FROM settings";

bool IsDamage(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Finalizes on every path out of a scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Runs a one-row query (a pragma) and gives its first column; rc is the SQLite result.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement s(db, sql);
    if (s.prepareResult() != SQLITE_OK) return s.prepareResult();
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_OK : rc;
    auto text = sqlite3_column_text(s.get(), 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    return SQLITE_OK;
}

int QueryInt(sqlite3* db, const char* sql, long long& out) {
    std::string text;
    int rc = QueryText(db, sql, text);
    out = rc == SQLITE_OK ? std::atoll(text.c_str()) : 0;
    return rc;
}

// Reads the header of a non-empty file. Empty text when it looks like SQLite, otherwise
// what is wrong with it.
std::string CheckHeader(const std::string& path, std::uintmax_t size) {
    if (size < sizeof(kSqliteMagic)) return "not a SQLite database (too short)";
    char header[sizeof(kSqliteMagic)] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(header, sizeof(header))) return {};
    if (std::memcmp(header, kSqliteMagic, sizeof(header)) != 0) return "not a SQLite database (bad header)";
    return {};
}

std::string DamagedName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// The frame's real time: simulated in fixed-frame runs, so retries there are repeatable.
double NowSeconds() { return Time::RealtimeSinceStartupDouble(); }

// A path as a file: URI (SQLite decodes %HH; '?' and '#' would end the path).
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else uri += c;
    }
    return uri + "?" + query;
}

// A renamed or newly created file is durable only once its folder is.
void SyncFolder(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

SettingsStore::~SettingsStore() { Close(); }

SettingsStore& SettingsStore::Main() {
    static SettingsStore store;
    return store;
}

bool SettingsStore::Open(const std::string& path, OpenMode mode) {
    Close();
    if (!entries_.empty()) {
        Log::Warningf("SettingsStore: {} value(s) set before the store was opened are dropped; '{}' is loaded instead",
                      entries_.size(), path);
        entries_.clear();
    }
    reportedUnopened_ = true; // from here on every failure is logged where it happens
    mode_ = mode;

    std::string problem;
    if (mode == OpenMode::Read) {
        if (!OpenForReading(path, problem)) {
            entries_.clear();
            Log::Errorf("SettingsStore: cannot read '{}': {}; nothing was changed", path, problem);
            return false;
        }
        path_ = path;
        open_ = true;
        Log::Infof("SettingsStore: read '{}' ({} keys)", path, entries_.size());
        return true;
    }

    std::error_code ec;
    if (mode == OpenMode::Edit && !fs::is_regular_file(path, ec)) {
        Log::Errorf("SettingsStore: '{}' is not there; nothing was created", path);
        return false;
    }
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::create_directories(parent, ec) && ec) {
        Log::Errorf("SettingsStore: cannot create the folder of '{}': {}; settings are kept in memory this session",
                    path, ec.message());
        return false;
    }

    OpenResult result = TryOpen(path, problem);
    if (result == OpenResult::Damaged && mode == OpenMode::Edit) {
        Log::Errorf("SettingsStore: '{}' is damaged ({}); it is left as it is", path, problem);
        return false;
    }
    if (result == OpenResult::Damaged) {
        if (!SetAside(path, problem)) return false;
        result = TryOpen(path, problem);
    }
    if (result != OpenResult::Ok) {
        Log::Errorf("SettingsStore: cannot open '{}': {}; settings are kept in memory this session", path, problem);
        return false;
    }
    path_ = path;
    open_ = true;
    sqlite3_busy_timeout(db_, mode == OpenMode::Play ? kPlayBusyTimeoutMs : kOpenBusyTimeoutMs);
    Log::Infof("SettingsStore: opened '{}' ({} keys)", path, entries_.size());
    return true;
}

// Reads every value and closes the file again. A file without a journal is read as it
// stands (immutable: SQLite then makes no journal or index files); a live one (journal and
// index present, perhaps a running game) through an ordinary read-only connection; a
// journal left without its index is read from a copy in a temporary folder, because
// reading it in place would create the index.
bool SettingsStore::OpenForReading(const std::string& path, std::string& problem) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        problem = "no such file";
        return false;
    }
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        problem = ec.message();
        return false;
    }
    if (size > 0 && !(problem = CheckHeader(path, size)).empty()) {
        problem = "damaged: " + problem;
        return false;
    }
    const bool wal = fs::exists(path + "-wal", ec), shm = fs::exists(path + "-shm", ec);
    std::string uri = FileUri(path, wal ? "mode=ro" : "mode=ro&immutable=1");
    fs::path copyDir;
    if (wal && !shm) {
        std::string tmpl = (fs::temp_directory_path(ec) / "fistline-read-XXXXXX").string();
        if (ec || !mkdtemp(tmpl.data())) {
            problem = "no temporary folder to read a copy in";
            return false;
        }
        copyDir = tmpl;
        std::string copy = (copyDir / "settings.db").string();
        fs::copy_file(path, copy, ec);
        if (!ec) fs::copy_file(path + "-wal", copy + "-wal", ec);
        if (ec) {
            problem = "cannot copy it to read it: " + ec.message();
            fs::remove_all(copyDir, ec);
            return false;
        }
        uri = FileUri(copy, "mode=ro");
    }
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
    }
    bool fresh = false;
    OpenResult result = rc == SQLITE_OK ? CheckContents(fresh, problem) : Failure(rc, problem);
    if (result == OpenResult::Damaged) problem = "damaged: " + problem;
    bool ok = result == OpenResult::Ok && (fresh || LoadEntries(problem));
    CloseDatabase();
    if (!copyDir.empty()) fs::remove_all(copyDir, ec);
    return ok;
}

// Nothing in here writes to an existing file before it has passed the checks: a damaged
// file must reach SetAside exactly as it was found.
SettingsStore::OpenResult SettingsStore::TryOpen(const std::string& path, std::string& problem) {
    std::error_code ec;
    std::uintmax_t size = fs::exists(path, ec) ? fs::file_size(path, ec) : 0;
    if (ec) {
        problem = ec.message();
        return OpenResult::Failed;
    }
    if (size > 0 && !(problem = CheckHeader(path, size)).empty()) return OpenResult::Damaged;

    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (mode_ == OpenMode::Play ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        // Closing the last connection checkpoints the journal into the file; keep that from
        // happening to a file that fails the checks.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
    }
    bool fresh = false;
    OpenResult result = rc == SQLITE_OK ? CheckContents(fresh, problem) : Failure(rc, problem);
    // Read before anything is written: rows that cannot be read make the file damaged, and it
    // must reach SetAside as it was.
    if (result == OpenResult::Ok && !fresh && !LoadEntries(problem)) result = OpenResult::Damaged;
    if (result == OpenResult::Ok) result = Prepare(path, fresh, problem);
    if (result != OpenResult::Ok) {
        entries_.clear();
        CloseDatabase();
        return result;
    }
    folderSynced_ = !fresh;
    return OpenResult::Ok;
}

SettingsStore::OpenResult SettingsStore::Failure(int rc, std::string& problem) const {
    problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
}

// A file passes when SQLite finds it sound and it is either empty or ours.
SettingsStore::OpenResult SettingsStore::CheckContents(bool& fresh, std::string& problem) const {
    std::string check;
    // The full check, not the quick one: that passes a table whose rows are out of key order,
    // where lookups miss rows, a write adds a second row under a key, and the old value comes
    // back at the next start. A settings file is a few pages; the full check costs no more.
    int rc = QueryText(db_, "PRAGMA integrity_check(1)", check);
    if (rc != SQLITE_OK) return Failure(rc, problem);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' '); // one log line
        problem = "integrity check failed: " + check;
        return OpenResult::Damaged;
    }
    long long appId = 0, version = 0, objects = 0;
    if ((rc = QueryInt(db_, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = QueryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryInt(db_, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
        return Failure(rc, problem);
    fresh = appId == 0 && version == 0 && objects == 0;
    if (fresh) return OpenResult::Ok;
    // Every statement the store runs must be one this table takes: a table of that name
    // whose key is not its primary key refuses the upsert, and finding that out only after
    // the switch to the WAL journal had written the file's header.
    bool tableOk = true;
    for (const char* sql : {kSelectAll, kUpsert, kDeleteOne, kDeleteAll})
        tableOk = tableOk && Statement(db_, sql).prepareResult() == SQLITE_OK;
    if (appId == kApplicationId && version == kSchemaVersion && tableOk) return OpenResult::Ok;
    problem = fmt::format("wrong schema (application id {:#x}, version {}, settings table {})", appId, version,
                          tableOk ? "present" : "missing or not of this shape");
    return OpenResult::Damaged;
}

// Journal settings, the schema of a fresh file, and the statements every write uses.
SettingsStore::OpenResult SettingsStore::Prepare(const std::string& path, bool fresh, std::string& problem) {
    // A fresh file holds nothing yet, so making it (the switch to the WAL journal writes its
    // header through a rollback journal, and the schema starts the journal) waits for no
    // disk: a first start made six syncs there, tens of ms on a busy disk. Cut short by a
    // crash, such a file is at worst set aside as damaged, with nothing in it. The first
    // Save syncs the journal, the file and the folder, as it does for any file.
    int rc = fresh ? sqlite3_exec(db_, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr) : SQLITE_OK;
    std::string journal;
    if (rc == SQLITE_OK) rc = QueryText(db_, "PRAGMA journal_mode = WAL", journal);
    if (rc == SQLITE_OK && journal != "wal" && BrowserStorage::HasSharedMemory())
        Log::Warningf("SettingsStore: '{}' cannot use a WAL journal (got '{}'); writes are slower", path, journal);
    // Counts the journal's pages instead of SQLite's automatic checkpoint (see Update).
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<SettingsStore*>(self)->journalPages_ = pages;
            return SQLITE_OK;
        },
        this);
    if (rc == SQLITE_OK && fresh) rc = sqlite3_exec(db_, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kDeleteOne, -1, SQLITE_PREPARE_PERSISTENT, &deleteOne_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db_, kDeleteAll, -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, problem);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

bool SettingsStore::LoadEntries(std::string& problem) {
    Statement select(db_, kSelectAll);
    int rc = select.prepareResult();
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(select.get());
        if (rc != SQLITE_ROW) break;
        sqlite3_stmt* s = select.get();
        Entry e;
        e.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), size_t(sqlite3_column_bytes(s, 0)));
        switch (sqlite3_column_type(s, 1)) {
        case SQLITE_INTEGER:
            e.kind = Entry::Kind::Int;
            e.i = sqlite3_column_int64(s, 1);
            break;
        case SQLITE_FLOAT:
            e.kind = Entry::Kind::Float;
            e.f = sqlite3_column_double(s, 1);
            break;
        case SQLITE_TEXT:
            e.kind = Entry::Kind::Text;
            e.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), size_t(sqlite3_column_bytes(s, 1)));
            break;
        default:
            // Only an outside edit stores other kinds; leave the row alone in the file.
            Log::Warningf("SettingsStore: key '{}' in '{}' holds a value of an unknown kind; ignored", e.key,
                          sqlite3_db_filename(db_, "main"));
            continue;
        }
        std::string key = e.key;
        entries_.insert_or_assign(std::move(key), std::move(e));
    }
    if (rc == SQLITE_DONE) return true;
    problem = sqlite3_errmsg(db_);
    return false;
}

// The journal files move first: left behind, SQLite would replay an old journal into the
// fresh file. If the main file then cannot move, they are put back with it.
bool SettingsStore::SetAside(const std::string& path, const std::string& problem) {
    std::string aside = DamagedName(path);
    std::error_code ec;
    std::vector<const char*> moved;
    for (const char* suffix : {"-wal", "-shm"}) {
        if (ec || !fs::exists(path + suffix)) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (!ec) moved.push_back(suffix);
    }
    if (!ec) fs::rename(path, aside, ec);
    if (ec) {
        std::error_code back;
        for (const char* suffix : moved) fs::rename(aside + suffix, path + suffix, back);
        Log::Errorf("SettingsStore: '{}' is damaged ({}) and cannot be set aside as '{}': {}; settings are kept in "
                    "memory this session and the file is left as it is",
                    path, problem, aside, ec.message());
        return false;
    }
    SyncFolder(path);
    Log::Errorf("SettingsStore: '{}' is damaged ({}); set aside as '{}', starting with empty settings", path, problem,
                aside);
    return true;
}

void SettingsStore::CloseDatabase() {
    for (sqlite3_stmt** s : {&upsert_, &deleteOne_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SettingsStore::Close() {
    // A tool that was told its write failed must not have it happen behind its back. The
    // game's journal goes into the file now (the checkpoint of closing would, without the
    // folder's sync a fresh file needs).
    if (db_ && mode_ == OpenMode::Play) Save();
    CloseDatabase();
    entries_.clear();
    path_.clear();
    mode_ = OpenMode::Play;
    open_ = false;
    needsResync_ = false;
    unsynced_.clear();
    unsyncedAll_ = false;
    resyncFailureLogged_ = false;
    reportedUnopened_ = false;
    journalPages_ = 0;
}

void SettingsStore::NoteUnopened() const {
    if (db_ || reportedUnopened_) return;
    reportedUnopened_ = true;
    Log::Error("SettingsStore: used before Open; settings are kept in memory only and will not be saved");
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    NoteUnopened();
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.kind != Entry::Kind::Int) return defaultValue;
    long long v = it->second.i;
    return v < INT_MIN || v > INT_MAX ? defaultValue : int(v);
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    NoteUnopened();
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.kind != Entry::Kind::Float) return defaultValue;
    return float(it->second.f);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    NoteUnopened();
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.kind != Entry::Kind::Text) return defaultValue;
    return it->second.text;
}

bool SettingsStore::HasKey(const std::string& key) const {
    NoteUnopened();
    return entries_.count(key) != 0;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    Entry e;
    e.key = key;
    e.kind = Entry::Kind::Int;
    e.i = value;
    Put(std::move(e));
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    Entry e;
    e.key = key;
    e.kind = Entry::Kind::Float;
    e.f = value;
    Put(std::move(e));
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    Entry e;
    e.key = key;
    e.kind = Entry::Kind::Text;
    e.text = value;
    Put(std::move(e));
}

void SettingsStore::Put(Entry entry) {
    NoteUnopened();
    if (db_ && !WriteThrough(entry)) WriteFailed(entry.key);
    auto it = entries_.find(entry.key);
    if (it != entries_.end()) it->second = std::move(entry);
    else {
        std::string key = entry.key;
        entries_.emplace(std::move(key), std::move(entry));
    }
}

bool SettingsStore::WriteThrough(const Entry& e) {
    sqlite3_bind_text64(upsert_, 1, e.key.data(), e.key.size(), SQLITE_STATIC, SQLITE_UTF8);
    switch (e.kind) {
    case Entry::Kind::Int: sqlite3_bind_int64(upsert_, 2, e.i); break;
    case Entry::Kind::Float: sqlite3_bind_double(upsert_, 2, e.f); break;
    case Entry::Kind::Text: sqlite3_bind_text64(upsert_, 2, e.text.data(), e.text.size(), SQLITE_STATIC, SQLITE_UTF8); break;
    }
    return StepWrite(upsert_, "write", e.key);
}

// Steps a bound write statement and leaves it ready for the next use. A failure is logged
// once per run of failures, so a full disk does not flood the log at every write.
bool SettingsStore::StepWrite(sqlite3_stmt* stmt, const char* action, const std::string& key) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) {
        BrowserStorage::Persist();
        return true;
    }
    if (!needsResync_)
        Log::Errorf("SettingsStore: cannot {} '{}' in '{}': {}; kept in memory, retried at the next Save", action, key,
                    path_, sqlite3_errstr(rc));
    return false;
}

void SettingsStore::WriteFailed(const std::string& key) {
    needsResync_ = true;
    unsynced_.insert(key);
    lastAttempt_ = NowSeconds();
}

bool SettingsStore::DeleteThrough(const std::string& key) {
    sqlite3_bind_text64(deleteOne_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return StepWrite(deleteOne_, "delete", key);
}

void SettingsStore::DeleteKey(const std::string& key) {
    NoteUnopened();
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    if (db_ && !DeleteThrough(key)) WriteFailed(key);
}

void SettingsStore::DeleteAll() {
    NoteUnopened();
    entries_.clear();
    if (db_ && !StepWrite(deleteAll_, "delete", "every key")) {
        WriteFailed(std::string());
        unsyncedAll_ = true;
    }
}

// Writes again, in one transaction, what did not reach the file: the keys whose write or
// delete failed, as memory holds them now. Keys this run did not touch are left as the
// file has them (another program may have changed them), unless a failed DeleteAll asked
// for the whole table to be memory's. Only called after a failed write, so StepWrite stays
// quiet and the outcome is logged here.
bool SettingsStore::Resync() {
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (unsyncedAll_) {
        ok = ok && StepWrite(deleteAll_, "delete", "every key");
        for (auto it = entries_.begin(); ok && it != entries_.end(); ++it) ok = WriteThrough(it->second);
    } else {
        for (auto key = unsynced_.begin(); ok && key != unsynced_.end(); ++key) {
            auto it = entries_.find(*key);
            ok = it != entries_.end() ? WriteThrough(it->second) : DeleteThrough(*key);
        }
    }
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    lastAttempt_ = NowSeconds();
    if (!ok) {
        std::string why = sqlite3_errmsg(db_);
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // Retried every few seconds while the cause lasts: said once, not at every retry.
        if (!resyncFailureLogged_)
            Log::Errorf("SettingsStore: cannot rewrite '{}': {}; the settings stay in memory and it is tried again later",
                        path_, why);
        resyncFailureLogged_ = true;
        return false;
    }
    Log::Infof("SettingsStore: '{}' is up to date again", path_);
    unsynced_.clear();
    unsyncedAll_ = false;
    needsResync_ = false;
    resyncFailureLogged_ = false;
    return true;
}

void SettingsStore::Update() {
    if (!db_) return;
    if (journalPages_ >= kCheckpointPages) {
        const double since = NowSeconds() - lastCheckpoint_;
        if (since < 0 || since >= kRetrySeconds) {
            lastCheckpoint_ = NowSeconds();
            Save();
        }
        return;
    }
    if (!needsResync_) return;
    const double since = NowSeconds() - lastAttempt_;
    if (since >= 0 && since < kRetrySeconds) return; // (negative: the clocks were reset)
    Resync();
}

bool SettingsStore::Commit() {
    NoteUnopened();
    if (!db_) return false;
    return !needsResync_ || Resync();
}

bool SettingsStore::Save() {
    NoteUnopened();
    if (!db_) return false;
    if (needsResync_ && !Resync()) return false;
    // In WAL mode the checkpoint syncs the journal, copies it into the file and syncs that.
    // A reader of an older snapshot (a save tool) makes it busy: the values are committed
    // in the journal already, and the next Save copies them.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if ((rc & 0xFF) == SQLITE_BUSY) return true;
    if (rc == SQLITE_OK) journalPages_ = 0;
    if (rc != SQLITE_OK) {
        Log::Errorf("SettingsStore: cannot checkpoint '{}': {}", path_, sqlite3_errmsg(db_));
        return false;
    }
    if (!folderSynced_) {
        SyncFolder(path_);
        folderSynced_ = true;
    }
    return true;
}

bool SettingsStore::SavesDurably() const {
    long long level = 0;
    return db_ && QueryInt(db_, "PRAGMA synchronous", level) == SQLITE_OK && level >= 1; // NORMAL or FULL
}

std::vector<SettingsStore::Entry> SettingsStore::All() const {
    NoteUnopened();
    std::vector<Entry> all;
    all.reserve(entries_.size());
    for (auto& [key, e] : entries_) all.push_back(e);
    return all;
}
