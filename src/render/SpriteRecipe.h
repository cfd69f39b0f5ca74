#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

namespace render {

// One shape of a sprite. Points are fractions of the sprite (0,0 bottom left, 1,1 top right);
// lengths (radius, width, corner, outline, soft) are fractions of its shorter side.
struct SpriteLayer {
    enum class Shape { Circle, Ellipse, RoundRect, Polygon, Star, Ring, Line, Polyline, Heart };
    Shape shape = Shape::Circle;
    engine::Vec2 center{0.5f, 0.5f};
    float radius = 0.4f;
    engine::Vec2 radii{0.4f, 0.3f};             // ellipse
    float inner = 0.2f;                         // star: radius of the notches
    int points = 5;                             // star
    float rotation = 0;                         // star, degrees anticlockwise
    engine::Vec4 rect{0.1f, 0.1f, 0.9f, 0.9f};  // round rect: x0, y0, x1, y1
    float corner = 0.1f;                        // round rect
    std::vector<engine::Vec2> vertices;         // polygon, line (two), polyline
    float width = 0.05f;                        // ring, line, polyline
    engine::Color color = engine::Color::White();
    engine::Color color2 = engine::Color::White();  // bottom of a vertical gradient
    bool gradient = false;
    float outline = 0;  // a rim of outlineColor inside the edge
    engine::Color outlineColor = engine::Color::Black();
    float soft = 0;  // extra blur of the edge (shadows, glows)
    engine::Vec2 offset{0, 0};
    bool erase = false;  // cuts the shape out of what lies below instead of painting
};

// A sprite drawn from shapes, from an asset file:
//   { "size": [96, 96], "border": [l, b, r, t], "layers": [ {"shape": "circle", ...}, ... ] }
// or { "alias": "other_sprite" }. Colours are "#RRGGBB" or "#RRGGBBAA" texts.
struct SpriteRecipe {
    std::string name;
    int width = 64, height = 64;
    std::array<float, 4> border{0, 0, 0,
                                0};  // nine-slice edges in pixels: left, bottom, right, top
    std::vector<SpriteLayer> layers;
    std::string alias;
};

// False (and error set) when the description is not a usable sprite; unknown keys are ignored.
bool ParseSpriteRecipe(const nlohmann::json& description, SpriteRecipe& out, std::string& error);

// The sprite as premultiplied RGBA, width x height, row 0 at the bottom.
void RasterizeSprite(const SpriteRecipe& recipe, std::vector<uint8_t>& rgba);

// Signed distance (negative inside) from p to the layer's shape, in pixels of a sprite of the
// given size.
float LayerDistance(const SpriteLayer& layer, engine::Vec2 p, engine::Vec2 spriteSize);

}  // namespace render
