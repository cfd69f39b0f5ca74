#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "render/MeshBuilder.h"

namespace render {

// One shape as the instanced mesh shader reads it: the placement (columns), the colour and
// how it is shaded. The mesh itself stays in its own buffer on the GPU.
struct MeshInstance {
    float model[16];
    uint8_t r, g, b, a;
    float emission, unlit;
    // How far the outline hull moves each corner out along its outline normal, in world units.
    float inflate;
};

// Consecutive instances of one mesh, drawn with one call. Mirrored placements turn their
// triangles inside out, so they are drawn with the other winding as the front.
struct InstanceRun {
    const MeshData* mesh = nullptr;
    bool mirrored = false;
    size_t first = 0;
    size_t count = 0;
};

// The shapes of a pass as instances of the meshes they use, in runs of one mesh each.
class InstanceBatch {
  public:
    void Clear();
    // A shape's record: placement, colour and shading.
    static MeshInstance Make(const engine::Mat4& model, const engine::Color& color, float emission,
                             bool unlit, float inflate = 0);
    // A mesh through model in one colour; shapes squashed flat (or not finite) are left out.
    void Add(const MeshData& mesh, const engine::Mat4& model, const engine::Color& color,
             float emission, bool unlit, float inflate = 0);
    // Brings each mesh's instances together, in the order of their first appearance and in
    // their own order within: for shapes whose order matters only to the depth test.
    void GroupByMesh();

    const std::vector<MeshInstance>& instances() const { return instances_; }
    const std::vector<InstanceRun>& runs() const { return runs_; }
    bool empty() const { return instances_.empty(); }

  private:
    std::vector<MeshInstance> instances_;
    std::vector<InstanceRun> runs_;
    std::vector<MeshInstance> scratch_;
    std::vector<InstanceRun> grouped_;
    std::vector<size_t> groupOf_;
};

}  // namespace render
