/*
 * Checks the geometry of generated primitives and of meshes loaded from JSON. One parameterised
 * test takes each shape through the detail levels, from 0, the finest, upwards, and compares its
 * bounds, winding and normals with what is expected. Plain tests then compare triangle counts
 * between levels, look at the outline normals of the box, and feed the JSON loader one good asset
 * and several it must refuse with a message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "render/MeshBuilder.h"
#include "render/MeshLibrary.h"

namespace {

using engine::PrimitiveMesh;
using engine::Vec3;

// One shape with the opposite corners of the box it must fill, the same at each detail level.
struct PrimitiveCase {
    PrimitiveMesh mesh;
    Vec3 min, max;
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// The shapes keep the sizes MeshRenderer documents, and every triangle faces outwards: the
// renderer culls by that winding, so a reversed face would vanish on screen.
TEST_P(PrimitiveTest, FillsItsDocumentedBoxAndFacesOutwards) {
    const auto& c = GetParam();
    for (int detail = 0; detail < render::MeshLibrary::kDetailLevels; ++detail) {
        render::MeshData m = render::MakePrimitive(c.mesh, detail);
        ASSERT_FALSE(m.indices.empty());
        // The loop below reads indices three at a time, so a count that is not a multiple of three
        // would run past the end.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.boundsMin[k], c.min[k], 1e-4f) << "detail " << detail << " axis " << k;
            EXPECT_NEAR(m.boundsMax[k], c.max[k], 1e-4f) << "detail " << detail << " axis " << k;
        }
        const Vec3 centre = (c.min + c.max) * 0.5f;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& d = m.vertices[m.indices[i + 2]];
            Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // The cross product follows the corner order, so swapping two corners flips it. A
            // length of zero means a triangle with no area, which has no facing to test.
            ASSERT_GT(glm::length(face), 0.f);
            // Convex shapes: outwards is away from the centre; flat ones face their normal.
            Vec3 out = (a.position + b.position + d.position) / 3.f - centre;
            // The centre of a flat shape lies in its own plane, so the vector away from it is at
            // right angles to the face and the dot product would be 0 whichever way it is wound.
            if (c.mesh == PrimitiveMesh::Plane) out = Vec3(0, 1, 0);
            if (c.mesh == PrimitiveMesh::Quad) out = Vec3(0, 0, -1);
            EXPECT_GT(glm::dot(face, out), 0.f) << "triangle " << i / 3 << " detail " << detail;
            EXPECT_GT(glm::dot(a.normal, out), -1e-4f) << "normal of triangle " << i / 3;
            EXPECT_NEAR(glm::length(a.normal), 1.f, 1e-4f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{PrimitiveMesh::Box, Vec3(-0.5f), Vec3(0.5f)},
        PrimitiveCase{PrimitiveMesh::Sphere, Vec3(-0.5f), Vec3(0.5f)},
        PrimitiveCase{PrimitiveMesh::Cylinder, Vec3(-0.5f), Vec3(0.5f)},
        PrimitiveCase{PrimitiveMesh::Cone, Vec3(-0.5f), Vec3(0.5f)},
        PrimitiveCase{PrimitiveMesh::Capsule, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f)},
        PrimitiveCase{PrimitiveMesh::Plane, Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, 0.5f)},
        PrimitiveCase{PrimitiveMesh::Quad, Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0)}));

TEST(MeshBuilder, CoarserDetailHasFewerTriangles) {
    for (auto mesh : {PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule}) {
        size_t fine = render::MakePrimitive(mesh, 0).indices.size();
        size_t mid = render::MakePrimitive(mesh, 1).indices.size();
        size_t coarse = render::MakePrimitive(mesh, 2).indices.size();
        size_t coarsest = render::MakePrimitive(mesh, 3).indices.size();
        EXPECT_GT(fine, mid);
        EXPECT_GT(mid, coarse);
        EXPECT_GT(coarse, coarsest);
    }
}

// A hard-edged box inflated along its face normals would split at the corners; the outline
// normal is shared by every face meeting at a corner.
TEST(MeshBuilder, BoxCornersShareOneOutlineNormal) {
    render::MeshData box = render::MakeBox();
    for (const auto& v : box.vertices) {
        // A corner at (0.5, 0.5, -0.5) has signs (1, 1, -1), so the expected normal is about
        // (0.577, 0.577, -0.577), the diagonal through that corner.
        Vec3 expected = glm::normalize(glm::sign(v.position));
        EXPECT_NEAR(glm::distance(v.outlineNormal, expected), 0.f, 1e-4f);
    }
}

TEST(MeshBuilder, MeshAssetGivesHardEdgedTriangles) {
    // A tetrahedron: four corners and four faces, so 12 indices, and 12 vertices as well because
    // each face brings its own three.
    auto d = nlohmann::json::parse(R"({"positions": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]],
        "triangles": [0,2,1, 0,1,3, 0,3,2, 1,2,3]})");
    render::MeshData m;
    std::string error;
    ASSERT_TRUE(render::MeshFromJson(d, m, error)) << error;
    EXPECT_EQ(m.indices.size(), 12u);
    EXPECT_EQ(m.vertices.size(), 12u);  // corners are not shared between faces
    EXPECT_EQ(m.boundsMax, Vec3(1, 1, 1));
    // The first face lies in z = 0 with corners 0, 2, 1: its normal is -z.
    EXPECT_NEAR(glm::distance(m.vertices[0].normal, Vec3(0, 0, -1)), 0.f, 1e-5f);
}

TEST(MeshBuilder, BrokenMeshAssetsAreRefusedWithAReason) {
    // In order: not an object, no triangles, a position with two coordinates, an index count that
    // is no multiple of three, index 3 with only positions 0 to 2, a negative index, and three
    // points on one line, whose triangle has no area and so no normal.
    const char* cases[] = {
        R"([])",
        R"({"positions": [[0,0,0]]})",
        R"({"positions": [[0,0]], "triangles": [0,0,0]})",
        R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1]})",
        R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,3]})",
        R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,-1]})",
        R"({"positions": [[0,0,0],[1,0,0],[2,0,0]], "triangles": [0,1,2]})",
    };
    for (const char* text : cases) {
        render::MeshData m;
        std::string error;
        EXPECT_FALSE(render::MeshFromJson(nlohmann::json::parse(text), m, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
