/*
 * Owns one run of the game: it builds the world and its services, steps frames, passes on focus,
 * pause and quit, and carries out script commands. Opening creates the store and services and
 * hands them to the world before the game starts; closing takes the world down first and the store
 * last. Starting over is a quit, a close, a deletion of the save files and a fresh opening within
 * the same object. The quit and paused flags decide whether frames and pointer commands still
 * reach the game.
 */
#include "app/Session.h"

#include <nlohmann/json.hpp>

#include "app/ScriptPointer.h"
#include "app/ScriptUi.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioOutput.h"
#include "game/launch/GameBoot.h"
#include "game/ui/WindowMgr.h"
#include "platform/AdNetwork.h"
#include "platform/AnalyticsProvider.h"
#include "platform/JsonlAnalytics.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/SocialService.h"
#ifdef __EMSCRIPTEN__
#include "platform/BrowserStorage.h"
#include "platform/FilePreferenceStore.h"
#else
#include "platform/SqlitePreferenceStore.h"
#endif
#include "platform/SystemClock.h"

namespace app {

namespace {
constexpr const char* kMinimised = "the window is minimised";

engine::WorldOptions MakeWorldOptions(const CommandLine& options,
                                      const platform::DataFolder& folder) {
    engine::WorldOptions w;
    w.assetRoot = options.assetDir;
    w.dataDir = folder.Path();
    // Without a given seed each opening draws a new one, so starting over also changes it; a given
    // seed is used again.
    w.seed = options.seed.value_or(static_cast<unsigned>(std::random_device{}()));
    w.screenWidth = options.width;
    w.screenHeight = options.height;
    return w;
}

// The back ends of where this build runs: the desktop's database and files, or the page's
// storage, where each commit of the store is one whole file kept at once.
#ifdef __EMSCRIPTEN__
std::unique_ptr<platform::PreferenceStore> OpenStore(const platform::DataFolder& folder) {
    return std::make_unique<platform::FilePreferenceStore>(
        folder.File(platform::FilePreferenceStore::kFileName),
        [path = folder.Path()] { platform::BrowserStorage::Store(path); });
}
// No log file would outlive the page: the log goes to its console. The analytics file stays in
// the page's memory; the page's storage keeps only the save.
constexpr bool kLogToFile = false;
#else
std::unique_ptr<platform::PreferenceStore> OpenStore(const platform::DataFolder& folder) {
    return std::make_unique<platform::SqlitePreferenceStore>(
        folder.File(platform::SqlitePreferenceStore::kFileName));
}
constexpr bool kLogToFile = true;
#endif
}  // namespace

Session::Session(const CommandLine& options, engine::AudioOutput* audio)
    : options_(options), audio_(audio), dataFolder_(options.dataDir) {
    Open();
}

// Runs at construction and again on every start over, so whatever belongs to a single run has to
// be created here.
void Session::Open() {
    bool folderOk = dataFolder_.Ensure();
    world_ = std::make_unique<engine::World>(MakeWorldOptions(options_, dataFolder_));
    world_->clock().SetSource(std::make_shared<platform::SystemClock>());
    // A data folder that could not be ensured costs only the log file at this point; the opening
    // carries on.
    if (folderOk && kLogToFile) world_->log().OpenFile(dataFolder_.File("hatchery.log"));
    if (!options_.clock.empty()) {
        auto start = engine::DateTime::Parse(options_.clock);
        // A fixed start time is applied over the system clock set above; text that does not parse
        // is logged and leaves that clock in place.
        if (start)
            world_->clock().SetFixed(*start);
        else
            engine::Log::Error("--clock: not a date and time (YYYY-MM-DD HH:MM:SS): " +
                               options_.clock + "; using the system clock");
    }
    store_ = OpenStore(dataFolder_);
    world_->Provide<platform::PreferenceStore>(store_.get());
    platform::SimulatedAdNetwork::Options ads;
    ads.seed = world_->options().seed;
    adNetwork_ = std::make_unique<platform::SimulatedAdNetwork>(ads);
    world_->Provide<platform::AdNetwork>(adNetwork_.get());
    analytics_ = std::make_unique<platform::JsonlAnalytics>(
        dataFolder_.File(platform::JsonlAnalytics::kFileName),
        [this] { return world_ ? world_->clock().Now().ToText() : std::string(); });
    world_->Provide<platform::AnalyticsProvider>(analytics_.get());
    social_ = std::make_unique<platform::LocalSocialService>();
    world_->Provide<platform::SocialService>(social_.get());
    // The output belongs to the caller; the session only passes the pointer on and never deletes
    // it. With null, no audio service is provided.
    if (audio_) world_->Provide<engine::AudioOutput>(audio_);
    // Comes last, so the game finds the clock, the store and the services in place.
    game::StartGame(*world_);
}

Session::~Session() {
    Close();
}

void Session::Close() {
    // Objects go before the store and the services they may still reach.
    world_.reset();
    // Flushed only after the world is gone, so that anything objects write while being destroyed
    // is still kept. The null test allows a second call.
    if (store_) store_->Flush();
    store_.reset();
}

void Session::Frame(float deltaTime) {
    if (quit_) return;
    // Minimised, the farm stands still and only the wall clock goes on: that span is what the
    // offline earnings pay for on the return.
    if (paused_) {
        world_->clock().Advance(deltaTime);
        return;
    }
    world_->Frame(deltaTime);
    // Checked only after the world's frame has returned, because starting over destroys that
    // world.
    if (world_->startOverRequested()) StartOver();
}

bool Session::Back() {
    if (quit_) return false;
    game::WindowMgr* windows = game::WindowMgr::InstanceOrNull();
    return windows && windows->PressTopClose();
}

// Objects first hear of the quit while their store still exists. Closing then releases the store
// before the files are deleted, so a late flush cannot write the old save back.
void Session::StartOver() {
    Quit();
    Close();
    // The log stays: it is the record of what happened, not part of the save.
    int deleted = dataFolder_.DeleteFilesExcept({"hatchery.log", "hatchery.lock"});
    // Without this reset the quit above would leave every later frame doing nothing.
    quit_ = false;
    Open();
    // Logged after opening, so that the line goes to the log of the new world.
    engine::Log::Info("start over: " + std::to_string(deleted) + " save files deleted");
}

void Session::Focus(bool focus) {
    // Remembered for Pause, which needs to know on restoring whether a focus gain is still to
    // come.
    focused_ = focus;
    world_->SendFocus(focus);
}

void Session::Pause(bool paused) {
    // Repeated reports of the same state are dropped, so the game sees each change once.
    if (paused == paused_) return;
    paused_ = paused;
    world_->SendPause(paused);
    // Restored without having lost the focus: no focus gain will come, so this is the return.
    if (!paused && focused_) world_->SendFocus(true);
}

// Focus loss and quit are sent before the flush, so what the game stores in response is included.
// The flag is set last: if a step throws, the session does not count as quit. A second call does
// nothing.
void Session::Quit() {
    if (quit_) return;
    world_->SendFocus(false);
    world_->SendQuit();
    store_->Flush();
    quit_ = true;
}

// Tries the full quit first and, if that throws, at least flushes what the store already holds.
// Both stages catch everything, since an exception leaving a noexcept function ends the program.
void Session::SaveAfterFailure() noexcept {
    try {
        Quit();
        return;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("closing after a failure failed too: ") + e.what());
    } catch (...) {
        engine::Log::Error("closing after a failure failed too");
    }
    try {
        if (store_) store_->Flush();
    } catch (...) {
        engine::Log::Error("the preference store could not be flushed");
    }
}

std::string Session::Tap(bool worldPoint, double x, double y) {
    if (quit_) return "the game has quit";
    if (paused_) return kMinimised;
    return ScriptPointer(*world_, [this] { Frame(1.0f / 60.0f); }).Tap(worldPoint, x, y);
}
// The frames of the gesture go through Frame at 1/60 s each, so a drag of 10 steps takes 12
// frames, or 0.2 s of game time.
std::string Session::Drag(bool worldPoint, double x1, double y1, double x2, double y2, int steps) {
    if (quit_) return "the game has quit";
    if (paused_) return kMinimised;
    return ScriptPointer(*world_, [this] { Frame(1.0f / 60.0f); })
        .Drag(worldPoint, x1, y1, x2, y2, steps);
}
std::string Session::Click(const std::string& object, const std::string& path, bool toggle) {
    if (quit_) return "the game has quit";
    if (paused_) return kMinimised;
    return ScriptUi(*world_, [this] { Frame(1.0f / 60.0f); }).Click(object, path, toggle);
}
// Only reads, so it needs no frame callback and also answers while the game is minimised or after
// it has quit, as the world lives until Close.
std::string Session::Text(const std::string& object, const std::string& path, std::string& answer) {
    return ScriptUi(*world_, nullptr).Text(object, path, answer);
}
std::string Session::Active(const std::string& object, const std::string& path,
                            std::string& answer) {
    return ScriptUi(*world_, nullptr).Active(object, path, answer);
}
std::string Session::Ads(const std::string& mode) {
    if (!adNetwork_->SetMode(mode)) return "usage: ads ready|unready|fail|auto";
    return {};
}

// Puts the game time in first, then lets the game fill in the rest of the same object.
std::string Session::StateJson() {
    nlohmann::json state = nlohmann::json::object();
    state["t"] = world_->time().timeAsDouble();
    game::WriteState(*world_, state);
    return state.dump();
}

}  // namespace app
