/*
 * Decides when the rating prompt may appear and remembers the answer. ShowRate tests the waiting
 * time and passes on to OpenWindow, which tests the answer and the count; calling OpenWindow
 * directly skips the wait.
 */
#include "game/economy/RateMgr.h"

#include "engine/World.h"
#include "game/core/RuleEvents.h"
#include "game/core/Send.h"
#include "game/persistence/LocalSave.h"

namespace game {

void RateMgr::Init() {
    rateCount_ = LocalSave::GetInt(RATE_COUNT_KEY, 0);
    hasRated_ = LocalSave::GetBool(HAS_RATING_KEY, false);
    openTime_ = world().clock().Now();
    // A repeated Init reloads the values and restarts the wait, but must not register the handler
    // twice.
    if (!subscribed_) {
        Send::RegisterMsg(SendType::OpenGame, this, &RateMgr::OnOpenGame);
        subscribed_ = true;
    }
}

void RateMgr::OnDestroy() {
    if (subscribed_) {
        // The bus may already be gone during shutdown. The id has to name the same object and
        // method as the registration.
        if (auto* bus = Send::InstanceOrNull())
            bus->BaseUnregisterMsg(SendType::OpenGame,
                                   engine::CallbackId::Of(this, &RateMgr::OnOpenGame));
        subscribed_ = false;
    }
}

void RateMgr::OnOpenGame(const MsgPayload&) {
    openTime_ = world().clock().Now();
}

bool RateMgr::IsTimeToOpen() const {
    // The later time goes first: 59 seconds after opening is too early, 60 is enough.
    return engine::SecondsBetween(world().clock().Now(), openTime_) >= kWaitSeconds;
}

void RateMgr::ShowRate() {
    if (!IsTimeToOpen()) return;
    OpenWindow();
}

void RateMgr::OpenWindow() {
    if (hasRated_) return;
    if (rateCount_ >= kMaxPrompts) return;
    // Counted and stored before the event, so a prompt uses up its turn whatever the player
    // answers.
    SetRateCount(rateCount_ + 1);
    world().Service<RuleEvents>().OnRatePrompt.Invoke();
}

void RateMgr::Rate() {
    // The store's own rating flow is not there on the desktop; agreeing is all that is kept.
    SetHasRated(true);
}

void RateMgr::SetRateCount(int count) {
    rateCount_ = count;
    LocalSave::SetInt(RATE_COUNT_KEY, count);
}

void RateMgr::SetHasRated(bool rated) {
    hasRated_ = rated;
    LocalSave::SetBool(HAS_RATING_KEY, rated);
}

}  // namespace game
