#pragma once

#include <map>
#include <optional>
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
// Documents live in a table of their own in the same file and commit in the same transaction.
//
// A file that is not a usable store (garbage, empty of our table, another schema, corrupt pages,
// larger than kMaxFileBytes) is renamed to "<path>.corrupt-<UTC time>" with an error in the log,
// and the store starts empty. A document over kMaxDocumentBytes is renamed inside the file to
// "<name>.corrupt-<UTC time>" unread. When the file cannot be opened for writing (a full disk, a
// read-only folder) its content is still read, read-only; the failure is logged once, and every
// Flush tries to open it again, so nothing pending is lost when space returns. When it cannot be
// read at all (a folder in its place) the store works in memory and every Flush fails.
class SqlitePreferenceStore : public PreferenceStore {
  public:
    static constexpr const char* kFileName = "prefs.db";
    // Far above what the game writes; past these a file or document counts as damaged, so a
    // planted giant file never reaches memory.
    static constexpr long long kMaxFileBytes = 64ll << 20;
    static constexpr long long kMaxDocumentBytes = 4ll << 20;
    static constexpr long long kMaxEntries = 100000;
    static constexpr long long kMaxKeyBytes = 4096;
    static constexpr long long kMaxValueBytes = 1ll << 20;
    // All entries, and all documents, together: what memory may hold of the file.
    static constexpr long long kMaxLoadedBytes = 16ll << 20;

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
    std::optional<std::string> GetDocument(const std::string& name) const override;
    void SetDocument(const std::string& name, const std::string& text) override;
    bool Flush() override;

    const std::string& path() const { return path_; }
    // False when the file could not be opened for writing; flushes then fail until it can.
    bool IsOpen() const { return db_ != nullptr; }
    bool HasPendingChanges() const {
        return clearAll_ || !dirty_.empty() || !dirtyDocuments_.empty();
    }

  private:
    enum class OpenResult { Ok, Unusable, CannotOpen };
    // Our own result code beside SQLite's: the file is a database, but not ours.
    static constexpr int kSchemaMismatch = -1;

    void Set(const std::string& key, PreferenceValue value);
    void Open();
    // load: read the rows into memory (not on a reopen, where memory is newer than the file).
    OpenResult TryOpen(std::string& problem, bool load);
    int CheckSchema(std::string& problem);
    int CreateDocumentTable(std::string& problem);
    int UseWriteAheadLog(std::string& problem);
    int LoadRows(std::string& problem);
    int LoadDocuments(std::string& problem);
    int MoveOversizedDocuments(std::string& problem);
    // Reads what a file that cannot be written holds, without writing anything.
    bool LoadReadOnly();
    bool Reopen();
    int Prepare(std::string& problem);
    void Close();
    // False (logged) when the file could not be moved; it is then never written.
    bool MoveAside(const std::string& problem);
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
    sqlite3_stmt* upsertDocument_ = nullptr;
    sqlite3_stmt* deleteAllDocuments_ = nullptr;

    PreferenceMap map_;
    std::map<std::string, std::string> documents_;
    std::unordered_set<std::string> dirtyDocuments_;
    bool reportedFailure_ = false;  // a failed save is logged once per outage
    bool mayReopen_ = true;
    std::unordered_set<std::string> dirty_;  // keys set or deleted since the last flush
    bool clearAll_ = false;                  // DeleteAll since the last flush
};

}  // namespace platform
