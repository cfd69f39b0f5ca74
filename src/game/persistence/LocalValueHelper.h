#pragma once

#include <string>
#include <unordered_set>

namespace game {

// The keys bound so far in this World, over all value types.
class LocalValueHelper {
  public:
    // Claims key; throws KorvelException("the key:[<key>] has be used!") when it is taken.
    static void CheckKey(const std::string& key);
    static bool IsUsed(const std::string& key);

  private:
    std::unordered_set<std::string> keyList_;
};

}  // namespace game
