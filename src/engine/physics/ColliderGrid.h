#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider;
struct WorldShape;

// Colliders filed by the squares of the floor (x and z) their world bounds cover, so a query
// looks only at those near it. Colliders too big for a few squares, or placed where no square
// reaches, are always looked at. Answers come in the order the colliders were filed, which is
// the order a scan of every collider would see them in.
class ColliderGrid {
  public:
    static constexpr float kCellSize = 1.f;
    // A collider wider than this many squares a side is not filed by squares.
    static constexpr int kMaxSpan = 16;
    // A query over more squares than this looks at every collider instead.
    static constexpr int kMaxQueryCells = 256;

    // Files a collider anew from its world shape; `order` sorts the answers.
    void File(Collider& collider, std::uint64_t order);
    void Refile(Collider& collider);
    void Remove(Collider& collider);
    static bool Filed(const Collider& collider);

    // The filed colliders whose squares meet the box from lo to hi (x and z), and every
    // collider not filed by squares, in filing order. False when the box is too wide to be
    // worth it: the caller then looks at every collider.
    bool Gather(Vec2 lo, Vec2 hi, std::vector<Collider*>& out);

  private:
    struct Cells {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool Valid() const { return x0 <= x1; }
    };
    // The squares the box covers; false when it is not to be filed by squares.
    static bool CellsOf(Vec2 lo, Vec2 hi, Cells& cells);
    static bool CellsOf(const Collider& collider, Cells& cells);
    static std::int64_t Key(int x, int z);
    void Place(Collider& collider, bool squared, const Cells& cells);
    void Unplace(Collider& collider);

    std::unordered_map<std::int64_t, std::vector<Collider*>> cells_;
    std::vector<Collider*> everywhere_;  // not filed by squares
    std::uint64_t mark_ = 0;             // tells this gathering's finds from earlier ones
};

// The box a shape covers along x and z, a little wider than rounding could reach.
void FloorBounds(const WorldShape& shape, Vec2& lo, Vec2& hi);

}  // namespace engine
