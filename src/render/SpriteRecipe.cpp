/*
 * Turns a JSON description of a sprite into a list of shape layers, then paints those layers into
 * pixels. ParseSpriteRecipe checks the sprite as a whole and hands each layer to ParseLayer, which
 * gives up at the first bad key with an error text. RasterizeSprite takes the layers in list
 * order, so later ones lie on top; for each it gets a pixel box from Bounds and asks LayerDistance
 * how far the pixel centres in it lie from the shape's edge. Antialiasing, blur and outline all
 * follow from that one distance, so the shapes share the same painting code.
 */
#include "render/SpriteRecipe.h"
#include "render/UnitByte.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace render {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

// Ties a shape to its name in the asset files. A new shape needs a row here, a case in
// LayerDistance, and one in Bounds unless its center plus and minus its radius encloses it.
struct ShapeName {
    SpriteLayer::Shape shape;
    const char* name;
};
constexpr ShapeName kShapes[] = {
    {SpriteLayer::Shape::Circle, "circle"},       {SpriteLayer::Shape::Ellipse, "ellipse"},
    {SpriteLayer::Shape::RoundRect, "roundrect"}, {SpriteLayer::Shape::Polygon, "polygon"},
    {SpriteLayer::Shape::Star, "star"},           {SpriteLayer::Shape::Ring, "ring"},
    {SpriteLayer::Shape::Line, "line"},           {SpriteLayer::Shape::Polyline, "polyline"},
    {SpriteLayer::Shape::Heart, "heart"},
};

// A missing key is a success that leaves out as it was, so the defaults of SpriteLayer stand.
// ReadPoint and ReadColour work the same way.
bool ReadFloat(const nlohmann::json& j, const char* key, float& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<float>())) {
        error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

// Writes out before the finite check, so after a false result it may hold unusable numbers;
// ParseLayer then gives up on the layer.
bool ReadVec2(const nlohmann::json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

bool ReadPoint(const nlohmann::json& j, const char* key, Vec2& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!ReadVec2(*it, out)) {
        error = std::string("\"") + key + "\" is not two numbers";
        return false;
    }
    return true;
}

bool ReadColour(const nlohmann::json& j, const char* key, Color& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string() || !engine::TryParseHexColor(it->get<std::string>(), out)) {
        error = std::string("\"") + key + "\" is not a colour like \"#RRGGBB\"";
        return false;
    }
    return true;
}

// Expects a freshly constructed l: absent keys keep its defaults and vertices are appended to it.
// On failure l stays half filled and the caller drops it.
bool ParseLayer(const nlohmann::json& j, SpriteLayer& l, std::string& error) {
    if (!j.is_object()) {
        error = "a layer is not an object";
        return false;
    }
    std::string shape = j.value("shape", std::string());
    bool known = false;
    for (const auto& s : kShapes)
        if (shape == s.name) {
            l.shape = s.shape;
            known = true;
        }
    if (!known) {
        error = "unknown shape \"" + shape + "\"";
        return false;
    }
    if (!ReadPoint(j, "center", l.center, error) || !ReadFloat(j, "radius", l.radius, error) ||
        !ReadPoint(j, "radii", l.radii, error) || !ReadFloat(j, "inner", l.inner, error) ||
        !ReadFloat(j, "rotation", l.rotation, error) || !ReadFloat(j, "corner", l.corner, error) ||
        !ReadFloat(j, "width", l.width, error) || !ReadFloat(j, "outline", l.outline, error) ||
        !ReadFloat(j, "soft", l.soft, error) || !ReadPoint(j, "offset", l.offset, error) ||
        !ReadColour(j, "color", l.color, error) ||
        !ReadColour(j, "outlineColor", l.outlineColor, error))
        return false;
    // Set before looking for color2, so a layer without that key has the same colour at both ends.
    // The presence of the key alone turns the gradient on.
    l.color2 = l.color;
    if (j.contains("color2")) {
        if (!ReadColour(j, "color2", l.color2, error)) return false;
        l.gradient = true;
    }
    if (auto it = j.find("points"); it != j.end()) {
        // A star has two vertices per point, so this range means 4 to 128 edges, all walked for
        // each pixel tested.
        if (!it->is_number_integer() || it->get<int>() < 2 || it->get<int>() > 64) {
            error = "\"points\" is not a count from 2 to 64";
            return false;
        }
        l.points = it->get<int>();
    }
    if (auto it = j.find("rect"); it != j.end()) {
        if (!it->is_array() || it->size() != 4) {
            error = "\"rect\" is not four numbers";
            return false;
        }
        for (size_t i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number()) {
                error = "\"rect\" is not four numbers";
                return false;
            }
            l.rect[static_cast<int>(i)] = (*it)[i].get<float>();
        }
    }
    if (auto it = j.find("vertices"); it != j.end()) {
        if (!it->is_array()) {
            error = "\"vertices\" is not a list of points";
            return false;
        }
        for (const auto& v : *it) {
            Vec2 p;
            if (!ReadVec2(v, p)) {
                error = "\"vertices\" is not a list of points";
                return false;
            }
            l.vertices.push_back(p);
        }
    }
    // Protects the distance code: PolygonDistance reads v[0] and must not get an empty list, and a
    // stroke needs two ends to make a segment.
    size_t need = l.shape == SpriteLayer::Shape::Polygon    ? 3
                  : l.shape == SpriteLayer::Shape::Line     ? 2
                  : l.shape == SpriteLayer::Shape::Polyline ? 2
                                                            : 0;
    if (l.vertices.size() < need) {
        error = "shape \"" + shape + "\" needs at least " + std::to_string(need) + " vertices";
        return false;
    }
    // Any other mode, or none, paints.
    l.erase = j.value("mode", std::string()) == "erase";
    return true;
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// h is the nearest point's place along the segment, clamped to its ends. From (0,0) to (10,0), p =
// (15,5) gives 1.5, clamped to 1, so the distance is that to (10,0), about 7.07. When a equals b,
// h is 0 and the distance is to that single point.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = glm::dot(ba, ba);
    float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
    return glm::length(pa - ba * h);
}

// The size of the result is the distance to the nearest edge, kept squared until the end. The sign
// starts as outside and flips for each edge crossed by a horizontal ray from p, so an odd number
// of crossings means inside, whichever way the vertices wind. v must not be empty.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        float len2 = glm::dot(e, e);
        Vec2 b = w - e * (len2 > 0 ? std::clamp(glm::dot(w, e) / len2, 0.f, 1.f) : 0.f);
        d = std::min(d, glm::dot(b, b));
        // One end of the edge counts as at or below p and the other as strictly above it, so a
        // vertex level with p is not counted twice. All true is a crossing by a rising edge, all
        // false by a falling one.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = Cross(e, w)> 0;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// The heart of unit scale: its tip at the origin, lobes up to about y = 1.1, x within +-0.6.
float HeartDistance(Vec2 p) {
    p.x = std::abs(p.x);
    auto dot2 = [](Vec2 v) { return glm::dot(v, v); };
    // Above the line x + y = 1 the nearest edge is the lobe, an arc of radius sqrt(2) / 4 around
    // (0.25, 0.75).
    if (p.y + p.x > 1.f) return std::sqrt(dot2(p - Vec2(0.25f, 0.75f))) - std::sqrt(2.f) / 4.f;
    // Below that line it is either the notch at (0, 1) or the straight side along x = y, where the
    // max stops the projection at the tip. Points to the right of the diagonal are outside.
    float a = dot2(p - Vec2(0.f, 1.f));
    float b = dot2(p - 0.5f * std::max(p.x + p.y, 0.f) * Vec2(1, 1));
    return std::sqrt(std::min(a, b)) * (p.x - p.y > 0 ? 1.f : -1.f);
}

// Alternates tips at radius with notches at inner, from straight up and anticlockwise. With 5
// points the step is 36 degrees: a tip at 90, a notch at 126, the next tip at 162.
std::vector<Vec2> StarVertices(const SpriteLayer& l, Vec2 size, float unit) {
    std::vector<Vec2> v;
    Vec2 c = l.center * size;
    for (int i = 0; i < l.points * 2; ++i) {
        float r = (i % 2 == 0 ? l.radius : l.inner) * unit;
        float a = kPi * 0.5f + l.rotation * kPi / 180.f + kPi * static_cast<float>(i) / l.points;
        v.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return v;
}

// The shape's box in pixels (before its offset): for its gradient, and to skip the pixels it
// cannot touch.
void Bounds(const SpriteLayer& l, Vec2 size, float unit, Vec2& lo, Vec2& hi) {
    switch (l.shape) {
        case SpriteLayer::Shape::RoundRect:
            lo = Vec2(std::min(l.rect.x, l.rect.z), std::min(l.rect.y, l.rect.w)) * size;
            hi = Vec2(std::max(l.rect.x, l.rect.z), std::max(l.rect.y, l.rect.w)) * size;
            return;
        case SpriteLayer::Shape::Ellipse:
            lo = l.center * size - l.radii * unit;
            hi = l.center * size + l.radii * unit;
            return;
        case SpriteLayer::Shape::Polygon:
        case SpriteLayer::Shape::Line:
        case SpriteLayer::Shape::Polyline: {
            // Starts inside out, so the first vertex sets both corners.
            lo = Vec2(1e9f);
            hi = Vec2(-1e9f);
            for (Vec2 v : l.vertices) {
                lo = glm::min(lo, v * size);
                hi = glm::max(hi, v * size);
            }
            if (l.shape != SpriteLayer::Shape::Polygon) {
                lo -= Vec2(l.width * unit * 0.5f);
                hi += Vec2(l.width * unit * 0.5f);
            }
            return;
        }
        case SpriteLayer::Shape::Ring:
            lo = l.center * size - Vec2((l.radius + l.width * 0.5f) * unit);
            hi = l.center * size + Vec2((l.radius + l.width * 0.5f) * unit);
            return;
        case SpriteLayer::Shape::Heart:
            // The heart reaches one radius sideways and about 0.92 of it up and down, so 1.1
            // leaves a margin.
            lo = l.center * size - Vec2(l.radius * unit * 1.1f);
            hi = l.center * size + Vec2(l.radius * unit * 1.1f);
            return;
        default:
            lo = l.center * size - Vec2(l.radius * unit);
            hi = l.center * size + Vec2(l.radius * unit);
            return;
    }
}

}  // namespace

float LayerDistance(const SpriteLayer& l, Vec2 p, Vec2 size) {
    const float unit = std::min(size.x, size.y);
    // Moving the point back equals moving the shape, so no case below deals with the offset.
    // RasterizeSprite shifts the box from Bounds to match.
    p -= l.offset * size;
    auto scaled = [&](Vec2 v) { return v * size; };
    switch (l.shape) {
        case SpriteLayer::Shape::Circle:
            return glm::length(p - scaled(l.center)) - l.radius * unit;
        case SpriteLayer::Shape::Ring:
            // The radius runs along the middle of the band: 0.4 with a width of 0.1 covers 0.35 to
            // 0.45.
            return std::abs(glm::length(p - scaled(l.center)) - l.radius * unit) -
                   l.width * unit * 0.5f;
        case SpriteLayer::Shape::Ellipse: {
            // Kept above zero because the radii are divisors below.
            Vec2 r = glm::max(l.radii * unit, Vec2(1e-3f));
            Vec2 q = p - scaled(l.center);
            float k0 = glm::length(q / r);
            float k1 = glm::length(q / (r * r));
            // An estimate that is exact for a circle: with both radii 10 and q = (20,0), k0 is 2,
            // k1 is 0.2 and the result 10. At the centre k1 is 0, and the shorter radius gives the
            // depth.
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(r.x, r.y);
        }
        case SpriteLayer::Shape::RoundRect: {
            Vec2 lo(l.rect.x * size.x, l.rect.y * size.y), hi(l.rect.z * size.x, l.rect.w * size.y);
            Vec2 c = (lo + hi) * 0.5f, half = glm::abs(hi - lo) * 0.5f;
            // Limited to half the shorter side, where the ends become semicircles.
            float r = std::clamp(l.corner * unit, 0.f, std::min(half.x, half.y));
            Vec2 q = glm::abs(p - c) - (half - Vec2(r));
            // Measures to a box shrunk by r, then subtracts r to grow it back with round corners.
            // The first term counts outside the shrunk box, the second inside it.
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
        }
        case SpriteLayer::Shape::Polygon: {
            std::vector<Vec2> v;
            for (Vec2 q : l.vertices) v.push_back(scaled(q));
            return PolygonDistance(p, v);
        }
        case SpriteLayer::Shape::Star:
            return PolygonDistance(p, StarVertices(l, size, unit));
        case SpriteLayer::Shape::Line:
        case SpriteLayer::Shape::Polyline: {
            float d = 1e9f;
            // Taking the nearest segment makes the ends and joints of a stroke round.
            for (size_t i = 0; i + 1 < l.vertices.size(); ++i)
                d = std::min(d,
                             SegmentDistance(p, scaled(l.vertices[i]), scaled(l.vertices[i + 1])));
            return d - l.width * unit * 0.5f;
        }
        case SpriteLayer::Shape::Heart: {
            // The unit heart is 1.2 wide and 1.1 high, so this scale makes it two radii wide and
            // the 0.55 below puts its middle on center. Multiplying by s at the end turns the
            // distance back into pixels.
            float s = std::max(1e-3f, 2 * l.radius * unit / 1.2f);
            Vec2 origin = scaled(l.center) - Vec2(0, 0.55f * s);
            return HeartDistance((p - origin) / s) * s;
        }
    }
    // Reads as far outside, so a shape value without a case paints nothing.
    return 1e9f;
}

// Expects a fresh out, since layers are appended and absent keys leave its values alone. After a
// failure out may be partly filled.
bool ParseSpriteRecipe(const nlohmann::json& d, SpriteRecipe& out, std::string& error) {
    if (!d.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // An alias ends the parse: a size, border or layers beside it are not even checked.
    if (auto it = d.find("alias"); it != d.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) {
            error = "\"alias\" is not a sprite name";
            return false;
        }
        out.alias = it->get<std::string>();
        return true;
    }
    if (auto it = d.find("size"); it != d.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
            !(*it)[1].is_number_integer()) {
            error = "\"size\" is not two whole numbers";
            return false;
        }
        out.width = (*it)[0].get<int>();
        out.height = (*it)[1].get<int>();
        if (out.width < 1 || out.height < 1 || out.width > 512 || out.height > 512) {
            error = "\"size\" must be 1 to 512 pixels each way";
            return false;
        }
    }
    if (auto it = d.find("border"); it != d.end()) {
        if (!it->is_array() || it->size() != 4) {
            error = "\"border\" is not four numbers (left, bottom, right, top)";
            return false;
        }
        for (size_t i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number() || (*it)[i].get<float>() < 0) {
                error = "\"border\" is not four numbers (left, bottom, right, top)";
                return false;
            }
            out.border[i] = (*it)[i].get<float>();
        }
        // Needs the final size, so it has to follow the size block. At the default width of 64,
        // left and right borders of 40 each fail, while 32 each just meet and pass.
        if (out.border[0] + out.border[2] > static_cast<float>(out.width) ||
            out.border[1] + out.border[3] > static_cast<float>(out.height)) {
            error = "\"border\" is wider than the sprite";
            return false;
        }
    }
    auto layers = d.find("layers");
    if (layers == d.end() || !layers->is_array() || layers->empty()) {
        error = "needs a list of \"layers\"";
        return false;
    }
    for (const auto& j : *layers) {
        SpriteLayer l;
        if (!ParseLayer(j, l, error)) return false;
        out.layers.push_back(std::move(l));
    }
    return true;
}

// Layers are blended as premultiplied floats and turned into bytes once at the end, so rounding
// does not build up from layer to layer.
void RasterizeSprite(const SpriteRecipe& r, std::vector<uint8_t>& rgba) {
    const int w = std::max(1, r.width), h = std::max(1, r.height);
    const Vec2 size(static_cast<float>(w), static_cast<float>(h));
    const float unit = std::min(size.x, size.y);
    std::vector<float> acc(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0.f);
    for (const auto& l : r.layers) {
        Vec2 lo, hi;
        Bounds(l, size, unit, lo, hi);
        lo += l.offset * size;
        hi += l.offset * size;
        // Taken before the box is widened by reach, so the gradient spans the shape and not its
        // blur.
        const float gy0 = lo.y, gy1 = hi.y;
        const float soft = 1.f + l.soft * unit;
        const float rim = l.outline * unit;
        // Erasing touches only the pixels the shape covers too, so the same box serves.
        const float reach = soft + 2;
        // Coverage ends soft / 2 outside the edge, well within reach. Clamping to the canvas lets
        // a shape hang over the sides without writing out of bounds.
        const int x0 = std::max(0, static_cast<int>(std::floor(lo.x - reach)));
        const int y0 = std::max(0, static_cast<int>(std::floor(lo.y - reach)));
        const int x1 = std::min(w, static_cast<int>(std::ceil(hi.x + reach)));
        const int y1 = std::min(h, static_cast<int>(std::ceil(hi.y + reach)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                float d = LayerDistance(l, p, size);
                // Half on the edge itself, full from soft / 2 inside and none from soft / 2
                // outside. With soft at 1, d = -0.25 gives 0.75.
                float cover = std::clamp(0.5f - d / soft, 0.f, 1.f);
                if (cover <= 0) continue;
                float* dst = &acc[(static_cast<size_t>(y) * w + x) * 4];
                if (l.erase) {
                    // Colour is premultiplied, so it has to fade together with alpha.
                    for (int k = 0; k < 4; ++k) dst[k] *= 1 - cover;
                    continue;
                }
                Color c = l.color;
                // A box without height would divide by zero, so it keeps the plain colour.
                if (l.gradient && gy1 > gy0) {
                    float t = std::clamp((p.y - gy0) / (gy1 - gy0), 0.f, 1.f);
                    c = engine::Lerp(l.color2, l.color, t);
                }
                if (rim > 0) {
                    // 1 deeper than the rim, 0 nearer the edge, with a one-pixel blend between.
                    // With rim at 4, d = -6 shows the fill and d = -2 the outline.
                    float body = std::clamp(0.5f - (d + rim), 0.f, 1.f);
                    c = engine::Lerp(l.outlineColor, c, body);
                }
                // Paints over what is there: half-covered white on opaque black gives 0.5 in each
                // colour and an alpha of 1.
                float a = c.a * cover;
                dst[0] = c.r * a + dst[0] * (1 - a);
                dst[1] = c.g * a + dst[1] * (1 - a);
                dst[2] = c.b * a + dst[2] * (1 - a);
                dst[3] = a + dst[3] * (1 - a);
            }
        }
    }
    rgba.resize(acc.size());
    for (size_t i = 0; i < acc.size(); ++i) rgba[i] = UnitByte(acc[i]);
}

}  // namespace render
