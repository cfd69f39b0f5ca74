#pragma once

#include <array>
#include <map>
#include <set>
#include <string>

#include "engine/graphics/MeshRenderer.h"
#include "render/MeshBuilder.h"

namespace engine {
class World;
}

namespace render {

// The primitives, made once in a few levels of detail, and mesh assets, loaded on first use; a
// mesh asset that is missing or broken is logged once and drawn as a box.
class MeshLibrary {
  public:
    // Detail 0 is the finest; shapes a few pixels wide use coarser ones.
    static constexpr int kDetailLevels = 4;

    MeshLibrary();

    const MeshData& Get(engine::World& world, engine::PrimitiveMesh mesh, const std::string& asset,
                        int detail = 0);
    const MeshData& Primitive(engine::PrimitiveMesh mesh, int detail = 0) const;
    // The detail level for a shape about this many pixels across.
    static int DetailFor(float pixels);

  private:
    std::array<std::array<MeshData, kDetailLevels>, 8> primitives_;
    std::map<std::string, MeshData, std::less<>> assets_;
    std::set<std::string, std::less<>> broken_;
};

}  // namespace render
