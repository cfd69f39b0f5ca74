#include "render/BufferRing.h"

#include <epoxy/gl.h>

namespace render {

BufferRing::~BufferRing() {
    for (const Buffer& b : buffers_) glDeleteBuffers(1, &b.id);
}

unsigned BufferRing::Upload(const void* data, size_t bytes) {
    if (next_ == buffers_.size()) {
        Buffer b;
        glGenBuffers(1, &b.id);
        buffers_.push_back(b);
    }
    Buffer& b = buffers_[next_++];
    glBindBuffer(GL_ARRAY_BUFFER, b.id);
    if (bytes > b.capacity) {
        // Room to grow, so that a busier frame later does not allocate again.
        b.capacity = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    return b.id;
}

}  // namespace render
