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
    // The buffers may be filled again from here on (the previous frame has been shown).
    void BeginFrame() { next_ = 0; }

  private:
    struct Buffer {
        unsigned id = 0;
        size_t capacity = 0;
    };
    std::vector<Buffer> buffers_;
    size_t next_ = 0;
};

}  // namespace render
