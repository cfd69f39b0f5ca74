/*
 * Setters, deletes and reads all go straight to the maps held here, so a change is visible at
 * once, with or without a Flush. Entries and documents live in separate maps, so a key and a
 * document may share a name. No change is tracked as pending, and Flush touches no data.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/PreferenceMap.h"
#include "platform/PreferenceStore.h"

namespace platform {

// Keeps everything in memory; for tests. Flush always succeeds and is counted.
class MemoryPreferenceStore : public PreferenceStore {
  public:
    bool HasKey(const std::string& key) const override { return map_.Has(key); }
    int GetInt(const std::string& key, int def) const override { return map_.GetInt(key, def); }
    float GetFloat(const std::string& key, float def) const override {
        return map_.GetFloat(key, def);
    }
    std::string GetString(const std::string& key, const std::string& def) const override {
        return map_.GetString(key, def);
    }

    void SetInt(const std::string& key, int value) override { map_.Set(key, value); }
    void SetFloat(const std::string& key, float value) override { map_.Set(key, value); }
    void SetString(const std::string& key, const std::string& value) override {
        map_.Set(key, value);
    }
    void DeleteKey(const std::string& key) override { map_.Erase(key); }
    // Empties both maps, as the interface asks; the flush count carries on.
    void DeleteAll() override {
        map_.Clear();
        documents_.clear();
    }
    // Returns a copy, and nullopt for an unknown name, so a stored empty text can be told from no
    // document.
    std::optional<std::string> GetDocument(const std::string& name) const override {
        auto it = documents_.find(name);
        if (it == documents_.end()) return std::nullopt;
        return it->second;
    }
    void SetDocument(const std::string& name, const std::string& text) override {
        documents_[name] = text;
    }
    bool Flush() override {
        ++flushCount_;
        return true;
    }

    int FlushCount() const { return flushCount_; }
    // Counts entries only, not documents.
    size_t Size() const { return map_.Size(); }

  private:
    PreferenceMap map_;
    std::map<std::string, std::string> documents_;
    int flushCount_ = 0;
};

}  // namespace platform
