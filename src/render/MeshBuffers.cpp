#include "render/MeshBuffers.h"

#include "render/GlApi.h"

namespace render {

MeshBuffers::~MeshBuffers() {
    for (const auto& [mesh, gpu] : uploaded_) {
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
    }
}

const GpuMesh& MeshBuffers::Get(const MeshData& mesh) {
    auto [it, fresh] = uploaded_.try_emplace(&mesh);
    GpuMesh& gpu = it->second;
    if (!fresh) return gpu;
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indices);
    // First bound as indices, which WebGL then holds it to. This changes the element buffer of
    // the bound vertex array; whoever draws binds the one it needs.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<int>(mesh.indices.size());
    return gpu;
}

}  // namespace render
