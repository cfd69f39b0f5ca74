/*
 * Turns a string into positioned glyph quads for a rectangle whose y axis points up. LayoutText
 * first works out each character's advance, then splits the text into lines, and places the quads
 * last, because alignment needs the width of each line and the height of the whole block.
 * LayoutTextToFit runs it again at smaller sizes until the result fits or it reaches a limit. Both
 * replace whatever the result held before.
 */
#include "render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

using engine::TextAnchor;

struct Line {
    size_t begin = 0, end = 0;  // characters [begin, end) drawn on the line
    float width = 0;            // without trailing spaces
};

// Column and Row rely on the anchors being numbered row by row in threes: value 4 gives column 1
// and row 1.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;  // 0 upper, 1 middle, 2 lower
}

}  // namespace

void LayoutText(const FontAtlas& font, const std::u32string& text, const TextStyle& style,
                const engine::UiRect& rect, TextLayoutResult& out) {
    out.quads.clear();
    out.lines = 0;
    out.width = out.height = 0;
    const auto face = style.bold ? FontAtlas::Bold : FontAtlas::Regular;
    const float size = std::max(0.f, style.fontSize);
    // The result is already cleared, so the caller gets no quads and zero lines.
    if (size <= 0 || font.width() == 0) return;

    // Advance of each character including the kerning towards the next one.
    std::vector<const Glyph*> glyphs(text.size(), nullptr);
    // A character without a glyph, such as a line break, keeps a zero advance and draws nothing.
    // Kerning is skipped next to it.
    std::vector<float> advance(text.size(), 0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != U'\n') glyphs[i] = font.Find(face, text[i]);
    for (size_t i = 0; i < text.size(); ++i) {
        if (!glyphs[i]) continue;
        advance[i] = glyphs[i]->advance * size;
        if (i + 1 < text.size() && glyphs[i + 1])
            advance[i] += font.Kerning(face, *glyphs[i], *glyphs[i + 1]) * size;
    }

    const bool wrap = style.wrap && rect.width > 0;
    const float limit = rect.width + 0.01f * size;  // forgive rounding at the edge
    std::vector<Line> lines;
    auto trimmedWidth = [&](size_t b, size_t e) {
        while (e > b && text[e - 1] == U' ') --e;
        float w = 0;
        for (size_t i = b; i < e; ++i) w += advance[i];
        return w;
    };
    size_t start = 0;
    // Equality is allowed so that an empty text gives one empty line and "a\n" gives two.
    while (start <= text.size()) {
        size_t i = start;
        float w = 0;
        size_t lastSpace = std::string::npos;
        bool broke = false;
        while (i < text.size() && text[i] != U'\n') {
            // Spaces may run past the limit, as they do not count in the line's width. The i >
            // start test gives each line at least one character, without which a very narrow
            // rectangle would loop forever.
            if (wrap && text[i] != U' ' && w + advance[i] > limit && i > start) {
                // Break after the last space on the line, else inside the word.
                size_t cut = lastSpace != std::string::npos ? lastSpace + 1 : i;
                // For "ab cd" that overflows at the d, cut is 3: the line takes "ab " with the
                // width of "ab", and the next begins at the c.
                lines.push_back({start, cut, trimmedWidth(start, cut)});
                start = cut;
                while (start < text.size() && text[start] == U' ') ++start;
                broke = true;
                break;
            }
            if (text[i] == U' ') lastSpace = i;
            w += advance[i];
            ++i;
        }
        if (broke) {
            if (start >= text.size()) break;  // only spaces were left after the break
            continue;
        }
        lines.push_back({start, i, trimmedWidth(start, i)});
        if (i >= text.size()) break;
        start = i + 1;  // past the '\n'
    }

    const float lineHeight = font.lineHeight(face) * size;
    const float ascent = font.ascent(face) * size;
    out.lines = static_cast<int>(lines.size());
    out.height = lineHeight * static_cast<float>(lines.size());
    for (const auto& l : lines) out.width = std::max(out.width, l.width);

    // The top edge of the block. A block 40 high in the middle of a rectangle 100 high starts at
    // 70 above the bottom; a taller one spills evenly past both edges.
    float top = rect.y + rect.height;
    switch (Row(style.alignment)) {
        case 0:
            break;
        case 1:
            top = rect.y + rect.height * 0.5f + out.height * 0.5f;
            break;
        default:
            top = rect.y + out.height;
            break;
    }
    // Centre the glyphs' visible body in the line: DejaVu's line box is taller above than below.
    const float descent = -font.descent(face) * size;
    // With a line height of 30, an ascent of 22 and a descent of 6, slack is 1 and the first
    // baseline lies 23 below the top.
    const float slack = (lineHeight - ascent - descent) * 0.5f;

    float baseline = top - slack - ascent;
    for (const auto& l : lines) {
        float x = rect.x;
        switch (Column(style.alignment)) {
            case 0:
                break;
            case 1:
                x = rect.x + (rect.width - l.width) * 0.5f;
                break;
            default:
                x = rect.x + rect.width - l.width;
                break;
        }
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph* g = glyphs[i];
            if (!g) continue;
            if (g->visible)
                out.quads.push_back({x + g->x0 * size, baseline + g->y0 * size, x + g->x1 * size,
                                     baseline + g->y1 * size, g->u0, g->v0, g->u1, g->v1});
            // Outside the visibility test, so that spaces still move the pen.
            x += advance[i];
        }
        baseline -= lineHeight;
    }
}

namespace {
bool Overflows(const TextLayoutResult& out, const TextStyle& style, const engine::UiRect& rect) {
    const float slack = 0.5f;
    if (out.width > rect.width + slack) return true;
    return style.wrap && out.height > rect.height + slack;
}
}  // namespace

// out holds the layout for the returned size, which may still overflow once the passes or the
// half-size floor run out.
float LayoutTextToFit(const FontAtlas& font, const std::u32string& text, const TextStyle& style,
                      const engine::UiRect& rect, TextLayoutResult& out) {
    LayoutText(font, text, style, rect, out);
    if (!style.shrinkToFit || rect.width <= 0 || rect.height <= 0) return style.fontSize;
    TextStyle smaller = style;
    const float floor = style.fontSize * 0.5f;
    for (int i = 0; i < 8 && smaller.fontSize > floor && Overflows(out, smaller, rect); ++i) {
        float factor = out.width > 0 ? rect.width / out.width : 1.0f;
        if (smaller.wrap && out.height > 0)
            factor = std::min(factor, std::sqrt(rect.height / out.height));
        // Wrapped lines reflow as they shrink, so step gently; one line scales in one go.
        factor = std::clamp(factor, 0.5f, smaller.wrap ? 0.92f : 0.99f);
        smaller.fontSize = std::max(floor, smaller.fontSize * factor);
        LayoutText(font, text, smaller, rect, out);
    }
    return smaller.fontSize;
}

}  // namespace render
