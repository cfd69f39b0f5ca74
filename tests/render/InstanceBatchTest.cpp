#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "render/InstanceBatch.h"
#include "render/MeshBuilder.h"

namespace {

using engine::Mat4;
using engine::Vec3;

Mat4 At(float x) {
    return glm::translate(Mat4(1), Vec3(x, 0, 0));
}

// "a1 b2" for runs of one instance of a and two of b; the mesh is named by which of the two.
std::string Runs(const render::InstanceBatch& batch, const render::MeshData& a) {
    std::string out;
    for (const auto& r : batch.runs()) {
        if (!out.empty()) out += ' ';
        out += (r.mesh == &a ? "a" : "b") + std::string(r.mirrored ? "~" : "") +
               std::to_string(r.count);
    }
    return out;
}

// Where each instance stands along x, in the order they will be drawn.
std::vector<float> Xs(const render::InstanceBatch& batch) {
    std::vector<float> xs;
    for (const auto& i : batch.instances()) xs.push_back(i.model[12]);
    return xs;
}

class InstanceBatchTest : public ::testing::Test {
  protected:
    render::MeshData a = render::MakeBox(), b = render::MakeSphere();
    render::InstanceBatch batch;
    void Add(const render::MeshData& mesh, const Mat4& model) {
        batch.Add(mesh, model, engine::Color::White(), 0, false);
    }
};

// Transparent shapes are drawn in the order given, so only neighbours share a draw.
TEST_F(InstanceBatchTest, RunsJoinOnlyNeighboursOfOneMesh) {
    Add(a, At(1));
    Add(a, At(2));
    Add(b, At(3));
    Add(a, At(4));
    EXPECT_EQ(Runs(batch, a), "a2 b1 a1");
    EXPECT_EQ(Xs(batch), (std::vector<float>{1, 2, 3, 4}));
    size_t next = 0;
    for (const auto& r : batch.runs()) {
        EXPECT_EQ(r.first, next);
        next += r.count;
    }
}

// Opaque shapes come nearest first; grouping must keep that order within each mesh, and put
// the meshes in the order of their nearest shape.
TEST_F(InstanceBatchTest, GroupingGathersEachMeshKeepingItsOrder) {
    Add(b, At(1));
    Add(a, At(2));
    Add(b, At(3));
    Add(a, At(4));
    Add(b, At(5));
    batch.GroupByMesh();
    EXPECT_EQ(Runs(batch, a), "b3 a2");
    EXPECT_EQ(Xs(batch), (std::vector<float>{1, 3, 5, 2, 4}));
    EXPECT_EQ(batch.runs()[1].first, 3u);
}

TEST_F(InstanceBatchTest, MirroredPlacementsAreDrawnApart) {
    Mat4 mirror = glm::scale(At(2), Vec3(-1, 1, 1));
    Add(a, At(1));
    Add(a, mirror);
    Add(a, At(3));
    batch.GroupByMesh();
    EXPECT_EQ(Runs(batch, a), "a2 a~1");
    EXPECT_EQ(Xs(batch), (std::vector<float>{1, 3, 2}));
}

TEST_F(InstanceBatchTest, ShapesSquashedFlatOrNotFiniteAreLeftOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Mat4 broken(1);
    broken[1][1] = nan;
    for (const Mat4& m :
         {glm::scale(Mat4(1), Vec3(1, 0, 1)), glm::scale(Mat4(1), Vec3(1e-5f)), broken, Mat4(0)})
        Add(a, m);
    EXPECT_TRUE(batch.empty());
    EXPECT_TRUE(batch.runs().empty());
}

// The shader reads the placement as four columns and the colour as bytes.
TEST_F(InstanceBatchTest, InstanceHoldsColumnsAndColourBytes) {
    Mat4 m = glm::scale(At(7), Vec3(2, 3, 4));
    batch.Add(a, m, {1, 0.5f, -1, 2}, 0.25f, true, 0.1f);
    ASSERT_EQ(batch.instances().size(), 1u);
    const render::MeshInstance& i = batch.instances()[0];
    EXPECT_EQ(i.model[0], 2);
    EXPECT_EQ(i.model[5], 3);
    EXPECT_EQ(i.model[10], 4);
    EXPECT_EQ(i.model[12], 7);
    EXPECT_EQ(i.model[15], 1);
    EXPECT_EQ((std::vector<int>{i.r, i.g, i.b, i.a}), (std::vector<int>{255, 128, 0, 255}));
    EXPECT_EQ(i.emission, 0.25f);
    EXPECT_EQ(i.unlit, 1);
    EXPECT_EQ(i.inflate, 0.1f);
}

}  // namespace
