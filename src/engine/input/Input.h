#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};  // since the end of the previous frame
    TouchPhase phase = TouchPhase::Stationary;
};

// The pointer as components see it during a frame: one finger, or the left mouse button
// (button 0). The host feeds presses, moves and releases at screen pixels (origin bottom left)
// between frames; at the start of the next frame they become that frame's state, in order.
// A press and release inside one frame (a tap) reads as down, held and up in that frame.
class Input {
  public:
    struct Event {
        enum class Kind { Down, Move, Up };
        Kind kind;
        Vec2 position;
    };

    Input();  // for the current world
    explicit Input(World& world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Host side.
    void PointerDown(Vec2 screenPoint);
    void PointerMove(Vec2 screenPoint);
    void PointerUp(Vec2 screenPoint);
    // Drops a press in progress (focus lost): it reads as released in the next frame.
    void CancelPointer();

    // Read side, for the current frame. Buttons other than 0 are never pressed.
    Vec2 mousePosition() const { return position_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
    bool GetMouseButton(int button) const { return button == 0 && (held_ || down_); }
    bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
    // 1 while the finger touches, including the frame of its release.
    int touchCount() const { return held_ || down_ || up_ ? 1 : 0; }
    // The finger's state; a stationary touch at the pointer when there is none.
    Touch GetTouch(int index) const;
    // This frame's pointer events in the order they happened.
    const std::vector<Event>& frameEvents() const { return frame_; }

    // Makes the queued events this frame's; the frame hook calls it before any update.
    void BeginFrame();

  private:
    World* world_;
    int hook_ = 0;
    std::vector<Event> queued_;
    std::vector<Event> frame_;
    bool queuedHeld_ = false;  // after the queued events
    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
    Vec2 position_{0, 0};
    Vec2 previousPosition_{0, 0};
};

}  // namespace engine
