#pragma once

namespace game {

enum class RequestType { Inter = 0, Reward = 1, Banner = 2 };

// The pacing of one advert kind's load requests: one second after each request, and a wait
// that doubles with each further failure in a row.
class WaitRequest {
  public:
    explicit WaitRequest(RequestType type) : m_requestType(type) {}

    void Update(float deltaTime);
    // One second more.
    void AddDelayTime();
    // After the n-th failure in a row, 2^(n-2) seconds more (nothing after the first).
    void AddFailTime();
    void RemoveFailTime();
    bool IsReadyRequest() const { return waitTime <= 0; }

    float waitTime = 0;
    int RequestCount = 0;
    RequestType m_requestType;
};

}  // namespace game
