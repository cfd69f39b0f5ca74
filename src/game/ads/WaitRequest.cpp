#include "game/ads/WaitRequest.h"

#include <cmath>

namespace game {

void WaitRequest::Update(float deltaTime) {
    if (waitTime > 0) waitTime -= deltaTime;
}

void WaitRequest::AddDelayTime() {
    waitTime += 1;
}

void WaitRequest::AddFailTime() {
    if (RequestCount > 0) waitTime += std::pow(2.0f, static_cast<float>(RequestCount - 1));
    // A long outage must not overflow the count.
    if (RequestCount < 30) ++RequestCount;
}

void WaitRequest::RemoveFailTime() {
    waitTime = 0;
    RequestCount = 0;
}

}  // namespace game
