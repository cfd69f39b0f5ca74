#pragma once

#include <string>

#include "engine/Callback.h"
#include "game/economy/GuideEnums.h"

namespace game {

// One tutorial step: a persistent not started / running / completed state. A step that was
// running when the game closed loads as not started, so its trigger has to start it again.
class GuideData {
  public:
    explicit GuideData(GuideId id);
    GuideData(const GuideData&) = delete;
    GuideData& operator=(const GuideData&) = delete;

    GuideId Id() const { return id_; }
    State GuideState() const { return guideState_; }
    bool IsComplete() const { return guideState_ == State::Completed; }
    const std::string& guideStateKey() const { return guideStateKey_; }

    // Only from NotStart; false (and nothing else) otherwise.
    bool TryStartGuide();
    // Only from Starting; false (and nothing else) otherwise.
    bool TryCompleteGuide();
    // Completes from NotStart or Starting; nothing once completed.
    void CompleteEnforce();

    engine::Callback<GuideId> OnGuideStart;
    engine::Callback<GuideId> OnGuideComplete;

  private:
    // Stores the state and sends GuideStateChange with this step.
    void SetGuideState(State state);

    GuideId id_;
    State guideState_ = State::NotStart;
    std::string guideStateKey_;
};

}  // namespace game
