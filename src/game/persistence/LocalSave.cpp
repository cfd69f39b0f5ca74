/*
 * Reads and writes the preference store with no cache in between. Each setter stores one value and
 * flushes the store before it returns; SetBool gets this by going through SetInt. The store is
 * fetched from PreferenceLink on every call, so the calls follow the current World.
 */
#include "game/persistence/LocalSave.h"

#include "game/persistence/PreferenceLink.h"
#include "game/persistence/StoredRanges.h"

namespace game {

int LocalSave::GetInt(const std::string& key, int defaultValue) {
    auto& store = PreferenceLink::Store();
    // Keeps the caller's default out of the range check: for a missing GameLevel, a default of 0
    // comes back as 0, where Clamp would turn it into 1 and warn.
    if (!store.HasKey(key)) return defaultValue;
    return StoredRanges::Clamp(key, store.GetInt(key, defaultValue));
}

float LocalSave::GetFloat(const std::string& key, float defaultValue) {
    return PreferenceLink::Store().GetFloat(key, defaultValue);
}

std::string LocalSave::GetString(const std::string& key, const std::string& defaultValue) {
    return PreferenceLink::Store().GetString(key, defaultValue);
}

bool LocalSave::GetBool(const std::string& key, bool defaultValue) {
    return PreferenceLink::Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalSave::SetInt(const std::string& key, int value) {
    auto& store = PreferenceLink::Store();
    store.SetInt(key, value);
    store.Flush();
}

void LocalSave::SetFloat(const std::string& key, float value) {
    auto& store = PreferenceLink::Store();
    store.SetFloat(key, value);
    store.Flush();
}

void LocalSave::SetString(const std::string& key, const std::string& value) {
    auto& store = PreferenceLink::Store();
    store.SetString(key, value);
    store.Flush();
}

void LocalSave::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool LocalSave::HasKey(const std::string& key) {
    return PreferenceLink::Store().HasKey(key);
}

void LocalSave::DeleteAll() {
    auto& store = PreferenceLink::Store();
    store.DeleteAll();
    store.Flush();
}

}  // namespace game
