#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "render/SpriteRecipe.h"

namespace render {

struct SpriteInfo {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int width = 1, height = 1;                // pixels
    std::array<float, 4> border{0, 0, 0, 0};  // nine-slice: left, bottom, right, top, pixels
};

// Every sprite the interface names, rendered from its recipe at start-up into one texture.
// Sprites are named "pack/name" after their file Atlas/<pack>/<name>.json; a bare name means the
// "UI" pack, then any pack that has it.
class SpriteAtlas {
  public:
    SpriteAtlas();

    // Reads every recipe under atlasFolder/<pack>/*.json; a broken file is logged and skipped.
    // Returns the number of recipes read.
    int LoadFolder(const std::string& atlasFolder);
    void Add(const std::string& key, SpriteRecipe recipe);
    // Renders and packs everything added. False (logged) when the sprites do not fit.
    bool Build(int maxSize = 4096);

    // Null when the atlas has no such sprite.
    const SpriteInfo* Find(std::string_view name) const;
    // As Find, but a missing name gives the plain rounded rectangle and is logged once.
    const SpriteInfo& Lookup(std::string_view name);
    // A small white square: images without a sprite.
    const SpriteInfo& white() const { return *white_; }
    const SpriteInfo& rounded() const { return *rounded_; }

    int width() const { return width_; }
    int height() const { return height_; }
    // Premultiplied RGBA, row 0 at the bottom.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    size_t size() const { return sprites_.size(); }

    static constexpr const char* kWhite = "__white";
    static constexpr const char* kRounded = "__rounded";
    static constexpr const char* kDisc = "__disc";

  private:
    std::string KeyFor(std::string_view name) const;

    std::map<std::string, SpriteRecipe, std::less<>> recipes_;
    std::map<std::string, SpriteInfo, std::less<>> sprites_;
    std::set<std::string, std::less<>> logged_;
    const SpriteInfo* white_ = nullptr;
    const SpriteInfo* rounded_ = nullptr;
    SpriteInfo defaultInfo_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

}  // namespace render
