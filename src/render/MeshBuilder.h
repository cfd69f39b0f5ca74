#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/graphics/MeshRenderer.h"

namespace render {

struct MeshVertex {
    engine::Vec3 position;
    engine::Vec3 normal;
    // The average normal of every vertex at this position: the outline pushes along it so that
    // the faces of a hard-edged shape stay joined when inflated.
    engine::Vec3 outlineNormal;
};

// Triangles whose corners a, b, c give cross(b - a, c - a) along the outward normal.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    engine::Vec3 boundsMin{0, 0, 0};
    engine::Vec3 boundsMax{0, 0, 0};
};

// The unit primitives described beside MeshRenderer, low-poly: hard-edged boxes and cones,
// smooth spheres, capsules and cylinder sides.
MeshData MakeBox();
MeshData MakeSphere(int segments = 20, int rings = 10);
MeshData MakeCylinder(int segments = 20);
MeshData MakeCone(int segments = 20);
MeshData MakeCapsule(int segments = 20, int ringsPerCap = 5);
MeshData MakePlane();
MeshData MakeQuad();
// detail 0 is the finest; each level up roughly halves the segments of round shapes (3 is the
// coarsest, for shapes a few pixels wide).
MeshData MakePrimitive(engine::PrimitiveMesh mesh, int detail = 0);

// A mesh asset: {"positions": [[x, y, z], ...], "triangles": [i0, i1, i2, ...]}, corners in the
// order that puts cross(b - a, c - a) outwards, drawn with hard edges. False (and error set) when
// the description is not a usable mesh.
bool MeshFromJson(const nlohmann::json& description, MeshData& out, std::string& error);

// Fills outlineNormal and the bounds from the positions and normals.
void FinishMesh(MeshData& mesh);

}  // namespace render
