/*
 * Holds preference values in one map per type, kept by the current World, and moves them to the
 * platform store together. A getter looks in its map, then in the store, and caches what the store
 * held; a setter changes the map alone. Flush runs the before hooks, copies the maps into the
 * store, commits, and hands the result to the after hooks. Use builds the cache on first need,
 * while the teardown paths and RemoveSaveHooks only look for an existing one.
 */
#include "game/persistence/LocalDataBuffer.h"

#include <cmath>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/Singleton.h"
#include "game/persistence/LocalDataBufferDriver.h"
#include "game/persistence/PreferenceLink.h"
#include "game/persistence/StoredRanges.h"

namespace game {

struct LocalDataBuffer::Cache {
    platform::PreferenceStore* store = nullptr;
    std::unordered_map<std::string, int> intDic;
    std::unordered_map<std::string, float> floatDic;
    std::unordered_map<std::string, std::string> stringDic;
    std::unordered_map<std::string, bool> boolDic;
    std::unordered_map<std::string, double> doubleDic;
    engine::Callback<> beforeSave;
    engine::Callback<bool> afterSave;
};

LocalDataBuffer::Cache& LocalDataBuffer::Use() {
    engine::World& world = engine::World::Current();
    if (Cache* cache = world.FindService<Cache>()) return *cache;
    Cache& cache = world.Service<Cache>();
    // The store is linked before the driver is created, so the cache is already complete if
    // anything started by the driver comes back to it.
    cache.store = &PreferenceLink::Store();
    // The cache comes with its flusher: the one placed in the scene, or a new one.
    if (!FindInScene<LocalDataBufferDriver>(world))
        world.CreateObject("LocalDataBufferDriver")->AddComponent<LocalDataBufferDriver>();
    return cache;
}

namespace {
// Reads through the cache: a key the store holds is cached on first read; a default that was
// only read is not.
template <class V, class ReadStore>
V ReadThrough(std::unordered_map<std::string, V>& map, const platform::PreferenceStore& store,
              const std::string& key, const V& defaultValue, ReadStore&& read) {
    auto it = map.find(key);
    if (it != map.end()) return it->second;
    // A missing key leaves the map untouched, so each caller gets its own default: with nothing
    // stored, asking with default 1 and then with default 2 gives 1 and then 2.
    if (!store.HasKey(key)) return defaultValue;
    V value = read();
    map.emplace(key, value);
    return value;
}
}  // namespace

int LocalDataBuffer::GetInt(const std::string& key, int defaultValue) {
    Cache& c = Use();
    return ReadThrough(c.intDic, *c.store, key, defaultValue, [&] {
        // The clamped number is what gets cached, so the next flush also repairs the store: a
        // GameLevel stored as 0 reads as 1 and is saved as 1.
        return StoredRanges::Clamp(key, c.store->GetInt(key, defaultValue));
    });
}

float LocalDataBuffer::GetFloat(const std::string& key, float defaultValue) {
    Cache& c = Use();
    return ReadThrough(c.floatDic, *c.store, key, defaultValue,
                       [&] { return c.store->GetFloat(key, defaultValue); });
}

std::string LocalDataBuffer::GetString(const std::string& key, const std::string& defaultValue) {
    Cache& c = Use();
    return ReadThrough(c.stringDic, *c.store, key, defaultValue,
                       [&] { return c.store->GetString(key, defaultValue); });
}

bool LocalDataBuffer::GetBool(const std::string& key, bool defaultValue) {
    Cache& c = Use();
    // The default counts only for a missing key: a stored 2 gives false even when the default is
    // true.
    return ReadThrough(c.boolDic, *c.store, key, defaultValue,
                       [&] { return c.store->GetInt(key, defaultValue ? 1 : 0) == 1; });
}

double LocalDataBuffer::GetDouble(const std::string& key, double defaultValue) {
    Cache& c = Use();
    return ReadThrough(c.doubleDic, *c.store, key, defaultValue, [&] {
        std::string text = c.store->GetString(key, DoubleToStorageText(defaultValue));
        // Amounts, counters and timers are finite; an infinity or NaN in a damaged save would
        // stick to every sum it enters.
        if (auto value = TryParseDouble(text); value && std::isfinite(*value))
            return StoredRanges::Clamp(key, *value);
        engine::Log::Warning("stored value of " + key + " is not a number: \"" + text +
                             "\"; using " + DoubleToText(defaultValue));
        // Unlike the default for a missing key, this one is cached by ReadThrough, so later reads
        // do not warn again and the next flush replaces the damaged text.
        return defaultValue;
    });
}

void LocalDataBuffer::SetInt(const std::string& key, int value) {
    // Setters do not apply the stored ranges; those are checked only when a number is read from
    // the store.
    Use().intDic[key] = value;
}
void LocalDataBuffer::SetFloat(const std::string& key, float value) {
    Use().floatDic[key] = value;
}
void LocalDataBuffer::SetString(const std::string& key, const std::string& value) {
    Use().stringDic[key] = value;
}
void LocalDataBuffer::SetBool(const std::string& key, bool value) {
    Use().boolDic[key] = value;
}
void LocalDataBuffer::SetDouble(const std::string& key, double value) {
    Use().doubleDic[key] = value;
}

bool LocalDataBuffer::HasKey(const std::string& key) {
    Cache& c = Use();
    return c.intDic.count(key) || c.floatDic.count(key) || c.stringDic.count(key) ||
           c.boolDic.count(key) || c.doubleDic.count(key) || c.store->HasKey(key);
}

void LocalDataBuffer::Flush(Cache& c) {
    // The hooks come before the loops so that values and documents they set go into this same
    // commit, and so that the maps do not change while they are being walked.
    c.beforeSave.Invoke();
    platform::PreferenceStore& store = *c.store;
    for (const auto& [key, value] : c.intDic) store.SetInt(key, value);
    // Bools share SetInt with the ints, so for a key cached as both, the bool's 1 or 0 is written
    // last. Doubles follow strings through SetString in the same way.
    for (const auto& [key, value] : c.boolDic) store.SetInt(key, value ? 1 : 0);
    for (const auto& [key, value] : c.floatDic) store.SetFloat(key, value);
    for (const auto& [key, value] : c.stringDic) store.SetString(key, value);
    for (const auto& [key, value] : c.doubleDic) store.SetString(key, DoubleToStorageText(value));
    bool committed = store.Flush();
    // The maps are kept whatever the result, so after a failed commit the next flush writes every
    // value again.
    c.afterSave.Invoke(committed);
}

std::optional<std::string> LocalDataBuffer::GetDocument(const std::string& name) {
    return Use().store->GetDocument(name);
}

void LocalDataBuffer::SetDocument(const std::string& name, const std::string& text) {
    Use().store->SetDocument(name, text);
}

void LocalDataBuffer::AddSaveHooks(const engine::CallbackId& id, std::function<void()> before,
                                   std::function<void(bool)> after) {
    Cache& c = Use();
    // An empty function is not added. A caller with only an after hook thus leaves beforeSave
    // empty, and SaveAtTeardown, which looks at beforeSave alone, still flushes.
    if (before) c.beforeSave.Add(id, std::move(before));
    if (after) c.afterSave.Add(id, std::move(after));
}

void LocalDataBuffer::RemoveSaveHooks(const engine::CallbackId& id) {
    engine::World* world = engine::World::CurrentOrNull();
    Cache* c = world ? world->FindService<Cache>() : nullptr;
    if (!c) return;
    c->beforeSave.Remove(id);
    c->afterSave.Remove(id);
}

void LocalDataBuffer::SaveAll() {
    Flush(Use());
}

void LocalDataBuffer::SaveAllIfUsed() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    if (Cache* cache = world->FindService<Cache>()) Flush(*cache);
}

void LocalDataBuffer::SaveAtTeardown() {
    engine::World* world = engine::World::CurrentOrNull();
    Cache* cache = world ? world->FindService<Cache>() : nullptr;
    if (cache && cache->beforeSave.Empty()) Flush(*cache);
}

void LocalDataBuffer::DeleteAll() {
    // The maps must be emptied along with the store, or the next flush would write the old values
    // back. The save hooks stay registered and are not called for this commit.
    Cache& c = Use();
    c.intDic.clear();
    c.floatDic.clear();
    c.stringDic.clear();
    c.boolDic.clear();
    c.doubleDic.clear();
    c.store->DeleteAll();
    c.store->Flush();
}

}  // namespace game
