/*
 * Turns interface images and texts into placed vertices, redoing only the stages whose inputs
 * changed since the same graphic was last added. An image goes from sprite name to flat corners to
 * vertices, a text from a shared layout to vertices. The inputs are compared with those kept in
 * the graphic's entry, and the finished vertices are then appended to the caller's list. EndFrame
 * advances the counter that stamps each use, so it has to be called once per frame for old entries
 * to age out.
 */
#include "render/UiGraphicCache.h"

#include "render/Utf8.h"

namespace render {

namespace {
void AppendKeyBytes(std::string& key, const void* data, size_t size) {
    key.append(static_cast<const char*>(data), size);
}
}  // namespace

UiGraphicCache::UiGraphicCache(SpriteAtlas& sprites, const FontAtlas& font)
    : sprites_(sprites), font_(font) {}

UiGraphicCache::Made& UiGraphicCache::MadeFor(const engine::Graphic& owner) {
    Made& made = made_[&owner];
    made.lastUsed = frame_;
    return made;
}

const SpriteInfo& UiGraphicCache::SpriteFor(Made& made, const std::string& name) {
    // The null test covers a fresh entry, whose empty spriteName would otherwise match an empty
    // name and leave no sprite to return.
    if (!made.sprite || made.spriteName != name) {
        made.spriteName = name;
        made.sprite = name.empty() ? &sprites_.white() : &sprites_.Lookup(name);
    }
    return *made.sprite;
}

void UiGraphicCache::AddImage(const engine::Graphic& owner, const std::string& spriteName,
                              ImageShape shape, const engine::Mat4& toWorld,
                              std::vector<UiVertex>& out) {
    Made& made = MadeFor(owner);
    shape.sprite = &SpriteFor(made, spriteName);
    // The stand-in for a missing sprite stays crisp at any size.
    if (shape.sprite == &sprites_.rounded()) shape.type = engine::ImageType::Sliced;
    // A set layout means the entry last held a text, so its vertices are no image even if the old
    // shape matches. The shape includes the colour, so a fade rebuilds the corners too.
    const bool reshaped = made.layout || !made.built || !(made.shape == shape);
    if (reshaped) {
        made.layout = nullptr;
        made.shape = shape;
        made.corners.clear();
        ImageTriangles(made.corners, shape);
    }
    // A move alone only places the same triangles again.
    if (reshaped || made.toWorld != toWorld) {
        made.toWorld = toWorld;
        made.vertices.clear();
        PlaceTriangles(made.vertices, toWorld, made.corners, shape.color, kSpriteMode);
        made.built = true;
    }
    out.insert(out.end(), made.vertices.begin(), made.vertices.end());
}

void UiGraphicCache::AddText(const engine::Graphic& owner, const std::string& text,
                             const TextStyle& style, const engine::UiRect& rect,
                             const engine::Mat4& toWorld, const engine::Color& color,
                             std::vector<UiVertex>& out) {
    Made& made = MadeFor(owner);
    // The layout found last time still holds while its inputs stay and no layout was dropped.
    if (made.layout && made.layoutsForgotten == layoutsForgotten_ && made.text == text &&
        made.style == style && made.rect == rect) {
        // LayoutFor is skipped on this path, so the age is refreshed here; otherwise EndFrame
        // would drop a layout that is still shown.
        made.layout->lastUsed = frame_;
    } else {
        Layout& layout = LayoutFor(text, style, rect);
        // A different layout, or an address that may have been reused after a drop, makes the kept
        // vertices stale even when place and colour match.
        if (made.layout != &layout || made.layoutsForgotten != layoutsForgotten_)
            made.built = false;
        made.layout = &layout;
        made.layoutsForgotten = layoutsForgotten_;
        made.text = text;
        made.style = style;
        made.rect = rect;
    }
    PlaceText(made, toWorld, color, out);
}

void UiGraphicCache::AddLooseText(const std::string& text, const TextStyle& style,
                                  const engine::UiRect& rect, const engine::Mat4& toWorld,
                                  const engine::Color& color, std::vector<UiVertex>& out) {
    AppendGlyphs(out, toWorld, LayoutFor(text, style, rect).result.quads, color);
}

// The text is followed by a tail of fixed size, so different inputs cannot run together into one
// key. Anything else that comes to affect a layout must be added to these bytes, or labels would
// share a wrong one. The returned reference survives later insertions, since unordered_map does
// not move its elements.
UiGraphicCache::Layout& UiGraphicCache::LayoutFor(const std::string& text, const TextStyle& style,
                                                  const engine::UiRect& rect) {
    keyScratch_.assign(text);
    keyScratch_.push_back('\0');
    AppendKeyBytes(keyScratch_, &style.fontSize, sizeof(style.fontSize));
    char flags[4] = {static_cast<char>(style.bold), static_cast<char>(style.alignment),
                     static_cast<char>(style.wrap), static_cast<char>(style.shrinkToFit)};
    AppendKeyBytes(keyScratch_, flags, sizeof(flags));
    AppendKeyBytes(keyScratch_, &rect, sizeof(rect));
    auto it = layouts_.find(keyScratch_);
    if (it == layouts_.end()) {
        it = layouts_.emplace(keyScratch_, Layout{}).first;
        LayoutTextToFit(font_, DecodeUtf8(text), style, rect, it->second.result);
        ++layoutsMade_;
    }
    it->second.lastUsed = frame_;
    return it->second;
}

void UiGraphicCache::PlaceText(Made& made, const engine::Mat4& toWorld, const engine::Color& color,
                               std::vector<UiVertex>& out) {
    if (!made.built || made.toWorld != toWorld || made.color != color) {
        made.toWorld = toWorld;
        made.color = color;
        made.vertices.clear();
        AppendGlyphs(made.vertices, toWorld, made.layout->result.quads, color);
        made.built = true;
    }
    out.insert(out.end(), made.vertices.begin(), made.vertices.end());
}

void UiGraphicCache::EndFrame() {
    constexpr int kKeepFrames = 120;
    ++frame_;
    if (frame_ % kKeepFrames != 0) return;
    const size_t layouts = layouts_.size();
    // The sweep runs on every 120th frame: an entry last used in frame 119 goes at 240, being 121
    // frames old, while one used in frame 120 is exactly 120 old then and stays until 360.
    std::erase_if(layouts_,
                  [this](const auto& l) { return frame_ - l.second.lastUsed > kKeepFrames; });
    // A layout made later may take a dropped one's address.
    if (layouts_.size() != layouts) ++layoutsForgotten_;
    std::erase_if(made_,
                  [this](const auto& m) { return frame_ - m.second.lastUsed > kKeepFrames; });
}

}  // namespace render
