/*
 * Builds the triangles for interface images and text. For an image, FillRegions describes the part
 * to show as convex regions and ImageQuads cuts the rectangle into textured quads; ImageTriangles
 * clips each quad against each region and fans the remains into triangles. Those corners are still
 * in the element's own space and without colour, and PlaceTriangles adds the transform, colour and
 * mode. Glyph quads need no clipping and go straight to vertices.
 */
#include "render/UiGeometry.h"
#include "render/UnitByte.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace render {

using engine::Color;
using engine::FillMethod;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

// A colour's bytes, worked out once per shape rather than once per corner.
struct VertexColor {
    uint8_t r, g, b, a;
    explicit VertexColor(const Color& c)
        : r(UnitByte(c.r)), g(UnitByte(c.g)), b(UnitByte(c.b)), a(UnitByte(c.a)) {}
};

// Takes x, y and z as they come from the matrix, without dividing by w.
void Emit(std::vector<UiVertex>& out, const engine::Mat4& m, const UiCorner& c,
          const VertexColor& col, float mode) {
    engine::Vec4 p = m * engine::Vec4(c.p, 0, 1);
    out.push_back({p.x, p.y, p.z, c.uv.x, c.uv.y, col.r, col.g, col.b, col.a, mode});
}

// Works for convex polygons, which clipping a quad by half-planes yields. Four corners give the
// triangles 0 1 2 and 0 2 3; fewer than three give none.
void AppendFan(std::vector<UiCorner>& out, const std::vector<UiCorner>& poly) {
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        out.push_back(poly[0]);
        out.push_back(poly[i]);
        out.push_back(poly[i + 1]);
    }
}

// Keeps the points p where dot(a, p) + b >= 0.
struct HalfPlane {
    Vec2 a;
    float b;
};

// A convex region: the points on the kept side of each of its half-planes (none: all).
struct FillRegion {
    std::array<HalfPlane, 2> planes{};
    int count = 0;
};

// The fill as a few convex regions; an image drawn whole has one region with no planes. At most
// four: a radial fill is cut into quarter turns or less.
struct Fill {
    std::array<FillRegion, 4> regions{};
    int count = 0;
    void Add(std::initializer_list<HalfPlane> planes) {
        FillRegion& r = regions[count++];
        for (const HalfPlane& h : planes) r.planes[r.count++] = h;
    }
};

// No regions means that nothing is drawn, whereas one region without planes means everything is.
Fill FillRegions(const ImageShape& img, const engine::UiRect& r) {
    Fill fill;
    float t = std::clamp(img.fillAmount, 0.f, 1.f);
    if (img.fillMethod == FillMethod::None || t >= 1) {
        fill.Add({});
        return fill;
    }
    if (t <= 0) return fill;
    switch (img.fillMethod) {
        case FillMethod::Horizontal:
            // With x = 10, a width of 100 and an amount of 0.25, origin 1 keeps x >= 85 and any
            // other origin keeps x <= 35. The vertical case does the same with y.
            if (img.fillOrigin == 1)
                fill.Add({{{1, 0}, -(r.x + r.width * (1 - t))}});
            else
                fill.Add({{{-1, 0}, r.x + r.width * t}});
            return fill;
        case FillMethod::Vertical:
            if (img.fillOrigin == 1)
                fill.Add({{{0, 1}, -(r.y + r.height * (1 - t))}});
            else
                fill.Add({{{0, -1}, r.y + r.height * t}});
            return fill;
        case FillMethod::Radial360: {
            // Angles are those of the rectangle squeezed to a square, so a quarter of the
            // amount is a quarter of the rectangle whatever its shape.
            static constexpr float kStart[4] = {-0.5f * kPi, 0, 0.5f * kPi, kPi};
            // Origins 0 to 3 start at the bottom, right, top and left; other values are clamped
            // into that range.
            float start = kStart[std::clamp(img.fillOrigin, 0, 3)];
            float sweep = 2 * kPi * t;
            // A clockwise fill covers the same kind of arc, but ending at start, so the loop below
            // can always go anticlockwise.
            float from = img.fillClockwise ? start - sweep : start;
            Vec2 c = r.center();
            float w = std::max(r.width, 1e-6f), h = std::max(r.height, 1e-6f);
            // Two half-planes bound a wedge correctly only below a half turn, hence the pieces. An
            // amount of 0.6 is 2.4 quarters, so three pieces of 72 degrees. The small subtraction
            // keeps rounding at an exact quarter from adding another piece.
            int pieces = static_cast<int>(std::ceil(sweep / (0.5f * kPi) - 1e-4f));
            pieces = std::clamp(pieces, 1, static_cast<int>(fill.regions.size()));
            for (int i = 0; i < pieces; ++i) {
                float a0 = from + sweep * static_cast<float>(i) / pieces;
                float a1 = from + sweep * static_cast<float>(i + 1) / pieces;
                Vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
                // cross(d0, q) >= 0 and cross(q, d1) >= 0 with q = ((x - cx) / w, (y - cy) / h).
                Vec2 n0(-d0.y / w, d0.x / h), n1(d1.y / w, -d1.x / h);
                // Both lines pass through the centre, which fixes their offsets.
                fill.Add({{n0, -glm::dot(n0, c)}, {n1, -glm::dot(n1, c)}});
            }
            return fill;
        }
        case FillMethod::None:
            break;
    }
    fill.Add({});
    return fill;
}

}  // namespace

void ClipPolygon(std::vector<UiCorner>& poly, Vec2 a, float b) {
    std::vector<UiCorner> scratch;
    ClipPolygon(poly, a, b, scratch);
}

// Walks the edges once, keeping the corners on the kept side and adding a new one where an edge
// crosses the line. A polygon wholly outside ends up empty. scratch must be a different vector
// from poly: the two are swapped at the end, so a caller that clips repeatedly reuses both
// buffers.
void ClipPolygon(std::vector<UiCorner>& poly, Vec2 a, float b, std::vector<UiCorner>& scratch) {
    if (poly.empty()) return;
    std::vector<UiCorner>& out = scratch;
    out.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        const UiCorner& p = poly[i];
        const UiCorner& q = poly[(i + 1) % poly.size()];
        float fp = glm::dot(a, p.p) + b, fq = glm::dot(a, q.p) + b;
        if (fp >= 0) out.push_back(p);
        if ((fp >= 0) != (fq >= 0)) {
            // The signs differ here, so the divisor is not zero. With fp = 3 and fq = -1 the
            // crossing lies 0.75 of the way from p to q, and the texture coordinates are cut at
            // the same fraction.
            float s = fp / (fp - fq);
            out.push_back({p.p + (q.p - p.p) * s, p.uv + (q.uv - p.uv) * s});
        }
    }
    poly.swap(out);
}

void ImageQuads(const ImageShape& img, std::vector<std::array<UiCorner, 4>>& quads) {
    quads.clear();
    engine::UiRect r = img.rect;
    // Without a sprite the defaults apply: the whole texture range and no borders, hence one plain
    // quad.
    const SpriteInfo s = img.sprite ? *img.sprite : SpriteInfo{};
    if (img.preserveAspect && s.width > 0 && s.height > 0 && r.width > 0 && r.height > 0) {
        float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
        // Shrinks the longer direction and centres the rest: a square sprite in 200 x 100 becomes
        // 100 x 100, moved in by 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                    float v1) {
        // Drops empty cells, such as the outer ones of a sprite that has borders on some sides
        // only.
        if (x1 <= x0 || y1 <= y0) return;
        quads.push_back({UiCorner{{x0, y0}, {u0, v0}}, UiCorner{{x0, y1}, {u0, v1}},
                         UiCorner{{x1, y1}, {u1, v1}}, UiCorner{{x1, y0}, {u1, v0}}});
    };
    bool sliced = img.type == engine::ImageType::Sliced &&
                  (s.border[0] > 0 || s.border[1] > 0 || s.border[2] > 0 || s.border[3] > 0);
    if (!sliced) {
        quad(r.x, r.y, r.x + r.width, r.y + r.height, s.u0, s.v0, s.u1, s.v1);
        return;
    }
    // Borders in element units, shrunk together when the rectangle is smaller than they are.
    float l = s.border[0] * img.borderScale, b = s.border[1] * img.borderScale;
    float rt = s.border[2] * img.borderScale, t = s.border[3] * img.borderScale;
    // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, leaving no middle
    // column. Width and height are treated separately, so a corner may be squeezed in one
    // direction only.
    if (l + rt > r.width && l + rt > 0) {
        float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    // Texture distance per sprite pixel. The cuts in the texture use the unscaled borders, so
    // borderScale and the squeeze above change the size of the edges on screen but not which part
    // of the sprite they show.
    float du = (s.u1 - s.u0) / static_cast<float>(s.width);
    float dv = (s.v1 - s.v0) / static_cast<float>(s.height);
    float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    float us[4] = {s.u0, s.u0 + s.border[0] * du, s.u1 - s.border[2] * du, s.u1};
    float vs[4] = {s.v0, s.v0 + s.border[1] * dv, s.v1 - s.border[3] * dv, s.v1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
}

// Appends to out, three corners to a triangle, and adds nothing for an invisible or empty image.
void ImageTriangles(std::vector<UiCorner>& out, const ImageShape& img) {
    if (img.color.a <= 0 || img.rect.width <= 0 || img.rect.height <= 0) return;
    const Fill fill = FillRegions(img, img.rect);
    if (fill.count == 0) return;
    std::vector<std::array<UiCorner, 4>> quads;
    quads.reserve(9);
    ImageQuads(img, quads);
    std::vector<UiCorner> poly, scratch;
    // Each clipping line adds at most one corner to a convex polygon, so a quad cut by two has six
    // at most and fits without reallocating.
    poly.reserve(8);
    scratch.reserve(8);
    for (const auto& q : quads) {
        for (int r = 0; r < fill.count; ++r) {
            const FillRegion& region = fill.regions[r];
            // Each region starts again from the whole quad, because clipping changes poly.
            poly.assign(q.begin(), q.end());
            for (int h = 0; h < region.count; ++h)
                ClipPolygon(poly, region.planes[h].a, region.planes[h].b, scratch);
            if (poly.size() >= 3) AppendFan(out, poly);
        }
    }
}

// Appends, so several elements can share one vertex list.
void PlaceTriangles(std::vector<UiVertex>& out, const engine::Mat4& toWorld,
                    const std::vector<UiCorner>& corners, const Color& color, float mode) {
    const VertexColor col(color);
    for (const UiCorner& c : corners) Emit(out, toWorld, c, col, mode);
}

void AppendImage(std::vector<UiVertex>& out, const engine::Mat4& toWorld, const ImageShape& img) {
    std::vector<UiCorner> corners;
    ImageTriangles(corners, img);
    PlaceTriangles(out, toWorld, corners, img.color, kSpriteMode);
}

void AppendGlyphs(std::vector<UiVertex>& out, const engine::Mat4& toWorld,
                  const std::vector<GlyphQuad>& glyphs, const Color& color) {
    if (color.a <= 0) return;
    const VertexColor col(color);
    for (const auto& g : glyphs) {
        UiCorner c0{{g.x0, g.y0}, {g.u0, g.v0}}, c1{{g.x0, g.y1}, {g.u0, g.v1}};
        UiCorner c2{{g.x1, g.y1}, {g.u1, g.v1}}, c3{{g.x1, g.y0}, {g.u1, g.v0}};
        // The same corner order and diagonal as AppendFan gives an unclipped image quad, so text
        // and images wind the same way.
        for (const UiCorner* c : {&c0, &c1, &c2, &c0, &c2, &c3})
            Emit(out, toWorld, *c, col, kTextMode);
    }
}

}  // namespace render
