/*
 * Keeps colliders in lists keyed by floor square, so that a query visits only the squares its box
 * covers. A collider's bounds come from its world shape, are padded, then turned into a range of
 * squares; one with no usable range goes into a separate list that every successful gathering
 * includes. The range is recorded in the collider itself, and Unplace relies on that record to
 * find the lists again. Whoever moves or resizes a collider must therefore have it refiled, or
 * queries look for it in its old squares.
 */
#include "engine/physics/ColliderGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"

namespace engine {

namespace {

// Far beyond any farm; past it, squares are not numbered (an int would overflow).
constexpr float kFarthest = 1e6f;

// The margin grows with the coordinate because float rounding does: at 100 units it is 0.001 +
// 0.001 = 0.002.
float Pad(float extent) {
    return 1e-3f + 1e-5f * extent;
}

}  // namespace

void FloorBounds(const WorldShape& shape, Vec2& lo, Vec2& hi) {
    Vec3 low, high;
    if (shape.kind == WorldShape::Kind::Box) {
        // Each world axis reaches as far as the rotated half extents lean along it.
        glm::mat3 r = glm::mat3_cast(shape.rotation);
        // The columns of r are the box's own axes in world space. Half extents of 1 turned 45
        // degrees about y reach about 1.41 along x and z.
        Vec3 reach = glm::abs(r[0]) * shape.halfExtents.x + glm::abs(r[1]) * shape.halfExtents.y +
                     glm::abs(r[2]) * shape.halfExtents.z;
        low = shape.center - reach;
        high = shape.center + reach;
    } else {
        low = glm::min(shape.a, shape.b) - Vec3(shape.radius);
        high = glm::max(shape.a, shape.b) + Vec3(shape.radius);
    }
    float pad =
        Pad(std::max({std::abs(low.x), std::abs(low.z), std::abs(high.x), std::abs(high.z)}));
    // From here on the y of a Vec2 holds the world z.
    lo = Vec2(low.x - pad, low.z - pad);
    hi = Vec2(high.x + pad, high.z + pad);
}

bool ColliderGrid::CellsOf(Vec2 lo, Vec2 hi, Cells& cells) {
    // Not-a-number fails every comparison, so it lands here too.
    if (!(lo.x >= -kFarthest && lo.y >= -kFarthest && hi.x <= kFarthest && hi.y <= kFarthest &&
          lo.x <= hi.x && lo.y <= hi.y))
        return false;
    // Rounding down, not towards zero, keeps negative squares apart: -0.5 to 2.3 covers squares -1
    // to 2, while a plain cast would start at 0.
    cells.x0 = static_cast<int>(std::floor(lo.x / kCellSize));
    cells.z0 = static_cast<int>(std::floor(lo.y / kCellSize));
    cells.x1 = static_cast<int>(std::floor(hi.x / kCellSize));
    cells.z1 = static_cast<int>(std::floor(hi.y / kCellSize));
    return cells.x1 - cells.x0 < kMaxSpan && cells.z1 - cells.z0 < kMaxSpan;
}

std::int64_t ColliderGrid::Key(int x, int z) {
    // x fills the upper half and z the lower. Going through unsigned stops a negative z from
    // spreading its sign bits over x.
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}

void ColliderGrid::File(Collider& collider, std::uint64_t order) {
    if (collider.grid_.filed) Unplace(collider);
    collider.grid_.order = order;
    collider.grid_.filed = true;
    Cells cells;
    Place(collider, CellsOf(collider, cells), cells);
}

void ColliderGrid::Refile(Collider& collider) {
    auto& place = collider.grid_;
    if (!place.filed) return;
    Cells cells;
    // The recorded squares are stale while the collider is in the everywhere list, so the
    // comparison below also requires that it is not.
    bool squared = CellsOf(collider, cells);
    // A small move mostly stays within the same squares.
    if (squared && !place.everywhere && cells.x0 == place.x0 && cells.z0 == place.z0 &&
        cells.x1 == place.x1 && cells.z1 == place.z1)
        return;
    // This must come before Place, which overwrites the squares Unplace searches. The order is
    // left alone, so a moved collider keeps its position in the answers.
    Unplace(collider);
    Place(collider, squared, cells);
}

void ColliderGrid::Remove(Collider& collider) {
    if (!collider.grid_.filed) return;
    Unplace(collider);
    collider.grid_.filed = false;
}

bool ColliderGrid::Filed(const Collider& collider) {
    return collider.grid_.filed;
}

bool ColliderGrid::CellsOf(const Collider& collider, Cells& cells) {
    Vec2 lo, hi;
    FloorBounds(collider.worldShape(), lo, hi);
    return CellsOf(lo, hi, cells);
}

void ColliderGrid::Place(Collider& collider, bool squared, const Cells& cells) {
    auto& place = collider.grid_;
    place.everywhere = !squared;
    if (!squared) {
        everywhere_.push_back(&collider);
        return;
    }
    place.x0 = cells.x0;
    place.z0 = cells.z0;
    place.x1 = cells.x1;
    place.z1 = cells.z1;
    for (int x = cells.x0; x <= cells.x1; ++x)
        for (int z = cells.z0; z <= cells.z1; ++z) cells_[Key(x, z)].push_back(&collider);
}

void ColliderGrid::Unplace(Collider& collider) {
    auto drop = [&](std::vector<Collider*>& list) {
        auto it = std::find(list.begin(), list.end(), &collider);
        if (it == list.end()) return;
        *it = list.back();
        // Moving the last entry into the gap avoids shifting the list but disturbs its order,
        // which Gather restores by sorting.
        list.pop_back();
    };
    const auto& place = collider.grid_;
    if (place.everywhere) {
        drop(everywhere_);
        return;
    }
    for (int x = place.x0; x <= place.x1; ++x) {
        for (int z = place.z0; z <= place.z1; ++z) {
            auto it = cells_.find(Key(x, z));
            if (it == cells_.end()) continue;
            drop(it->second);
            // Dropping emptied squares keeps the map from growing as colliders wander.
            if (it->second.empty()) cells_.erase(it);
        }
    }
}

bool ColliderGrid::Gather(Vec2 lo, Vec2 hi, std::vector<Collider*>& out) {
    out.clear();
    Cells cells;
    if (!CellsOf(lo, hi, cells) ||
        (cells.x1 - cells.x0 + 1) * (cells.z1 - cells.z0 + 1) > kMaxQueryCells)
        return false;
    // A collider spanning several squares turns up in several lists; the fresh mark lets take
    // accept it once. Counting up first means the initial mark of 0 never matches.
    ++mark_;
    auto take = [&](Collider* c) {
        if (c->grid_.mark == mark_) return;
        c->grid_.mark = mark_;
        out.push_back(c);
    };
    for (int x = cells.x0; x <= cells.x1; ++x) {
        for (int z = cells.z0; z <= cells.z1; ++z) {
            auto it = cells_.find(Key(x, z));
            if (it == cells_.end()) continue;
            for (Collider* c : it->second) take(c);
        }
    }
    for (Collider* c : everywhere_) take(c);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->grid_.order < b->grid_.order; });
    return true;
}

}  // namespace engine
