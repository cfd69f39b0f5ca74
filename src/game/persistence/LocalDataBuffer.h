#pragma once

#include <concepts>
#include <string>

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

  private:
    struct Cache;
    static Cache& Use();
    static void Flush(Cache& cache);
};

}  // namespace game
