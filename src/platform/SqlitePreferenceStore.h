#pragma once

#include <string>
#include <unordered_set>

#include "platform/PreferenceMap.h"
#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The preference store on disk: one SQLite file in WAL mode. Every row is read into memory at
// open; reads never touch the file; sets, deletes and DeleteAll stay pending until Flush, which
// writes them in one transaction (DeleteAll empties the table inside that same transaction, so a
// crash before the flush keeps the old values). The destructor flushes.
//
// A file that is not a usable store (garbage, empty of our table, another schema, corrupt pages)
// is renamed to "<path>.corrupt-<UTC time>" with an error in the log, and the store starts empty.
// When the file cannot be opened at all the store still works in memory and every Flush fails.
class SqlitePreferenceStore : public PreferenceStore {
  public:
    static constexpr const char* kFileName = "prefs.db";

    explicit SqlitePreferenceStore(std::string path);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool HasKey(const std::string& key) const override { return map_.Has(key); }
    int GetInt(const std::string& key, int def) const override { return map_.GetInt(key, def); }
    float GetFloat(const std::string& key, float def) const override {
        return map_.GetFloat(key, def);
    }
    std::string GetString(const std::string& key, const std::string& def) const override {
        return map_.GetString(key, def);
    }

    void SetInt(const std::string& key, int value) override { Set(key, value); }
    void SetFloat(const std::string& key, float value) override { Set(key, value); }
    void SetString(const std::string& key, const std::string& value) override { Set(key, value); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Flush() override;

    const std::string& path() const { return path_; }
    // False when the file could not be opened; the store then lives in memory only.
    bool IsOpen() const { return db_ != nullptr; }
    bool HasPendingChanges() const { return clearAll_ || !dirty_.empty(); }

  private:
    enum class OpenResult { Ok, Unusable, CannotOpen };
    // Our own result code beside SQLite's: the file is a database, but not ours.
    static constexpr int kSchemaMismatch = -1;

    void Set(const std::string& key, PreferenceValue value);
    void Open();
    OpenResult TryOpen(std::string& problem);
    int CheckSchema(std::string& problem);
    int UseWriteAheadLog(std::string& problem);
    int LoadRows(std::string& problem);
    int Prepare(std::string& problem);
    void Close();
    void MoveAside(const std::string& problem);
    bool WritePending();
    // Runs a prepared statement once and resets it; logs on failure.
    bool Step(sqlite3_stmt* statement, const char* what);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteKey_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    PreferenceMap map_;
    std::unordered_set<std::string> dirty_;  // keys set or deleted since the last flush
    bool clearAll_ = false;                  // DeleteAll since the last flush
};

}  // namespace platform
