/*
 * Hands out one GL buffer per upload from two pools, one for vertices and one for indices. Each
 * pool's counter walks through its buffers during a frame and a buffer is added when they run out;
 * BeginFrame sets the counters back so that the same buffers are refilled.
 */
#include "render/BufferRing.h"

#include "render/GlApi.h"

namespace render {

// Needs the GL context to be current still.
BufferRing::~BufferRing() {
    for (const Pool* pool : {&vertices_, &indices_})
        for (const Buffer& b : pool->buffers) glDeleteBuffers(1, &b.id);
}

unsigned BufferRing::Upload(const void* data, size_t bytes) {
    return Upload(vertices_, GL_ARRAY_BUFFER, data, bytes);
}

unsigned BufferRing::UploadIndices(const void* data, size_t bytes) {
    return Upload(indices_, GL_ELEMENT_ARRAY_BUFFER, data, bytes);
}

unsigned BufferRing::Upload(Pool& pool, unsigned target, const void* data, size_t bytes) {
    if (pool.next == pool.buffers.size()) {
        Buffer b;
        glGenBuffers(1, &b.id);
        pool.buffers.push_back(b);
    }
    Buffer& b = pool.buffers[pool.next++];
    glBindBuffer(target, b.id);
    // An upload of 1000 bytes reserves 1500, so 1400 fits later, while 1600 reallocates to 2400.
    // Capacity never shrinks.
    if (bytes > b.capacity) {
        // Room to grow, so that a busier frame later does not allocate again.
        b.capacity = bytes + bytes / 2;
        glBufferData(target, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    return b.id;
}

}  // namespace render
