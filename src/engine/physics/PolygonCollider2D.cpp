/*
 * Stores a flat outline, loads it from template values and tests whether a world point lies inside
 * it. Corners are kept in local space and transformed on each test, so moving the object needs no
 * update here.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    // Bad points go first, so the count below covers only usable ones.
    std::erase_if(points, [](const Vec2& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    if (!points.empty() && points.size() < 3)
        Log::Warning("PolygonCollider2D needs at least 3 points; it will contain nothing");
    points_ = std::move(points);
}

bool PolygonCollider2D::OverlapPoint(const Vec2& p) const {
    if (points_.size() < 3 || !isActiveAndEnabled()) return false;
    Mat4 toWorld = transform().LocalToWorldMatrix();
    auto corner = [&](size_t i) { return Vec2(toWorld * Vec4(points_[i] + offset_, 0.f, 1.f)); };
    // Even-odd crossings of a ray towards +x.
    bool inside = false;
    // Starting from the last corner closes the outline.
    Vec2 prev = corner(points_.size() - 1);
    for (size_t i = 0; i < points_.size(); ++i) {
        Vec2 cur = corner(i);
        // Strict on both ends, so a corner exactly at p.y is not counted twice and level edges
        // never reach the division. For cur (0, 0), prev (4, 4) and p (1, 2), x is 2 and the state
        // flips.
        if ((cur.y > p.y) != (prev.y > p.y)) {
            float x = cur.x + (p.y - cur.y) * (prev.x - cur.x) / (prev.y - cur.y);
            if (p.x < x) inside = !inside;
        }
        prev = cur;
    }
    return inside;
}

void PolygonCollider2D::Load(const nlohmann::json& values) {
    JsonValues read(values, *this);
    read.Vector2("offset", offset_);
    const nlohmann::json* list = read.Find("points");
    // Without the key the current points stay.
    if (!list) return;
    if (!list->is_array()) {
        read.Warn("\"points\" is not a list; kept none");
        return;
    }
    std::vector<Vec2> points;
    for (const auto& p : *list) {
        float xy[2];
        if (!JsonFloats(p, xy, 2)) {
            read.Warn("a point is not a pair of numbers; skipped");
            continue;
        }
        points.emplace_back(xy[0], xy[1]);
    }
    SetPoints(std::move(points));
}

}  // namespace engine
