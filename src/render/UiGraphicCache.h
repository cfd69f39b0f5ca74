#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "render/FontAtlas.h"
#include "render/SpriteAtlas.h"
#include "render/TextLayout.h"
#include "render/UiGeometry.h"

namespace engine {
class Graphic;
}

namespace render {

// The triangles each interface graphic gave last, and what they were made from: most elements
// keep their place and look from one frame to the next, so a frame mostly copies. Entries are
// keyed by the graphic's address only; their inputs are compared in full, so a new graphic at
// an old address is never shown the old triangles. Text layouts are shared by every label that
// shows the same text in the same box.
class UiGraphicCache {
  public:
    UiGraphicCache(SpriteAtlas& sprites, const FontAtlas& font);

    // An image of the named sprite (shape.sprite is filled in from the name; no name is plain
    // white, a missing one the rounded stand-in).
    void AddImage(const engine::Graphic& owner, const std::string& spriteName, ImageShape shape,
                  const engine::Mat4& toWorld, std::vector<UiVertex>& out);
    void AddText(const engine::Graphic& owner, const std::string& text, const TextStyle& style,
                 const engine::UiRect& rect, const engine::Mat4& toWorld,
                 const engine::Color& color, std::vector<UiVertex>& out);
    // A text no graphic owns: its layout is shared, its triangles are made anew.
    void AddLooseText(const std::string& text, const TextStyle& style, const engine::UiRect& rect,
                      const engine::Mat4& toWorld, const engine::Color& color,
                      std::vector<UiVertex>& out);
    // Forgets what was not drawn for a while.
    void EndFrame();

    size_t graphics() const { return made_.size(); }
    size_t layouts() const { return layouts_.size(); }
    int layoutsMade() const { return layoutsMade_; }

  private:
    struct Layout {
        TextLayoutResult result;
        int lastUsed = 0;
    };
    struct Made {
        // An image: its triangles before placing, and the sprite its name gave.
        ImageShape shape;
        std::vector<UiCorner> corners;
        std::string spriteName;
        const SpriteInfo* sprite = nullptr;
        // A text: its layout and what it was found by, so that a frame builds no key.
        Layout* layout = nullptr;
        int layoutsForgotten = 0;
        std::string text;
        TextStyle style;
        engine::UiRect rect;
        engine::Color color;
        // Both: the triangles at toWorld, valid while built.
        bool built = false;
        engine::Mat4 toWorld{1};
        std::vector<UiVertex> vertices;
        int lastUsed = 0;
    };

    Made& MadeFor(const engine::Graphic& owner);
    const SpriteInfo& SpriteFor(Made& made, const std::string& name);
    Layout& LayoutFor(const std::string& text, const TextStyle& style, const engine::UiRect& rect);
    void PlaceText(Made& made, const engine::Mat4& toWorld, const engine::Color& color,
                   std::vector<UiVertex>& out);

    SpriteAtlas& sprites_;
    const FontAtlas& font_;
    std::unordered_map<std::string, Layout> layouts_;
    int layoutsForgotten_ = 0;  // counts the times layouts were dropped
    int layoutsMade_ = 0;
    std::unordered_map<const engine::Graphic*, Made> made_;
    std::string keyScratch_;
    int frame_ = 0;
};

}  // namespace render
