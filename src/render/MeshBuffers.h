#pragma once

#include <unordered_map>

#include "render/MeshBuilder.h"

namespace render {

// A mesh's corners and triangles in buffers of their own on the GPU.
struct GpuMesh {
    unsigned vertices = 0;  // MeshVertex as it is in memory
    unsigned indices = 0;   // uint32_t
    int indexCount = 0;
};

// The GPU copy of each mesh, uploaded the first time it is drawn and kept: meshes never change
// once made, and the library that holds them keeps them where they are for its whole life.
class MeshBuffers {
  public:
    MeshBuffers() = default;
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    // May leave its buffers bound, the element one to the bound vertex array.
    const GpuMesh& Get(const MeshData& mesh);

  private:
    std::unordered_map<const MeshData*, GpuMesh> uploaded_;
};

}  // namespace render
