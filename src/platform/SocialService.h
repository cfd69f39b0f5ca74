#pragma once

namespace platform {

// A social service (friends, leaderboards); the game only starts it.
class SocialService {
  public:
    virtual ~SocialService() = default;
    virtual void Start() = 0;
    virtual bool IsStarted() const = 0;
};

// The desktop build has no social service: starting it is all there is.
class LocalSocialService : public SocialService {
  public:
    void Start() override { started_ = true; }
    bool IsStarted() const override { return started_; }

  private:
    bool started_ = false;
};

}  // namespace platform
