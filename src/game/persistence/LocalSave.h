#pragma once

#include <concepts>
#include <string>

#include "game/core/TextFormat.h"

namespace game {

// Direct access to the platform preference store, for the few values that must not wait for a
// flush: every write is made durable at once. Bools are the int 1 or 0; only 1 reads as true.
// Keys kept here are not also read through LocalDataBuffer, whose cache would not see them.
class LocalSave {
  public:
    LocalSave() = delete;

    static int GetInt(const std::string& key, int defaultValue);
    template <Utility::Text::FormatArgument K>
    requires(!std::convertible_to<const K&, std::string>) static int GetInt(const K& obj,
                                                                            int defaultValue) {
        return GetInt(Utility::Text::Format("{0}", obj), defaultValue);
    }
    static float GetFloat(const std::string& key, float defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);

    static void SetInt(const std::string& key, int value);
    template <Utility::Text::FormatArgument K>
    requires(!std::convertible_to<const K&, std::string>) static void SetInt(const K& obj,
                                                                             int value) {
        SetInt(Utility::Text::Format("{0}", obj), value);
    }
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void SetBool(const std::string& key, bool value);

    static bool HasKey(const std::string& key);
    static void DeleteAll();
};

}  // namespace game
