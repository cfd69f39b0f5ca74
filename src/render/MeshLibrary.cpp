/*
 * Hands out meshes by reference, from a table of primitives filled at construction or from a cache
 * of assets filled by Get. An asset ends up in assets_ or broken_ at its first request and stays
 * there, so it is loaded and parsed once. Entries are never erased and map nodes do not move, so
 * the references hold for the library's life.
 */
#include "render/MeshLibrary.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/World.h"

namespace render {

MeshLibrary::MeshLibrary() {
    for (size_t i = 0; i < primitives_.size(); ++i)
        for (int d = 0; d < kDetailLevels; ++d)
            primitives_[i][static_cast<size_t>(d)] =
                MakePrimitive(static_cast<engine::PrimitiveMesh>(i), d);
}

// 48 pixels get level 0, 47 get level 1, 12 get level 2 and 11 get level 3.
int MeshLibrary::DetailFor(float pixels) {
    if (pixels >= 48) return 0;
    if (pixels >= 16) return 1;
    if (pixels >= 12) return 2;
    return 3;
}

const MeshData& MeshLibrary::Primitive(engine::PrimitiveMesh mesh, int detail) const {
    auto i = static_cast<size_t>(mesh);
    // A value beyond the table falls back to its first entry.
    return primitives_[i < primitives_.size() ? i : 0]
                      [static_cast<size_t>(std::clamp(detail, 0, kDetailLevels - 1))];
}

const MeshData& MeshLibrary::Get(engine::World& world, engine::PrimitiveMesh mesh,
                                 const std::string& asset, int detail) {
    if (mesh != engine::PrimitiveMesh::Asset) return Primitive(mesh, detail);
    if (auto it = assets_.find(asset); it != assets_.end()) return it->second;
    if (broken_.count(asset)) return Primitive(engine::PrimitiveMesh::Box);
    auto json = world.assets().LoadJson(asset);
    MeshData data;
    std::string error = "no such asset";
    // Stored only after a successful build, so a half-filled mesh never reaches the cache. Assets
    // have a single level, and detail is ignored for them.
    if (json && MeshFromJson(*json, data, error)) return assets_[asset] = std::move(data);
    broken_.insert(asset);
    engine::Log::Warning("renderer: mesh \"" + asset + "\": " + error + "; drawn as a box");
    return Primitive(engine::PrimitiveMesh::Box);
}

}  // namespace render
