#pragma once

#include <string>
#include <unordered_map>
#include <variant>

namespace platform {

// The kinds in variant order; the numbers are stored on disk, so never renumber them.
enum class PreferenceKind { Int = 0, Float = 1, String = 2 };

using PreferenceValue = std::variant<int, float, std::string>;

PreferenceKind KindOf(const PreferenceValue& value);
// Same kind and the same bits: -0.0 differs from 0.0, and a NaN equals itself.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b);

// The entries every preference store keeps in memory, with the typed reads they share.
class PreferenceMap {
  public:
    bool Has(const std::string& key) const { return entries_.contains(key); }
    int GetInt(const std::string& key, int def) const { return Get<int>(key, def); }
    float GetFloat(const std::string& key, float def) const { return Get<float>(key, def); }
    std::string GetString(const std::string& key, const std::string& def) const {
        return Get<std::string>(key, def);
    }

    void Set(const std::string& key, PreferenceValue value) {
        entries_.insert_or_assign(key, std::move(value));
    }
    // True when the key was there.
    bool Erase(const std::string& key) { return entries_.erase(key) > 0; }
    void Clear() { entries_.clear(); }

    const PreferenceValue* Find(const std::string& key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    size_t Size() const { return entries_.size(); }
    const std::unordered_map<std::string, PreferenceValue>& Entries() const { return entries_; }

  private:
    template <class T>
    T Get(const std::string& key, const T& def) const {
        auto it = entries_.find(key);
        if (it == entries_.end()) return def;
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : def;
    }

    std::unordered_map<std::string, PreferenceValue> entries_;
};

}  // namespace platform
