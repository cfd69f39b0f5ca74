#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "render/FontAtlas.h"

namespace render {

struct TextStyle {
    float fontSize = 28;  // pixels per em in the text's own units
    bool bold = false;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    bool wrap = true;
    bool shrinkToFit = false;
    bool operator==(const TextStyle&) const = default;
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // in the rectangle's space, y up
    float u0, v0, u1, v1;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    int lines = 0;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines
};

// Lays a text out in a rectangle: explicit line breaks, wrapping at spaces when the style wraps
// (a word longer than the line is broken between letters), each line aligned on its own, the
// block of lines aligned vertically. Spaces at the end of a line do not count for alignment.
void LayoutText(const FontAtlas& font, const std::u32string& text, const TextStyle& style,
                const engine::UiRect& rect, TextLayoutResult& out);

// LayoutText, then, when the style shrinks to fit and the text runs past the rectangle (wider
// than it, or for wrapped text taller), again at smaller sizes down to half the font size.
// Returns the size used.
float LayoutTextToFit(const FontAtlas& font, const std::u32string& text, const TextStyle& style,
                      const engine::UiRect& rect, TextLayoutResult& out);

}  // namespace render
