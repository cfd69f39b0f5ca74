#pragma once

#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/core/Timer.h"

namespace game {

// Advances every registered timer once per frame, in order of registration.
class TimerUpdate : public SingletonComponent<TimerUpdate> {
  public:
    // Appends and starts the timer; a timer already in the list is left alone (with a warning).
    void AddTimer(const std::shared_ptr<Timer>& timer);
    // The short form: a one-shot of duration seconds, registered and returned.
    std::shared_ptr<Timer> AddTimer(float duration, Timer::Action onComplete);
    void RemoveTimer(const Timer* timer);
    void RemoveAll();

    bool Contains(const Timer* timer) const;
    size_t Count() const { return timers_.size(); }

  protected:
    void Update() override;

  private:
    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace game
