#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/PreferenceMap.h"
#include "platform/PreferenceStore.h"

namespace platform {

// The preference store where there is no database: every entry and every document in one JSON
// file, read whole at open and replaced whole on each Flush through a temporary file and a
// rename, so a crash leaves the old generation or the new one, entries and documents together.
// After each write, onCommit runs (the browser uses it to keep the file in its own storage).
// The destructor flushes.
//
// Reads are bounded; a file that does not parse, or that is not ours, is renamed to
// "<path>.corrupt-<UTC time>" with an error in the log and the store starts empty; one that can be
// neither read nor moved is never written over (the store then lives in memory). Entries of an
// unknown kind or a value of the wrong type are skipped with one warning.
class FilePreferenceStore : public PreferenceStore {
  public:
    static constexpr const char* kFileName = "prefs.json";
    // Far above what the game writes; a larger file is not one of ours and is never read in.
    static constexpr size_t kMaxFileBytes = 32u << 20;

    explicit FilePreferenceStore(std::string path, std::function<void()> onCommit = {});
    ~FilePreferenceStore() override;
    FilePreferenceStore(const FilePreferenceStore&) = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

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
    bool HasPendingChanges() const { return pending_; }

  private:
    void Set(const std::string& key, PreferenceValue value);
    void Load();
    // False with the reason when the text is not a store of ours.
    bool Parse(const std::string& text, std::string& problem);
    void MoveAside(const std::string& problem);
    std::string Serialise() const;

    std::string path_;
    std::function<void()> onCommit_;
    PreferenceMap map_;
    std::map<std::string, std::string> documents_;
    bool pending_ = false;
    bool keepOff_ = false;  // the file is there but unusable and could not be moved aside
};

}  // namespace platform
