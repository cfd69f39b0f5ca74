#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>

#include "engine/Callback.h"

#include "game/core/TextFormat.h"

namespace game {

// The write-back cache over the platform preference store, one per World. Reads fill the cache
// from the store; writes go to the cache only; SaveAll writes every cached entry (LocalDataBuffer-
// Driver calls it every 30 seconds and on pause, focus loss, quit and ShutDown). Each value type
// has its own map, so one key may be cached under several types.
//
// Stored forms: int and float as such, bool as the int 1 or 0 (only 1 reads as true), string as
// such, double as its 15-digit text ("0.3", "1E+20"); a text that is not a number reads as the
// default.
class LocalDataBuffer {
  public:
    LocalDataBuffer() = delete;

    static int GetInt(const std::string& key, int defaultValue);
    // The key is the object's text form (GetInt(3, 0) reads key "3").
    template <Utility::Text::FormatArgument K>
    requires(!std::convertible_to<const K&, std::string>) static int GetInt(const K& obj,
                                                                            int defaultValue) {
        return GetInt(Utility::Text::Format("{0}", obj), defaultValue);
    }
    static float GetFloat(const std::string& key, float defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    static double GetDouble(const std::string& key, double defaultValue);

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void SetBool(const std::string& key, bool value);
    static void SetDouble(const std::string& key, double value);

    // Cached under any type, else held by the store.
    static bool HasKey(const std::string& key);
    // Writes every cached entry into the store and makes it durable.
    static void SaveAll();
    // Empties the cache and the store.
    static void DeleteAll();

    // SaveAll when this World has used the cache; never starts it (for shut-down paths).
    static void SaveAllIfUsed();
    // The flush of a World being torn down. Skipped while save hooks are registered: a half
    // destroyed farm cannot be captured, and the values alone would not match the farm of the
    // last save. The last full save (quit, focus loss) stands.
    static void SaveAtTeardown();

    // Documents of the store (the farm), read and set directly: a set is committed by the next
    // SaveAll, together with every cached value.
    static std::optional<std::string> GetDocument(const std::string& name);
    static void SetDocument(const std::string& name, const std::string& text);

    // Called at every SaveAll: before, to put documents in, and after the commit with whether
    // it succeeded. Removed by the same id; removing is safe when the cache is gone.
    static void AddSaveHooks(const engine::CallbackId& id, std::function<void()> before,
                             std::function<void(bool committed)> after);
    static void RemoveSaveHooks(const engine::CallbackId& id);

  private:
    struct Cache;
    static Cache& Use();
    static void Flush(Cache& cache);
};

}  // namespace game
