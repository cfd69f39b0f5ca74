#include "game/core/TimerUpdate.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"

namespace game {

void TimerUpdate::AddTimer(const std::shared_ptr<Timer>& timer) {
    if (!timer) {
        engine::Log::Warning("TimerUpdate: ignoring a null timer");
        return;
    }
    if (Contains(timer.get())) {
        engine::Log::Warning("已经添加此计时器，请勿重复添加");
        return;
    }
    timers_.push_back(timer);
    timer->Start();
}

std::shared_ptr<Timer> TimerUpdate::AddTimer(float duration, Timer::Action onComplete) {
    auto timer = std::make_shared<Timer>(duration, std::move(onComplete));
    AddTimer(timer);
    return timer;
}

void TimerUpdate::RemoveTimer(const Timer* timer) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [timer](const auto& t) { return t.get() == timer; });
    if (it != timers_.end()) timers_.erase(it);
}

void TimerUpdate::RemoveAll() {
    timers_.clear();
}

bool TimerUpdate::Contains(const Timer* timer) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [timer](const auto& t) { return t.get() == timer; });
}

void TimerUpdate::Update() {
    float deltaTime = world().time().deltaTime();
    // By index, reading the length each step: a timer that leaves the list lets the next one
    // slide into its place, and that one waits for the next frame. Timers added by a callback
    // are reached in this same pass.
    std::shared_ptr<Timer> current;
    try {
        for (size_t i = 0; i < timers_.size(); ++i) {
            current = timers_[i];
            current->Update(deltaTime);
        }
    } catch (const std::exception& e) {
        // The rest of the list waits for the next frame. The failing timer leaves, or it would
        // fail again every frame and hold back every timer after it.
        engine::Log::Error(std::string("timer callback failed: ") + e.what());
        RemoveTimer(current.get());
    }
}

}  // namespace game
