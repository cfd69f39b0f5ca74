#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Named layers 0..31. The engine's own names come first; other names get the next free
// number when first used, so "Chicken" means the same layer everywhere within a run.
class Layers {
  public:
    Layers();
    // -1 when the name is unknown.
    int NameToLayer(std::string_view name) const;
    // Known name's number, or a new number for a new name (-1 when all 32 are taken).
    int Define(std::string_view name);
    const std::string& LayerToName(int layer) const;
    int GetMask(std::initializer_list<std::string_view> names);

  private:
    std::array<std::string, 32> names_;
};

constexpr int kAllLayers = ~0;

}  // namespace engine
