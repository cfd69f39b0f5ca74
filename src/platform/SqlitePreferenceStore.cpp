#include "platform/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/Log.h"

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

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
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
    clearAll_ = true;
}

void SqlitePreferenceStore::Open() {
    std::string problem;
    OpenResult result = IsTruncatedFile(path_) ? OpenResult::Unusable : TryOpen(problem);
    if (result == OpenResult::Unusable) {
        if (problem.empty()) problem = "the file is empty";
        Close();
        MoveAside(problem);
        problem.clear();
        result = TryOpen(problem);
    }
    if (result != OpenResult::Ok) {
        Log::Error("preferences: cannot open " + path_ + ": " + problem +
                   "; keeping preferences in memory only");
        Close();
        map_.Clear();
    }
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen(std::string& problem) {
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
    if (rc == SQLITE_OK) rc = LoadRows(problem);
    if (rc == SQLITE_OK) rc = Prepare(problem);
    if (rc == SQLITE_OK) return OpenResult::Ok;
    if (rc == kSchemaMismatch || IsCorruption(rc)) return OpenResult::Unusable;
    return OpenResult::CannotOpen;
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
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, fvalue, svalue FROM preferences",
                                -1, &statement, nullptr);
    int skipped = 0;
    std::string firstSkipped;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW) break;
        std::string key(ColumnText(statement, 0));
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
    for (sqlite3_stmt** statement :
         {&begin_, &commit_, &rollback_, &upsert_, &deleteKey_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqlitePreferenceStore::MoveAside(const std::string& problem) {
    map_.Clear();
    std::string aside = path_ + ".corrupt-" + UtcStamp();
    std::error_code error;
    for (int n = 2; fs::exists(aside, error); ++n)
        aside = path_ + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    fs::rename(path_, aside, error);
    if (error) {
        Log::Error("preferences: " + path_ + " is not a usable store (" + problem +
                   ") and cannot be moved aside: " + error.message());
        return;
    }
    // Its log and index belong to the bad file; a new file must never replay that log.
    if (fs::exists(path_ + "-wal", error)) fs::rename(path_ + "-wal", aside + "-wal", error);
    fs::remove(path_ + "-shm", error);
    Log::Error("preferences: " + path_ + " is not a usable store (" + problem + "); moved it to " +
               aside + " and starting empty");
}

bool SqlitePreferenceStore::Step(sqlite3_stmt* statement, const char* what) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        Log::Error(std::string("preferences: ") + what + " failed in " + path_ + ": " +
                   Message(db_, rc));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

bool SqlitePreferenceStore::WritePending() {
    if (clearAll_ && !Step(deleteAll_, "deleting all entries")) return false;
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
    if (!db_) {
        Log::Error("preferences: cannot save to " + path_ + ": the file is not open");
        return false;
    }
    bool ok =
        Step(begin_, "starting a transaction") && WritePending() && Step(commit_, "committing");
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) Step(rollback_, "rolling back");
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace platform
