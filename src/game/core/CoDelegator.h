#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Routine.h"
#include "game/core/Singleton.h"

namespace game {

// The one routine runner. It sits on the start-up object, so routines run for the whole run;
// when it goes (with its World) every routine frame it holds is destroyed.
class CoDelegator : public SingletonComponent<CoDelegator> {
  public:
    CoDelegator() = default;
    ~CoDelegator() override;

    // Runs the routine's first step now; later steps run from Update. An invalid routine gives
    // an invalid handle; starting a routine twice logs and gives its first handle.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    // Each stop is silent when nothing matches. Stopping a waiting routine does not stop the
    // routine it waits for.
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(const Routine& routine);
    // Every running routine started under that name.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    friend class Routine;
    friend struct WaitSeconds;
    friend struct NextFrame;

    RoutineHandle Begin(const std::shared_ptr<detail::RoutineState>& state, std::string name);
    void Stop(detail::RoutineState& state);
    void Resume(detail::RoutineState& state);
    bool Ready(const detail::RoutineState& state) const;
    void DropAll();

    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    uint64_t nextId_ = 1;
};

}  // namespace game
