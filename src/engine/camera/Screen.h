#pragma once

namespace engine {

class World;

// The device screen: its size in pixels and whether it may dim and sleep while the game runs.
// world.Service<Screen>() binds to the world that is current when it is first made;
// Screen::Of(world) binds to that world explicitly.
class Screen {
  public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    Screen();
    static Screen& Of(World& world);

    int width() const;
    int height() const;

    // Seconds of no input before the screen may sleep, kNeverSleep or kSystemSetting.
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int value);
    bool neverSleep() const { return sleepTimeout_ == kNeverSleep; }
    void SetNeverSleep(bool on) { sleepTimeout_ = on ? kNeverSleep : kSystemSetting; }

  private:
    World* world_;
    int sleepTimeout_ = kSystemSetting;
};

}  // namespace engine
