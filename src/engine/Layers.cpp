/*
 * Keeps a table of 32 layer names and turns names into numbers and bit masks; an empty entry is a
 * number without a name.
 */
#include "engine/Layers.h"

#include "engine/Log.h"

namespace engine {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int Layers::NameToLayer(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!names_[i].empty() && names_[i] == name) return i;
    return -1;
}

int Layers::Define(std::string_view name) {
    if (name.empty()) return 0;
    int known = NameToLayer(name);
    if (known >= 0) return known;
    // New names start at 8, so 3, 6 and 7 stay unnamed even when the rest are taken.
    for (int i = 8; i < 32; ++i) {
        if (names_[i].empty()) {
            names_[i] = std::string(name);
            return i;
        }
    }
    Log::Error("no free layer for " + std::string(name));
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    static const std::string kEmpty;
    return layer >= 0 && layer < 32 ? names_[layer] : kEmpty;
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto name : names) {
        int layer = Define(name);
        // A name that got no layer is left out of the mask; Define has logged it.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

}  // namespace engine
