/*
 * Moves one tutorial step through its states and keeps the stored copy in line. The three public
 * changes differ only in which states they accept; all pass through SetGuideState, so the store
 * and the message come before the step's own callback.
 */
#include "game/economy/GuideData.h"

#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/persistence/LocalDataBuffer.h"

namespace game {

GuideData::GuideData(GuideId id)
    : id_(id), guideStateKey_(Utility::Text::Format("GuideStateKey_id{0}", ToString(id))) {
    // Only a finished step survives a restart; a running one has to be started again.
    int stored = LocalDataBuffer::GetInt(guideStateKey_, static_cast<int>(State::NotStart));
    // Unknown stored numbers also load as NotStart. The store itself is not rewritten here.
    guideState_ = stored == static_cast<int>(State::Completed) ? State::Completed : State::NotStart;
}

void GuideData::SetGuideState(State state) {
    guideState_ = state;
    LocalDataBuffer::SetInt(guideStateKey_, static_cast<int>(state));
    Send::SendMsg(SendType::GuideStateChange, this);
}

bool GuideData::TryStartGuide() {
    if (guideState_ != State::NotStart) return false;
    SetGuideState(State::Starting);
    OnGuideStart.Invoke(id_);
    return true;
}

bool GuideData::TryCompleteGuide() {
    if (guideState_ != State::Starting) return false;
    SetGuideState(State::Completed);
    OnGuideComplete.Invoke(id_);
    return true;
}

void GuideData::CompleteEnforce() {
    // Without this test a repeated call would announce the completion again. A step forced from
    // NotStart completes without OnGuideStart having fired.
    if (guideState_ == State::Completed) return;
    SetGuideState(State::Completed);
    OnGuideComplete.Invoke(id_);
}

}  // namespace game
