#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "render/SpriteAtlas.h"
#include "render/TextLayout.h"

namespace render {

// One corner of an interface triangle: position in the space of the matrix it was built with,
// the texture point, the colour (straight alpha) and what the texture holds.
struct UiVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
    float mode;  // kSpriteMode or kTextMode
};

constexpr float kSpriteMode = 0;
constexpr float kTextMode = 1;

struct ImageShape {
    engine::UiRect rect;  // in the element's own space
    const SpriteInfo* sprite = nullptr;
    engine::Color color = engine::Color::White();
    engine::ImageType type = engine::ImageType::Simple;
    engine::FillMethod fillMethod = engine::FillMethod::None;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Element units per sprite pixel for the nine-slice borders.
    float borderScale = 1;
    bool operator==(const ImageShape&) const = default;
};

// Triangles of an image: its sprite stretched or nine-sliced over the rectangle, cut to the
// filled part, each corner taken through toWorld.
void AppendImage(std::vector<UiVertex>& out, const engine::Mat4& toWorld, const ImageShape& image);

// Triangles of laid-out glyphs in one colour.
void AppendGlyphs(std::vector<UiVertex>& out, const engine::Mat4& toWorld,
                  const std::vector<GlyphQuad>& glyphs, const engine::Color& color);

// A corner of a flat shape before it is turned into triangles: the point and its texture point.
struct UiCorner {
    engine::Vec2 p, uv;
};

// An image's triangles in its own space, three corners each, before they are placed: a cache
// of them needs only PlaceTriangles when the image moves.
void ImageTriangles(std::vector<UiCorner>& out, const ImageShape& image);

// Triangles of corners (three each) taken through toWorld, in one colour.
void PlaceTriangles(std::vector<UiVertex>& out, const engine::Mat4& toWorld,
                    const std::vector<UiCorner>& corners, const engine::Color& color, float mode);

// Keeps the part of a convex polygon where a.x * x + a.y * y + b >= 0 (Sutherland-Hodgman).
void ClipPolygon(std::vector<UiCorner>& polygon, engine::Vec2 a, float b);
// The same with the caller's scratch room, for loops that clip many polygons.
void ClipPolygon(std::vector<UiCorner>& polygon, engine::Vec2 a, float b,
                 std::vector<UiCorner>& scratch);

// The quads an image is made of before filling: one, or nine when sliced.
void ImageQuads(const ImageShape& image, std::vector<std::array<UiCorner, 4>>& quads);

}  // namespace render
