#include "engine/platform/Prefs.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Trace.h"
#include "engine/platform/BrowserStorage.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

namespace {

// SQLite's blocks come from the kept pool: a save on each coin makes and frees the same few dozen blocks (a
// parsed statement, a temporary index for the kind check, the pager's pages), which once warm stop reaching the
// heap. Set before SQLite starts; a process that started it earlier keeps SQLite's own allocator.
void* SqliteMalloc(int size)
{
    return PoolAllocate(static_cast<size_t>(size));
}
void* SqliteRealloc(void* memory, int size)
{
    const auto wanted = static_cast<size_t>(size);
    if (memory && wanted <= PoolCapacity(memory))
        return memory;
    void* grown = PoolAllocate(wanted);
    if (grown && memory)
        std::memcpy(grown, memory, PoolCapacity(memory));
    if (grown)
        PoolFree(memory);
    return grown;
}
int SqliteSize(void* memory)
{
    return static_cast<int>(PoolCapacity(memory));
}
int SqliteRoundUp(int size)
{
    return static_cast<int>(PoolRoundUp(static_cast<size_t>(size)));
}
int SqliteInit(void*)
{
    return SQLITE_OK;
}
void SqliteShutdown(void*) {}

const bool SQLITE_MEMORY_POOLED = [] {
    static const sqlite3_mem_methods methods = {SqliteMalloc, PoolFree,   SqliteRealloc, SqliteSize,
                                                SqliteRoundUp, SqliteInit, SqliteShutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}();

// The variant's index is the kind: 0 int, 1 float, 2 string.
using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;
using KeySet = std::set<std::string, std::less<>>;

constexpr const char* KIND_NAMES[] = {"int", "float", "string"};
constexpr const char* CREATE_TABLE = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK "
                                     "(kind IN ('int','float','string')), value NOT NULL)";
constexpr const char* SELECT_ALL = "SELECT key, kind, value FROM prefs";
constexpr const char* UPSERT = "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* DELETE_KEY = "DELETE FROM prefs WHERE key = ?1";
#ifdef __EMSCRIPTEN__
// The browser's file system has no shared memory for a write-ahead log: each commit rewrites the one file, which
// is then flushed to the browser's storage as a whole.
constexpr const char* JOURNAL_MODE = "PRAGMA journal_mode=DELETE";
constexpr const char* EXPECTED_JOURNAL = "delete";
#else
constexpr const char* JOURNAL_MODE = "PRAGMA journal_mode=WAL";
constexpr const char* EXPECTED_JOURNAL = "wal";
#endif
// Open, before the first frame, may wait this long for a file another process holds; a Save never waits.
constexpr int OPEN_BUSY_TIMEOUT_MS = 250;

// One change to commit: a value to write, or none for a delete.
struct PrefChange
{
    std::string key;
    std::optional<PrefValue> value;
};

// Why the file could not be used.
struct DatabaseError
{
    int code = SQLITE_OK;
    std::string message;
    // Only a broken file is moved aside; a full disk, an I/O, permission, read-only or busy error says nothing
    // about the file, which may hold the player's whole progress.
    bool Corrupt() const
    {
        const int primary = code & 0xFF;
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    }
};

// The SQLite side of the store: one connection with its prepared statements.
class PrefsDatabase
{
public:
    ~PrefsDatabase()
    {
        sqlite3_finalize(_upsert);
        sqlite3_finalize(_delete);
        for (sqlite3_stmt* statement : _transaction)
            sqlite3_finalize(statement);
        sqlite3_close_v2(_db);
    }

    // Opens the file, checks it and loads every value into `values` (and their keys into `stored`), then readies
    // it for writing. When only that last step fails (and not for corruption) the connection is still handed
    // back, with `error` set and Writable() false: the next Commit tries again.
    static std::unique_ptr<PrefsDatabase> Open(const std::filesystem::path& file, PrefMap& values, KeySet& stored,
                                               DatabaseError& error)
    {
        auto database = std::unique_ptr<PrefsDatabase>(new PrefsDatabase());
        // Rows are kept only when the whole file reads: a file that fails halfway leaves nothing behind.
        PrefMap loaded;
        KeySet loadedKeys;
        if (!database->Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error) ||
            !database->Load(loaded, loadedKeys, error))
            return nullptr;
        database->_writable = database->PrepareWrites(error);
        if (!database->_writable && error.Corrupt())
            return nullptr;
        database->KeepLogOnClose(false);
        // From here on no call waits for another process: a busy file fails the Save, which is tried again.
        sqlite3_busy_timeout(database->_db, 0);
        values.merge(loaded);
        stored.merge(loadedKeys);
        return database;
    }

    // Reads every value without writing anything: what the player sees of a file the store cannot write. Where
    // even the write-ahead log's index cannot be made, the file alone is read, as it stood at its last checkpoint.
    static bool ReadOnly(const std::filesystem::path& file, PrefMap& values, KeySet& stored)
    {
        const std::string uriPath = UriPath(file);
        const std::pair<std::string, int> names[] = {
            {file.string(), SQLITE_OPEN_READONLY},
            {"file:" + uriPath + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}};
        for (const auto& [name, flags] : names) {
            // An empty URI path would open a private temporary database, not the file.
            if (uriPath.empty() && (flags & SQLITE_OPEN_URI))
                return false;
            PrefsDatabase database;
            DatabaseError error;
            PrefMap loaded;
            KeySet loadedKeys;
            if (database.Connect(name, flags, error) &&
                database.Load(loaded, loadedKeys, error)) {
                values.merge(loaded);
                stored.merge(loadedKeys);
                return true;
            }
            // Where the log's index cannot be made (a read-only folder, a full disk) the file is read alone; not
            // one another program holds, which may be half written.
            const int primary = error.code & 0xFF;
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
                return false;
        }
        return false;
    }

    bool Writable() const { return _writable; }

    bool Commit(std::span<const PrefChange> changes, DatabaseError& error)
    {
        if (!_writable && !(_writable = PrepareWrites(error)))
            return false;
        if (!Run(_transaction[BEGIN], error))
            return false;
        for (const PrefChange& change : changes) {
            if (!Apply(change, error)) {
                Run(_transaction[ROLLBACK], error);
                return false;
            }
        }
        if (Run(_transaction[COMMIT], error))
            return true;
        DatabaseError ignored;
        Run(_transaction[ROLLBACK], ignored);
        return false;
    }

    bool IsReadOnly() const { return sqlite3_db_readonly(_db, "main") == 1; }

private:
    PrefsDatabase() = default;

    bool Fail(DatabaseError& error, int code)
    {
        error.code = code;
        error.message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        return false;
    }

    // Steps a kept statement that returns no rows.
    bool Run(sqlite3_stmt* statement, DatabaseError& error)
    {
        const int code = sqlite3_step(statement);
        const bool done = code == SQLITE_DONE || Fail(error, code);
        sqlite3_reset(statement);
        return done;
    }

    bool Execute(const char* sql, DatabaseError& error)
    {
        const int code = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
        return code == SQLITE_OK || Fail(error, code);
    }

    // Runs a statement that returns one text row and hands back that text.
    bool QueryText(const char* sql, std::string& result, DatabaseError& error)
    {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
        if (code == SQLITE_OK) {
            code = sqlite3_step(statement);
            if (code == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                result = text ? reinterpret_cast<const char*>(text) : "";
                code = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
        return code == SQLITE_OK || code == SQLITE_DONE || Fail(error, code);
    }

    // The path as a file: URI names it; every byte that could end or change the path is escaped.
    static std::string UriPath(const std::filesystem::path& file)
    {
        std::string uri;
        std::error_code ignored;
        for (const char c : std::filesystem::absolute(file, ignored).string()) {
            const auto byte = static_cast<unsigned char>(c);
            if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.')
                uri += c;
            else
                uri += fmt::format("%{:02X}", byte);
        }
        return uri;
    }

    // Opens and checks the file; reads only, so a file that fails is moved aside exactly as it was found.
    bool Connect(const std::string& name, int flags, DatabaseError& error)
    {
        const int code = sqlite3_open_v2(name.c_str(), &_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (code != SQLITE_OK)
            return Fail(error, code);
        sqlite3_extended_result_codes(_db, 1);
        // Until the file has passed every check, closing must not delete its log: a failed file is moved aside
        // with its log as found.
        KeepLogOnClose(true);
        sqlite3_busy_timeout(_db, OPEN_BUSY_TIMEOUT_MS);
        std::string check;
        if (!QueryText("PRAGMA quick_check", check, error) || !CheckTable(error))
            return false;
        if (check != "ok") {
            error = {SQLITE_CORRUPT, "integrity check: " + check};
            return false;
        }
        return true;
    }

    // Everything that may write to the file before the first Save.
    bool PrepareWrites(DatabaseError& error)
    {
        if (_upsert && _delete && _transaction[ROLLBACK])
            return true;
        // The kind CHECK builds a temporary index for every row written; in memory a Save is several times faster.
        std::string mode;
        if (!QueryText(JOURNAL_MODE, mode, error) || !Execute("PRAGMA synchronous=NORMAL", error) ||
            !Execute("PRAGMA temp_store=MEMORY", error))
            return false;
        if (mode != EXPECTED_JOURNAL && !_journalWarned) {
            _journalWarned = true;
            Log::Warning("Prefs: {} cannot use write-ahead logging (journal mode {})", sqlite3_db_filename(_db, "main"),
                         mode);
        }
        if (!Execute(CREATE_TABLE, error) || !Prepare(UPSERT, &_upsert, error) || !Prepare(DELETE_KEY, &_delete, error))
            return NotOurs(error, error.code);
        // Kept like the writes: a save parses nothing.
        for (size_t i = 0; i < std::size(TRANSACTION_SQL); ++i)
            if (!Prepare(TRANSACTION_SQL[i], &_transaction[i], error))
                return false;
        return true;
    }

    void KeepLogOnClose(bool keep)
    {
        int flag = keep ? 1 : 0;
        sqlite3_file_control(_db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
    }

    // A prefs table made by something else (other columns) cannot be read as ours.
    bool CheckTable(DatabaseError& error)
    {
        std::string found;
        if (!QueryText("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", found, error))
            return false;
        if (found.empty())
            return true;
        // Preparing reads only the schema: a table our reads and writes do not fit is known before anything is
        // written.
        for (const char* sql : {SELECT_ALL, UPSERT, DELETE_KEY}) {
            sqlite3_stmt* statement = nullptr;
            const int code = sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
            sqlite3_finalize(statement);
            if (code != SQLITE_OK)
                return NotOurs(error, code);
        }
        return true;
    }

    // Only a schema that does not fit the store is a file of another shape; a busy or unreadable schema is not.
    bool NotOurs(DatabaseError& error, int code)
    {
        Fail(error, code);
        if ((code & 0xFF) == SQLITE_ERROR)
            error = {SQLITE_NOTADB, "not a store: " + error.message};
        return false;
    }

    bool Prepare(const char* sql, sqlite3_stmt** statement, DatabaseError& error)
    {
        sqlite3_finalize(*statement);
        *statement = nullptr;
        const int code = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        return code == SQLITE_OK || Fail(error, code);
    }

    bool Load(PrefMap& values, KeySet& stored, DatabaseError& error)
    {
        std::string found;
        if (!QueryText("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", found, error))
            return false;
        // A new file has no table until it is readied for writing.
        if (found.empty())
            return true;
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(_db, SELECT_ALL, -1, &statement, nullptr);
        if (code != SQLITE_OK)
            return Fail(error, code);
        while ((code = sqlite3_step(statement)) == SQLITE_ROW)
            LoadRow(statement, values, stored);
        sqlite3_finalize(statement);
        return code == SQLITE_DONE || Fail(error, code);
    }

    static std::string ColumnText(sqlite3_stmt* statement, int column)
    {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
    }

    static void LoadRow(sqlite3_stmt* statement, PrefMap& values, KeySet& stored)
    {
        std::string key = ColumnText(statement, 0);
        const std::string kind = ColumnText(statement, 1);
        const int type = sqlite3_column_type(statement, 2);
        stored.insert(key);
        if (kind == "int" && type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                values.emplace(std::move(key), PrefValue(std::in_place_index<0>, static_cast<int>(value)));
                return;
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            const auto value = static_cast<float>(sqlite3_column_double(statement, 2));
            values.emplace(std::move(key), PrefValue(std::in_place_index<1>, value));
            return;
        } else if (kind == "string" && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            values.emplace(std::move(key), PrefValue(std::in_place_index<2>, ColumnText(statement, 2)));
            return;
        }
        // A row edited by hand into something this kind cannot hold: left in the file, not read.
        Log::Warning("Prefs: skipped the stored key '{}': its value does not fit the kind '{}'", key, kind);
    }

    bool Apply(const PrefChange& change, DatabaseError& error)
    {
        sqlite3_stmt* statement = change.value ? _upsert : _delete;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        sqlite3_bind_text(statement, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
        if (change.value)
            BindValue(statement, *change.value);
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        return code == SQLITE_DONE || Fail(error, code);
    }

    static void BindValue(sqlite3_stmt* statement, const PrefValue& value)
    {
        sqlite3_bind_text(statement, 2, KIND_NAMES[value.index()], -1, SQLITE_STATIC);
        if (const int* number = std::get_if<0>(&value))
            sqlite3_bind_int(statement, 3, *number);
        else if (const float* real = std::get_if<1>(&value))
            sqlite3_bind_double(statement, 3, static_cast<double>(*real));
        else {
            const std::string& text = std::get<2>(value);
            sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    enum TransactionStep { BEGIN, COMMIT, ROLLBACK };
    static constexpr const char* TRANSACTION_SQL[] = {"BEGIN IMMEDIATE", "COMMIT", "ROLLBACK"};
    sqlite3_stmt* _transaction[3] = {};
    bool _writable = false;
    bool _journalWarned = false;
};

std::string UtcStamp()
{
    // The only wall-clock read outside the frame pacer: it names a file for a person to find, it is not game time.
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The log files go first and the store last: a log left behind would be read into the fresh store.
const char* const SIDE_FILES[] = {"-wal", "-shm", "-journal", ""};

// Moves the file and its side files to one free "<file>.corrupt-<stamp>" name and returns that name; when one
// cannot be moved, puts back those that were and says why.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& reason)
{
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::string aside = base;
    for (int attempt = 2; Exists(aside) || Exists(aside + "-wal"); ++attempt)
        aside = base + "-" + std::to_string(attempt);
    std::vector<const char*> moved;
    for (const char* suffix : SIDE_FILES) {
        if (!Exists(file.string() + suffix))
            continue;
        std::error_code error;
        std::filesystem::rename(file.string() + suffix, aside + suffix, error);
        if (!error) {
            moved.push_back(suffix);
            continue;
        }
        reason = error.message();
        for (const char* back : moved)
            std::filesystem::rename(aside + back, file.string() + back, error);
        return std::nullopt;
    }
    return aside;
}

// Shortest text that reads back as the same float, so the trace shows 0.1 and not 0.10000000149011612.
nlohmann::json FloatJson(float value)
{
    if (!std::isfinite(value))
        return nullptr;
    return std::stod(fmt::format("{}", value));
}

// Strings are stored as given; the trace must stay valid JSON, so bad UTF-8 is shown replaced.
nlohmann::json TextJson(const std::string& text)
{
    nlohmann::json value = text;
    try {
        (void)value.dump();
        return value;
    } catch (const nlohmann::json::type_error&) {
        return nlohmann::json::parse(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

// The trace entry of one saved key: {"key", "kind", "value"}; a deleted key (DeleteKey, or DeleteAll of a
// saved key) has the kind "deleted" and a null value.
nlohmann::json TraceEntry(const PrefChange& change)
{
    nlohmann::json entry = {{"key", TextJson(change.key)}};
    if (!change.value) {
        entry["kind"] = "deleted";
        entry["value"] = nullptr;
        return entry;
    }
    entry["kind"] = KIND_NAMES[change.value->index()];
    if (const int* number = std::get_if<0>(&*change.value))
        entry["value"] = *number;
    else if (const float* real = std::get_if<1>(&*change.value))
        entry["value"] = FloatJson(*real);
    else
        entry["value"] = TextJson(std::get<2>(*change.value));
    return entry;
}

// The keys written since the last Save, in order, as kept strings: marking a key that is already there, or again
// after a Save, allocates nothing.
class DirtyKeys
{
public:
    void Mark(std::string_view key)
    {
        auto position = std::lower_bound(begin(), end(), key, std::less<>());
        if (position != end() && *position == key)
            return;
        const auto index = static_cast<size_t>(position - begin());
        if (_count == _keys.size())
            _keys.emplace_back(key);
        else
            _keys[_count].assign(key);
        ++_count;
        for (size_t i = _count - 1; i > index; --i)
            _keys[i].swap(_keys[i - 1]);
    }
    bool empty() const { return _count == 0; }
    void clear() { _count = 0; }
    std::vector<std::string>::const_iterator begin() const { return _keys.begin(); }
    std::vector<std::string>::const_iterator end() const { return _keys.begin() + static_cast<std::ptrdiff_t>(_count); }

private:
    std::vector<std::string> _keys;
    size_t _count = 0;
};

// The values in memory, the keys written since the last Save, and the file (when open).
class PrefsStore
{
public:
    bool Open(const std::filesystem::path& dataDir);
    bool IsPersistent() const { return _database != nullptr; }
    bool FileWanted() const { return _fileWanted; }
    bool Close()
    {
        if (!_dirty.empty())
            Save();
        _database.reset();
        return !HasUnsavedChanges();
    }

    const PrefValue* Find(std::string_view key) const
    {
        auto found = _values.find(key);
        return found == _values.end() ? nullptr : &found->second;
    }
    void Set(std::string_view key, PrefValue value)
    {
        if (auto found = _values.find(key); found != _values.end())
            found->second = std::move(value);
        else
            _values.emplace(std::string(key), std::move(value));
        _dirty.Mark(key);
    }
    void Delete(std::string_view key)
    {
        auto found = _values.find(key);
        const bool inMemory = found != _values.end();
        if (inMemory)
            _values.erase(found);
        if (inMemory || _saved.contains(key))
            _dirty.Mark(key);
    }
    void DeleteAll()
    {
        for (const auto& [key, value] : _values)
            _dirty.Mark(key);
        for (const std::string& key : _saved)
            _dirty.Mark(key);
        _values.clear();
    }
    bool Save();
    void RetryFailedSave()
    {
        if (!_failing || !_database || --_retryCountdown > 0)
            return;
        _retryCountdown = Prefs::RETRY_INTERVAL;
        Save();
    }
    bool HasUnsavedChanges() const { return _fileWanted && AnyPending(); }
    const std::string& Trouble() const { return _trouble; }

private:
    bool AnyPending() const;
    std::span<const PrefChange> PendingChanges();
    bool Commit(std::span<const PrefChange> changes);
    bool StartAfresh(const std::string& reason);
    bool CannotUse(const std::string& reason, std::string_view detail = {});
    void SaveFailed(const DatabaseError& error);
    void LeaveNote(const std::filesystem::path& aside) const;

    PrefMap _values;
    DirtyKeys _dirty;
    // The changes of the Save under way, in kept slots (their strings keep their storage from save to save).
    std::vector<PrefChange> _pending;
    // The keys the last Save left in the file (or, in memory only, would have).
    KeySet _saved;
    std::filesystem::path _dataDir;
    std::filesystem::path _file;
    std::unique_ptr<PrefsDatabase> _database;
    // Open was asked for a file: writes that do not reach it are unsaved progress.
    bool _fileWanted = false;
    // The last Save (or readying the file at Open) failed; it is tried again.
    bool _failing = false;
    int _retryCountdown = Prefs::RETRY_INTERVAL;
    std::string _trouble;
};

bool PrefsStore::Open(const std::filesystem::path& dataDir)
{
    _fileWanted = true;
    _dataDir = dataDir;
    _file = dataDir / Prefs::FILE_NAME;
    std::error_code folderError;
    std::filesystem::create_directories(dataDir, folderError);
    if (folderError)
        return CannotUse(fmt::format("cannot create the data folder {} ({})", dataDir.string(), folderError.message()));
    DatabaseError error;
    _database = PrefsDatabase::Open(_file, _values, _saved, error);
    if (_database && _database->IsReadOnly()) {
        _database.reset();
        return CannotUse(fmt::format("{} is read-only", _file.string()));
    }
    if (_database) {
        if (!_database->Writable())
            SaveFailed(error);
        return true;
    }
    if (error.Corrupt())
        return StartAfresh(error.message);
    // The file is left as it is; what it holds is still shown, though nothing more can be kept in it this run.
    const bool read = Exists(_file) && PrefsDatabase::ReadOnly(_file, _values, _saved);
    return CannotUse(fmt::format("cannot open {} ({})", _file.string(), error.message),
                     read ? "; its values are loaded" : "");
}

// The store plays on in memory only: the file may hold progress a later run can still use, so nothing is
// written to it, not even what this run changes.
bool PrefsStore::CannotUse(const std::string& reason, std::string_view detail)
{
    _database.reset();
    Log::Error("Prefs: {}{}; progress will not be kept", reason, detail);
    _trouble = reason;
    return false;
}

void PrefsStore::SaveFailed(const DatabaseError& error)
{
    // One line for a run of failures, not one a frame.
    if (!_failing)
        Log::Error("Prefs: saving to {} failed ({}); the changes are kept and saved again later", _file.string(),
                   error.message);
    _failing = true;
    _retryCountdown = Prefs::RETRY_INTERVAL;
    _trouble = fmt::format("saving to {} failed ({})", _file.string(), error.message);
}

// Tells the next windowed run which file the old progress went to.
void PrefsStore::LeaveNote(const std::filesystem::path& aside) const
{
    const std::filesystem::path note = _dataDir / Prefs::NOTE_FILE;
    std::FILE* stream = std::fopen(note.c_str(), "w");
    const bool written = stream && std::fputs(aside.c_str(), stream) >= 0;
    const bool closed = stream && std::fclose(stream) == 0;
    if (!written || !closed)
        Log::Warning("Prefs: cannot write the note {}", note.string());
}

// Moves the broken file aside and opens an empty one in its place.
bool PrefsStore::StartAfresh(const std::string& reason)
{
    _database.reset();
    std::string moveError;
    const std::optional<std::filesystem::path> aside = MoveAside(_file, moveError);
    if (!aside)
        return CannotUse(fmt::format("{} could not be read ({}) and could not be moved aside ({})", _file.string(),
                                     reason, moveError));
    Log::Error("Prefs: {} could not be read ({}); moved it to {} and started a fresh store", _file.string(), reason,
               aside->string());
    LeaveNote(*aside);
    _saved.clear();
    PrefMap none;
    DatabaseError error;
    _database = PrefsDatabase::Open(_file, none, _saved, error);
    if (!_database)
        return CannotUse(fmt::format("cannot start a fresh store at {} ({})", _file.string(), error.message));
    if (!_database->Writable())
        SaveFailed(error);
    return true;
}

bool PrefsStore::AnyPending() const
{
    return std::any_of(_dirty.begin(), _dirty.end(),
                       [this](const std::string& key) { return Find(key) || _saved.contains(key); });
}

std::span<const PrefChange> PrefsStore::PendingChanges()
{
    size_t count = 0;
    for (const std::string& key : _dirty) {
        const PrefValue* value = Find(key);
        if (!value && !_saved.contains(key))
            continue;
        if (count == _pending.size())
            _pending.emplace_back();
        PrefChange& change = _pending[count++];
        change.key.assign(key);
        if (value)
            change.value = *value;
        else
            change.value.reset();
    }
    return {_pending.data(), count};
}

bool PrefsStore::Commit(std::span<const PrefChange> changes)
{
    DatabaseError error;
    if (_database->Commit(changes, error))
        return true;
    if (!error.Corrupt()) {
        SaveFailed(error);
        return false;
    }
    // The file broke under us: start a new one holding everything in memory.
    if (!StartAfresh(error.message))
        return false;
    std::vector<PrefChange> everything;
    for (const auto& [key, value] : _values)
        everything.push_back({key, value});
    if (_database->Commit(everything, error)) {
        for (const PrefChange& change : everything)
            _saved.insert(change.key);
        return true;
    }
    SaveFailed(error);
    return false;
}

bool PrefsStore::Save()
{
    const std::span<const PrefChange> changes = PendingChanges();
    // A file that could not be opened takes nothing; the changes stay unsaved.
    if (_fileWanted && !_database)
        return changes.empty();
    // After a failure an empty Save still tries the file, so the player learns when it works again.
    if (_database && (!changes.empty() || _failing) && !Commit(changes))
        return false;
    if (_failing) {
        _failing = false;
        _trouble.clear();
        Log::Info("Prefs: saved to {} again", _file.string());
    }
    if (Trace::Recording()) {
        nlohmann::json keys = nlohmann::json::array();
        for (const std::string& key : _dirty) {
            const PrefValue* value = Find(key);
            if (value || _saved.contains(key))
                keys.push_back(TraceEntry({key, value ? std::optional<PrefValue>(*value) : std::nullopt}));
        }
        Trace::Write("prefs", {{"keys", std::move(keys)}});
    }
    for (const PrefChange& change : changes) {
        if (change.value)
            _saved.insert(change.key);
        else
            _saved.erase(change.key);
    }
    _dirty.clear();
    return true;
}

std::unique_ptr<PrefsStore>& Store()
{
    static std::unique_ptr<PrefsStore> store = std::make_unique<PrefsStore>();
    return store;
}

// A store opened on a file (even one it could not use) is the program's; only memory-only stores start empty with
// each Runtime.
const int RESET_TOKEN = StaticState::Register([] {
    if (!Store()->FileWanted())
        Store() = std::make_unique<PrefsStore>();
});

} // namespace

bool Prefs::Open(const std::filesystem::path& dataDir)
{
    (void)RESET_TOKEN;
    Store()->Close();
    Store() = std::make_unique<PrefsStore>();
    const bool opened = Store()->Open(dataDir);
    // A new file, or a broken one moved aside, is kept as it now stands.
    BrowserStorage::Flush();
    return opened;
}

bool Prefs::Close()
{
    const bool persistent = Store()->IsPersistent();
    const bool kept = Store()->Close();
    if (persistent)
        BrowserStorage::Flush();
    return kept;
}

bool Prefs::IsPersistent()
{
    return Store()->IsPersistent();
}

int Prefs::GetInt(std::string_view key, int defaultValue)
{
    const PrefValue* value = Store()->Find(key);
    return value && value->index() == 0 ? std::get<0>(*value) : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue)
{
    const PrefValue* value = Store()->Find(key);
    return value && value->index() == 1 ? std::get<1>(*value) : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue)
{
    const PrefValue* value = Store()->Find(key);
    return value && value->index() == 2 ? std::get<2>(*value) : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value)
{
    Store()->Set(key, PrefValue(std::in_place_index<0>, value));
}

void Prefs::SetFloat(std::string_view key, float value)
{
    // SQLite stores NaN as NULL, which the table refuses; the whole Save would fail.
    if (std::isnan(value)) {
        Log::Warning("Prefs: refused to store NaN under '{}'", key);
        return;
    }
    Store()->Set(key, PrefValue(std::in_place_index<1>, value));
}

void Prefs::SetString(std::string_view key, std::string_view value)
{
    Store()->Set(key, PrefValue(std::in_place_index<2>, std::string(value)));
}

bool Prefs::HasKey(std::string_view key)
{
    return Store()->Find(key) != nullptr;
}

void Prefs::DeleteKey(std::string_view key)
{
    Store()->Delete(key);
}

void Prefs::DeleteAll()
{
    Store()->DeleteAll();
}

bool Prefs::Save()
{
    const bool saved = Store()->Save();
    // In the browser the file lives in memory until it is written back to the browser's storage.
    if (saved && Store()->IsPersistent())
        BrowserStorage::Flush();
    return saved;
}

void Prefs::RetryFailedSave()
{
    Store()->RetryFailedSave();
}

bool Prefs::HasUnsavedChanges()
{
    return Store()->HasUnsavedChanges();
}

const std::string& Prefs::Trouble()
{
    return Store()->Trouble();
}

std::optional<std::filesystem::path> Prefs::TakeMovedAsideNote(const std::filesystem::path& dataDir)
{
    const std::filesystem::path note = dataDir / NOTE_FILE;
    std::FILE* stream = std::fopen(note.c_str(), "r");
    if (!stream)
        return std::nullopt;
    std::string text;
    char buffer[512];
    size_t read = 0;
    // A note is one path; a longer one is not ours and is read no further.
    while (text.size() < 8192 && (read = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        text.append(buffer, read);
    std::fclose(stream);
    std::error_code error;
    std::filesystem::remove(note, error);
    if (error)
        Log::Warning("Prefs: cannot remove the note {} ({})", note.string(), error.message());
    if (text.empty())
        return std::nullopt;
    return std::filesystem::path(text);
}

void Prefs::ResetForTests()
{
    Store() = std::make_unique<PrefsStore>();
}

} // namespace engine
