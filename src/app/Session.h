#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/DataFolder.h"

namespace engine {
class AudioOutput;
class World;
}  // namespace engine
namespace platform {
class PreferenceStore;
class SimulatedAdNetwork;
class JsonlAnalytics;
class LocalSocialService;
}  // namespace platform

namespace app {

// One run of the game, with or without a window: the data folder, the log file, the preference
// store and the world with the game in it. Hosts feed it frames and the player's input.
class Session {
  public:
    // audio, when given, is where the game's sound goes, for this run and every new one.
    explicit Session(const CommandLine& options, engine::AudioOutput* audio = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::World& world() { return *world_; }
    const platform::DataFolder& dataFolder() const { return dataFolder_; }
    platform::PreferenceStore& store() { return *store_; }

    // One frame; while paused (minimised) only the wall clock moves. When the game asked to
    // start over, the run then shuts down as on quitting, the save files go and a new run
    // starts on the same folder.
    void Frame(float deltaTime);
    void StartOver();
    // The Esc key: closes the topmost window that can be closed; false when none can.
    bool Back();
    // The window gains or loses the focus. Unfocused, the game goes on running.
    void Focus(bool focus);
    // Minimised (true) or restored. A restore with the focus kept counts as a focus gain.
    void Pause(bool paused);
    bool paused() const { return paused_; }
    // What closing the window does: focus lost, then quit. Safe to call twice.
    void Quit();
    // Quit after a failure: whatever goes wrong on the way, the preference store is flushed.
    void SaveAfterFailure() noexcept;
    bool quit() const { return quit_; }

    // Script and host input. Each returns "" on success, else the reason.
    std::string Tap(bool worldPoint, double x, double y);
    std::string Drag(bool worldPoint, double x1, double y1, double x2, double y2, int steps);
    std::string Click(const std::string& object, const std::string& path, bool toggle);
    std::string Text(const std::string& object, const std::string& path, std::string& answer);
    std::string Active(const std::string& object, const std::string& path, std::string& answer);
    std::string Ads(const std::string& mode);
    // One line of JSON describing the game.
    std::string StateJson();

  private:
    void Open();
    void Close();

    CommandLine options_;
    engine::AudioOutput* audio_ = nullptr;
    platform::DataFolder dataFolder_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<platform::PreferenceStore> store_;
    // The outside services the game reaches through the world; they outlive it.
    std::unique_ptr<platform::SimulatedAdNetwork> adNetwork_;
    std::unique_ptr<platform::JsonlAnalytics> analytics_;
    std::unique_ptr<platform::LocalSocialService> social_;
    bool quit_ = false;
    bool focused_ = true;
    bool paused_ = false;
};

}  // namespace app
