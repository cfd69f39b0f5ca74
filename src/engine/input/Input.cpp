/*
 * Queues pointer events from the host and turns them into the state of one frame. The host calls
 * append to queued_, and queuedHeld_ tells them whether the pointer will be down once that queue
 * has been replayed. BeginFrame, run by a world hook before the updates, replays the queue into
 * the position, held, down and up values that components read.
 */
#include "engine/input/Input.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
}  // namespace

Input::Input() : Input(World::Current()) {}

Input::Input(World& world) : world_(&world) {
    // The hook captures this, so the destructor has to remove it, and the world must outlive this
    // object.
    hook_ = world.AddFrameHook(World::Phase::BeforeUpdate, [this](float) { BeginFrame(); });
}

Input::~Input() {
    world_->RemoveFrameHook(hook_);
}

void Input::PointerDown(Vec2 p) {
    if (!Finite(p)) {
        Log::Warning("input: pointer press at a point that is not finite; ignored");
        return;
    }
    // A press without the release of the one before: release that one first.
    if (queuedHeld_)
        queued_.push_back({Event::Kind::Up, queued_.empty() ? position_ : queued_.back().position});
    queued_.push_back({Event::Kind::Down, p});
    queuedHeld_ = true;
}

void Input::PointerMove(Vec2 p) {
    if (!Finite(p)) {
        Log::Warning("input: pointer move to a point that is not finite; ignored");
        return;
    }
    queued_.push_back({Event::Kind::Move, p});
}

void Input::PointerUp(Vec2 p) {
    if (!Finite(p)) {
        Log::Warning("input: pointer release at a point that is not finite; ignored");
        return;
    }
    if (!queuedHeld_) {
        // A release without a press only moves the pointer.
        queued_.push_back({Event::Kind::Move, p});
        return;
    }
    queued_.push_back({Event::Kind::Up, p});
    queuedHeld_ = false;
}

void Input::CancelPointer() {
    if (!queuedHeld_) return;
    // The release goes where the queue leaves the pointer: after a queued move to (5, 5) it is at
    // (5, 5), not at last frame's position.
    queued_.push_back({Event::Kind::Up, queued_.empty() ? position_ : queued_.back().position});
    queuedHeld_ = false;
}

void Input::BeginFrame() {
    // Last frame's events land in queued_ and are cleared there, so both vectors keep their
    // storage.
    frame_.swap(queued_);
    queued_.clear();
    previousPosition_ = position_;
    down_ = up_ = false;
    for (const Event& e : frame_) {
        position_ = e.position;
        if (e.kind == Event::Kind::Down) {
            down_ = true;
            held_ = true;
        } else if (e.kind == Event::Kind::Up) {
            up_ = true;
            held_ = false;
        }
    }
    queuedHeld_ = held_;
}

Touch Input::GetTouch(int index) const {
    Touch t;
    t.position = position_;
    if (index != 0 || touchCount() == 0) return t;
    t.deltaPosition = position_ - previousPosition_;
    // Down is tested first, so a press and release in one frame give Began.
    if (down_)
        t.phase = TouchPhase::Began;
    else if (up_)
        t.phase = TouchPhase::Ended;
    else if (t.deltaPosition != Vec2(0))
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

}  // namespace engine
