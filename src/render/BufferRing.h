#pragma once

#include <cstddef>
#include <vector>

namespace render {

// Array buffers for data made fresh every frame. Each upload in a frame takes a buffer of its own,
// so the driver never has to finish drawing with a buffer before refilling it (a software
// renderer otherwise stops to draw everything queued so far).
class BufferRing {
  public:
    BufferRing() = default;
    ~BufferRing();
    BufferRing(const BufferRing&) = delete;
    BufferRing& operator=(const BufferRing&) = delete;

    // Uploads the bytes into the next free buffer, leaves it bound to GL_ARRAY_BUFFER and
    // returns it.
    unsigned Upload(const void* data, size_t bytes);
    // The same for indices, bound to GL_ELEMENT_ARRAY_BUFFER (of the bound vertex array). They
    // have buffers of their own: WebGL never lets a buffer serve both kinds.
    unsigned UploadIndices(const void* data, size_t bytes);
    // The buffers may be filled again from here on (the previous frame has been shown).
    void BeginFrame() {
        vertices_.next = 0;
        indices_.next = 0;
    }

  private:
    struct Buffer {
        unsigned id = 0;
        size_t capacity = 0;
    };
    struct Pool {
        std::vector<Buffer> buffers;
        size_t next = 0;
    };
    static unsigned Upload(Pool& pool, unsigned target, const void* data, size_t bytes);

    Pool vertices_;
    Pool indices_;
};

}  // namespace render
