#include "platform/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/Log.h"
#include "platform/TextFiles.h"

namespace platform {

namespace fs = std::filesystem;
using engine::Log;

namespace {

// fvalue has no declared type on purpose: a REAL column stores whole numbers as integers,
// which turns -0.0 into 0.0.
constexpr const char* kCreateTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ivalue INTEGER, fvalue, svalue TEXT) WITHOUT ROWID";
constexpr const char* kColumns[] = {"key", "kind", "ivalue", "fvalue", "svalue"};
constexpr const char* kCreateDocuments =
    "CREATE TABLE IF NOT EXISTS documents (name TEXT PRIMARY KEY NOT NULL, body TEXT NOT NULL) "
    "WITHOUT ROWID";
// Our own result code beside SQLite's: the file holds more than any save of the game could.
constexpr int kTooLarge = -2;

// Errors that say the file's content is bad, as opposed to locks, I/O or permissions, which say
// nothing about the data; only the former may move the file aside.
bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string Message(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

// An empty file with no log beside it holds no committed value (switching to the log writes the
// header first), so it is set aside like any other bad file and nothing is lost.
bool IsTruncatedFile(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) != 0 || error) return false;
    auto walSize = fs::file_size(path + "-wal", error);
    return error || walSize == 0;
}

// Whether a file is plainly not a database, judged by its size and header alone, so a planted
// giant or garbage file is never fed to SQLite. Sets the reason.
bool FailsPlainChecks(const std::string& path, std::string& problem) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    auto size = fs::file_size(path, error);
    if (error) return false;
    if (static_cast<long long>(size) > SqlitePreferenceStore::kMaxFileBytes) {
        problem = "the file is " + std::to_string(size) + " bytes, over the limit of " +
                  std::to_string(SqlitePreferenceStore::kMaxFileBytes);
        return true;
    }
    if (size == 0) return false;
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    char header[sizeof kMagic] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    size_t got = file ? std::fread(header, 1, sizeof header, file) : 0;
    if (file) std::fclose(file);
    if (!file) return false;
    if (got != sizeof header || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        problem = "the file has no database header";
        return true;
    }
    return false;
}

// A URI for a file that does not change while it is read: no lock and no side files needed.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::string path) : path_(std::move(path)) {
    Open();
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Flush();
    Close();
}

void SqlitePreferenceStore::Set(const std::string& key, PreferenceValue value) {
    // The game writes back every value it holds on each save; only real changes cost a write.
    // Memory matches the file for a key that is not pending, so an equal value changes nothing.
    if (const PreferenceValue* current = map_.Find(key); current && SameValue(*current, value))
        return;
    map_.Set(key, std::move(value));
    dirty_.insert(key);
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    // Marked even when absent from memory: the table may hold an unreadable row under it.
    map_.Erase(key);
    dirty_.insert(key);
}

void SqlitePreferenceStore::DeleteAll() {
    map_.Clear();
    dirty_.clear();
    documents_.clear();
    dirtyDocuments_.clear();
    clearAll_ = true;
}

std::optional<std::string> SqlitePreferenceStore::GetDocument(const std::string& name) const {
    auto it = documents_.find(name);
    if (it == documents_.end()) return std::nullopt;
    return it->second;
}

void SqlitePreferenceStore::SetDocument(const std::string& name, const std::string& text) {
    auto it = documents_.find(name);
    if (it != documents_.end() && it->second == text) return;
    documents_[name] = text;
    dirtyDocuments_.insert(name);
}

void SqlitePreferenceStore::Open() {
    std::string problem;
    OpenResult result = OpenResult::Unusable;
    if (!FailsPlainChecks(path_, problem) && !IsTruncatedFile(path_))
        result = TryOpen(problem, true);
    if (result == OpenResult::Unusable) {
        if (problem.empty()) problem = "the file is empty";
        Close();
        std::string why = problem;
        problem.clear();
        if (MoveAside(why))
            result = TryOpen(problem, true);
        else
            problem = "the damaged file cannot be moved aside";
    }
    if (result == OpenResult::Ok) return;
    Close();
    map_.Clear();
    documents_.clear();
    bool readable = LoadReadOnly();
    std::error_code error;
    // A file that exists but cannot be read is never written over by this run's fresh values.
    mayReopen_ = readable || !fs::exists(fs::symlink_status(path_, error));
    Log::Error("preferences: cannot open " + path_ + " for writing: " + problem +
               (readable     ? "; showing what it holds and trying again at every save"
                : mayReopen_ ? "; keeping preferences in memory and trying again at every save"
                             : "; keeping preferences in memory only"));
    reportedFailure_ = true;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen(std::string& problem, bool load) {
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        problem = Message(db_, rc);
        return OpenResult::CannotOpen;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 500);

    rc = CheckSchema(problem);
    if (rc == SQLITE_OK) rc = CreateDocumentTable(problem);
    if (rc == SQLITE_OK) rc = MoveOversizedDocuments(problem);
    if (rc == SQLITE_OK && load) rc = LoadRows(problem);
    if (rc == SQLITE_OK && load) rc = LoadDocuments(problem);
    if (rc == SQLITE_OK) rc = Prepare(problem);
    if (rc == SQLITE_OK) return OpenResult::Ok;
    if (rc == kSchemaMismatch || rc == kTooLarge || IsCorruption(rc)) return OpenResult::Unusable;
    return OpenResult::CannotOpen;
}

bool SqlitePreferenceStore::LoadReadOnly() {
    std::error_code error;
    if (!fs::is_regular_file(path_, error)) return false;
    // A plain read-only open sees the log of a killed run; the immutable one needs no side files.
    for (bool immutable : {false, true}) {
        std::string name = immutable ? ImmutableUri(path_) : path_;
        int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        std::string problem;
        if (rc == SQLITE_OK) rc = LoadRows(problem);
        if (rc == SQLITE_OK) rc = LoadDocuments(problem);
        Close();
        if (rc == SQLITE_OK) return true;
        map_.Clear();
        documents_.clear();
    }
    return false;
}

bool SqlitePreferenceStore::Reopen() {
    std::string problem;
    if (TryOpen(problem, false) == OpenResult::Ok) {
        Log::Info("preferences: " + path_ + " can be written again");
        return true;
    }
    Close();
    return false;
}

int SqlitePreferenceStore::CheckSchema(std::string& problem) {
    sqlite3_stmt* statement = nullptr;
    auto fail = [&](int rc) {
        if (problem.empty()) problem = Message(db_, rc);
        sqlite3_finalize(statement);
        return rc;
    };

    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) return fail(rc);
    if (ColumnText(statement, 0) != "ok") {
        problem = "integrity check: " + std::string(ColumnText(statement, 0));
        return fail(SQLITE_CORRUPT);
    }
    sqlite3_finalize(statement);
    statement = nullptr;

    rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(preferences)", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    size_t column = 0;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string_view name = ColumnText(statement, 1);
        if (column >= std::size(kColumns) || name != kColumns[column]) {
            problem = "unexpected column \"" + std::string(name) + "\"";
            return fail(kSchemaMismatch);
        }
        ++column;
    }
    if (rc != SQLITE_DONE) return fail(rc);
    sqlite3_finalize(statement);
    statement = nullptr;
    if (column == std::size(kColumns)) return UseWriteAheadLog(problem);
    if (column != 0) {
        problem = "the table lacks columns";
        return fail(kSchemaMismatch);
    }

    // No table yet: a new file, unless it already holds something of another program.
    rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) return fail(rc);
    if (sqlite3_column_int64(statement, 0) != 0) {
        problem = "the file holds other tables";
        return fail(kSchemaMismatch);
    }
    sqlite3_finalize(statement);
    statement = nullptr;

    rc = UseWriteAheadLog(problem);
    if (rc != SQLITE_OK) return rc;
    char* error = nullptr;
    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) problem = error ? error : Message(db_, rc);
    sqlite3_free(error);
    return rc;
}

// Only once the file is known to be ours: switching the mode writes to it.
int SqlitePreferenceStore::CreateDocumentTable(std::string& problem) {
    char* error = nullptr;
    int rc = sqlite3_exec(db_, kCreateDocuments, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) problem = error ? error : Message(db_, rc);
    sqlite3_free(error);
    if (rc != SQLITE_OK) return rc;
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT name, body FROM documents LIMIT 0", -1, &statement,
                            nullptr);
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK) {
        problem = "the documents table has other columns";
        return kSchemaMismatch;
    }
    return SQLITE_OK;
}

// Renamed rather than read, so the damaged text is kept and its name is free for the next save.
int SqlitePreferenceStore::MoveOversizedDocuments(std::string& problem) {
    // Counted first: an update, even of no row, would need a writable file.
    std::string where = " WHERE length(CAST(body AS BLOB)) > " + std::to_string(kMaxDocumentBytes) +
                        " AND name NOT LIKE '%.corrupt-%'";
    sqlite3_stmt* count = nullptr;
    int rc = sqlite3_prepare_v2(db_, ("SELECT count(*) FROM documents" + where).c_str(), -1, &count,
                                nullptr);
    bool any =
        rc == SQLITE_OK && sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int64(count, 0) > 0;
    sqlite3_finalize(count);
    if (!any) return SQLITE_OK;
    std::string sql =
        "UPDATE documents SET name = name || '" + TextFiles::CorruptSuffix() + "'" + where;
    char* error = nullptr;
    rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) problem = error ? error : Message(db_, rc);
    sqlite3_free(error);
    if (rc == SQLITE_OK && sqlite3_changes(db_) > 0)
        Log::Error("preferences: " + std::to_string(sqlite3_changes(db_)) +
                   " saved document(s) in " + path_ + " are over " +
                   std::to_string(kMaxDocumentBytes) + " bytes; kept aside unread as *" +
                   TextFiles::CorruptSuffix());
    return rc;
}

int SqlitePreferenceStore::LoadDocuments(std::string& problem) {
    sqlite3_stmt* statement = nullptr;
    // Only names and sizes first: a damaged body is never read whole.
    int rc = sqlite3_prepare_v2(db_,
                                "SELECT name, CASE WHEN length(CAST(body AS BLOB)) <= ?1 THEN "
                                "body END FROM documents WHERE name NOT LIKE '%.corrupt-%'",
                                -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        // A file from before documents existed, opened read-only.
        sqlite3_finalize(statement);
        return SQLITE_OK;
    }
    sqlite3_bind_int64(statement, 1, kMaxDocumentBytes);
    long long loaded = 0;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 1) == SQLITE_NULL) continue;
        loaded += sqlite3_column_bytes(statement, 1);
        if (loaded > kMaxLoadedBytes) {
            problem = "its documents hold more than " + std::to_string(kMaxLoadedBytes) + " bytes";
            sqlite3_finalize(statement);
            documents_.clear();
            return kTooLarge;
        }
        documents_[std::string(ColumnText(statement, 0))] = std::string(ColumnText(statement, 1));
    }
    if (rc != SQLITE_DONE) problem = Message(db_, rc);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqlitePreferenceStore::UseWriteAheadLog(std::string& problem) {
    // The log keeps every commit atomic across a crash. NORMAL syncing keeps that; it only lets
    // the last commits roll back after a power cut (not a process crash) until the next
    // checkpoint, and closing the store checkpoints.
    char* error = nullptr;
    int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr,
                          nullptr, &error);
    if (rc != SQLITE_OK) problem = error ? error : Message(db_, rc);
    sqlite3_free(error);
    return rc;
}

int SqlitePreferenceStore::LoadRows(std::string& problem) {
    sqlite3_stmt* statement = nullptr;
    // Texts past the caps are left in the file unread (NULL here), so no row costs much memory.
    int rc = sqlite3_prepare_v2(
        db_,
        "SELECT CASE WHEN length(CAST(key AS BLOB)) <= ?1 THEN key END, kind, ivalue, fvalue, "
        "CASE WHEN length(CAST(svalue AS BLOB)) <= ?2 THEN svalue END FROM preferences",
        -1, &statement, nullptr);
    sqlite3_bind_int64(statement, 1, kMaxKeyBytes);
    sqlite3_bind_int64(statement, 2, kMaxValueBytes);
    int skipped = 0;
    std::string firstSkipped;
    long long rows = 0, loaded = 0;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW) break;
        if (++rows > kMaxEntries) {
            problem = "more than " + std::to_string(kMaxEntries) + " entries";
            sqlite3_finalize(statement);
            map_.Clear();
            return kTooLarge;
        }
        if (sqlite3_column_type(statement, 0) == SQLITE_NULL) {
            if (skipped++ == 0) firstSkipped = "(a key too long to read)";
            continue;
        }
        std::string key(ColumnText(statement, 0));
        loaded += static_cast<long long>(key.size()) + sqlite3_column_bytes(statement, 4);
        if (loaded > kMaxLoadedBytes) {
            problem = "its entries hold more than " + std::to_string(kMaxLoadedBytes) + " bytes";
            sqlite3_finalize(statement);
            map_.Clear();
            return kTooLarge;
        }
        bool ok = false;
        switch (sqlite3_column_int64(statement, 1)) {
            case static_cast<int>(PreferenceKind::Int): {
                sqlite3_int64 value = sqlite3_column_int64(statement, 2);
                ok = sqlite3_column_type(statement, 2) == SQLITE_INTEGER &&
                     value >= std::numeric_limits<int>::min() &&
                     value <= std::numeric_limits<int>::max();
                if (ok) map_.Set(key, static_cast<int>(value));
                break;
            }
            case static_cast<int>(PreferenceKind::Float): {
                int type = sqlite3_column_type(statement, 3);
                // The file cannot hold NaN: it is stored as NULL.
                ok = type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL;
                float value = type == SQLITE_NULL
                                  ? std::numeric_limits<float>::quiet_NaN()
                                  : static_cast<float>(sqlite3_column_double(statement, 3));
                if (ok) map_.Set(key, value);
                break;
            }
            case static_cast<int>(PreferenceKind::String):
                ok = sqlite3_column_type(statement, 4) == SQLITE_TEXT;
                if (ok) map_.Set(key, std::string(ColumnText(statement, 4)));
                break;
            default:
                break;
        }
        if (!ok && skipped++ == 0) firstSkipped = key;
    }
    if (rc != SQLITE_DONE) {
        problem = Message(db_, rc);
        sqlite3_finalize(statement);
        return rc;
    }
    sqlite3_finalize(statement);
    if (skipped > 0) {
        Log::Warning("preferences: skipped " + std::to_string(skipped) + " unreadable entries in " +
                     path_ + " (the first under \"" + firstSkipped + "\")");
    }
    return SQLITE_OK;
}

int SqlitePreferenceStore::Prepare(std::string& problem) {
    struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT OR REPLACE INTO preferences (key, kind, ivalue, fvalue, svalue) "
         "VALUES (?1, ?2, ?3, ?4, ?5)"},
        {&deleteKey_, "DELETE FROM preferences WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM preferences"},
        {&upsertDocument_, "INSERT OR REPLACE INTO documents (name, body) VALUES (?1, ?2)"},
        {&deleteAllDocuments_, "DELETE FROM documents WHERE name NOT LIKE '%.corrupt-%'"},
    };
    for (auto& [statement, sql] : statements) {
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) {
            problem = Message(db_, rc);
            return rc;
        }
    }
    return SQLITE_OK;
}

void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &deleteKey_,
                                     &deleteAll_, &upsertDocument_, &deleteAllDocuments_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePreferenceStore::MoveAside(const std::string& problem) {
    map_.Clear();
    documents_.clear();
    std::string aside = TextFiles::MoveAside(path_);
    if (aside.empty()) {
        Log::Error("preferences: " + path_ + " is not a usable store (" + problem +
                   ") and cannot be moved aside");
        mayReopen_ = false;
        return false;
    }
    // Its log and index belong to the bad file; a new file must never replay that log.
    std::error_code error;
    if (fs::exists(path_ + "-wal", error)) fs::rename(path_ + "-wal", aside + "-wal", error);
    fs::remove(path_ + "-shm", error);
    Log::Error("preferences: " + path_ + " is not a usable store (" + problem + "); moved it to " +
               aside + " and starting empty");
    return true;
}

bool SqlitePreferenceStore::Step(sqlite3_stmt* statement, const char* what) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    // One line per outage: a full disk fails every flush the same way.
    if (!ok && !reportedFailure_) {
        Log::Error(std::string("preferences: ") + what + " failed in " + path_ + ": " +
                   Message(db_, rc));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

bool SqlitePreferenceStore::WritePending() {
    if (clearAll_ && !(Step(deleteAll_, "deleting all entries") &&
                       Step(deleteAllDocuments_, "deleting all documents")))
        return false;
    for (const std::string& name : dirtyDocuments_) {
        const std::string& body = documents_[name];
        sqlite3_bind_text(upsertDocument_, 1, name.data(), static_cast<int>(name.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(upsertDocument_, 2, body.data(), static_cast<int>(body.size()),
                          SQLITE_STATIC);
        if (!Step(upsertDocument_, "writing a document")) return false;
    }
    for (const std::string& key : dirty_) {
        const PreferenceValue* value = map_.Find(key);
        sqlite3_stmt* statement = value ? upsert_ : deleteKey_;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_int(statement, 2, static_cast<int>(KindOf(*value)));
            if (const int* i = std::get_if<int>(value)) sqlite3_bind_int(statement, 3, *i);
            if (const float* f = std::get_if<float>(value))
                sqlite3_bind_double(statement, 4, static_cast<double>(*f));
            if (const std::string* s = std::get_if<std::string>(value))
                sqlite3_bind_text(statement, 5, s->data(), static_cast<int>(s->size()),
                                  SQLITE_STATIC);
        }
        if (!Step(statement, value ? "writing an entry" : "deleting an entry")) return false;
    }
    return true;
}

bool SqlitePreferenceStore::Flush() {
    if (!HasPendingChanges()) return true;
    if (!db_ && !(mayReopen_ && Reopen())) {
        if (!reportedFailure_)
            Log::Error("preferences: cannot save to " + path_ + ": the file is not open");
        reportedFailure_ = true;
        return false;
    }
    bool ok =
        Step(begin_, "starting a transaction") && WritePending() && Step(commit_, "committing");
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) Step(rollback_, "rolling back");
        reportedFailure_ = true;
        return false;
    }
    if (reportedFailure_) Log::Info("preferences: saved to " + path_ + " again");
    reportedFailure_ = false;
    dirty_.clear();
    dirtyDocuments_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace platform
