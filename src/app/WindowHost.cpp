/*
 * Runs the game in a desktop window and returns its exit status. RunWindowed takes the data
 * folder's lock, opens the window, then builds the session and the renderer in that order, and
 * hands them to a host whose loop lasts until the game quits, the window closes or a stop is
 * requested. Each pass turns SDL events into pointer, focus and pause calls on the session,
 * advances the game, collects the scene and draws it. A drawn frame is swapped only in the next
 * pass, while a worker thread already updates the game, so the two sides must not touch the world
 * at once. A screenshot run uses the same loop with a fixed time step and stops after a set number
 * of frames.
 */
#include "app/WindowHost.h"

#if HATCHERY_HAVE_WINDOW

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AdvertCover.h"
#include "app/DataFolderGuard.h"
#include "app/FrameWorker.h"
#include "app/HostGuard.h"
#include "app/LayoutCheck.h"
#include "app/ScriptDriver.h"
#include "app/SdlAudio.h"
#include "app/Session.h"
#include "app/WindowSizeMemory.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "render/GlWindow.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"

namespace app {

namespace {

constexpr float kLongestFrame = 0.1f;  // a stall (a drag of the window) is not a leap in time
// A fixed step makes a screenshot depend on the frame count and not on drawing speed: 120 frames
// are two seconds of game time however long they take.
constexpr float kScreenshotFrame = 1.f / 60.f;

// Sorts its own copy, so the caller's samples keep their order. An even count gives the upper of
// the two middle values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Keeps references only, so the options, window, session and renderer must outlive it.
class WindowHost {
  public:
    WindowHost(const CommandLine& options, render::GlWindow& window, Session& session,
               render::Renderer& renderer)
        : options_(options), window_(window), session_(session), renderer_(renderer) {}

    int Run();

  private:
    void SyncScreenSize();
    void ToggleFullScreen();
    bool FullScreen() const;
    void HandleEvent(const SDL_Event& e);
    engine::Vec2 FromWindow(float x, float y) const;
    engine::Input& input() { return session_.world().Service<engine::Input>(); }
    bool Screenshot();
    // The mouse wheel scrolls the list under the pointer.
    void ScrollAtMouse(const SDL_MouseWheelEvent& wheel);
    // Logs what LayoutProblems finds; true when nothing.
    bool LayoutSound();
    bool RunScript();

    const CommandLine& options_;
    render::GlWindow& window_;
    Session& session_;
    render::Renderer& renderer_;
    // The drawable size is in pixels and the window size in points; the two differ on high-density
    // displays. Both stay at least 1, because FromWindow divides by the window size.
    int drawWidth_ = 1, drawHeight_ = 1, winWidth_ = 1, winHeight_ = 1;
    bool minimised_ = false;
    // At most one of mouseDown_ and fingerDown_ is true: a press of either kind starts only while
    // both are false, so the game sees a single pointer.
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    // Means something only while fingerDown_ is true.
    SDL_FingerID finger_ = 0;
    // Set by events and read once the queue is drained, so the loop ends before another update.
    bool closing_ = false;
    std::optional<bool> awake_;  // unset: the game's wish is applied on the first frame
    AdvertCover advert_;
    FrameWorker worker_;
};

// The desktop flag includes the bit of ordinary full screen, so a non-zero result covers both
// kinds.
bool WindowHost::FullScreen() const {
    return (SDL_GetWindowFlags(window_.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowHost::ToggleFullScreen() {
    if (SDL_SetWindowFullscreen(window_.window(),
                                FullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::Log::Warning(std::string("window: full screen refused: ") + SDL_GetError());
    // The sizes are read again at once, also after a refusal, so that later events in the same
    // queue are mapped with the current size.
    SyncScreenSize();
}

// The position is asked of SDL instead of taken from the event. With flipped (natural) scrolling
// SDL reports the opposite sign, which the factor of -1 undoes. Without an event system the wheel
// does nothing.
void WindowHost::ScrollAtMouse(const SDL_MouseWheelEvent& wheel) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
    auto* events = session_.world().FindService<engine::EventSystem>();
    if (events)
        events->Scroll(FromWindow(static_cast<float>(x), static_cast<float>(y)),
                       engine::Vec2(wheel.preciseX, wheel.preciseY) * flip);
}

// Reads both sizes afresh and tells the world only when the pixel size has changed. It touches the
// world, so it must not run while the worker is updating.
void WindowHost::SyncScreenSize() {
    window_.DrawableSize(drawWidth_, drawHeight_);
    window_.WindowSize(winWidth_, winHeight_);
    drawWidth_ = std::max(1, drawWidth_);
    drawHeight_ = std::max(1, drawHeight_);
    winWidth_ = std::max(1, winWidth_);
    winHeight_ = std::max(1, winHeight_);
    engine::World& world = session_.world();
    if (world.screenWidth() != drawWidth_ || world.screenHeight() != drawHeight_)
        world.SetScreenSize(drawWidth_, drawHeight_);
}

// Window points (origin top left) to screen pixels (origin bottom left).
engine::Vec2 WindowHost::FromWindow(float x, float y) const {
    // With a window of 800x600 points and a drawable of 1600x1200 pixels both scales are 2, and
    // the point (100, 50) becomes (200, 1100).
    float sx = static_cast<float>(drawWidth_) / static_cast<float>(winWidth_);
    float sy = static_cast<float>(drawHeight_) / static_cast<float>(winHeight_);
    return {x * sx, static_cast<float>(drawHeight_) - y * sy};
}

void WindowHost::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closing_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    SyncScreenSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    session_.Focus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The release may go to another window once the focus is gone, so the press is
                    // cancelled here. With both flags cleared, a late move or release is ignored.
                    input().CancelPointer();
                    mouseDown_ = fingerDown_ = false;
                    session_.Focus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Pause is called only on a change, so the calls stay paired even when SDL
                    // repeats an event or sends "shown" for a window that was never minimised.
                    if (!minimised_) session_.Pause(true);
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (minimised_) session_.Pause(false);
                    minimised_ = false;
                    SyncScreenSize();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    closing_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // Key repeats are skipped, or holding Esc would close one game window after another.
            // An advert on show also keeps Esc from the game.
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat && !advert_.showing())
                session_.Back();
            else if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                ToggleFullScreen();
            break;
        case SDL_MOUSEWHEEL:
            if (!advert_.showing()) ScrollAtMouse(e.wheel);
            break;
        // The left button is the finger; touches also arrive as mouse events, taken as touches.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                !fingerDown_ && !advert_.showing()) {
                mouseDown_ = true;
                input().PointerDown(
                    FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves count only during a press that began here; plain hovering is not passed on.
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                input().PointerMove(
                    FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ &&
                e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                input().PointerUp(
                    FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window from its top left, so they
            // scale straight to pixels without FromWindow. On 1600x1200, (0.25, 0.1) becomes (400,
            // 1080).
            if (!fingerDown_ && !mouseDown_ && !advert_.showing()) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                input().PointerDown({e.tfinger.x * static_cast<float>(drawWidth_),
                                     (1 - e.tfinger.y) * static_cast<float>(drawHeight_)});
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && e.tfinger.fingerId == finger_)
                input().PointerMove({e.tfinger.x * static_cast<float>(drawWidth_),
                                     (1 - e.tfinger.y) * static_cast<float>(drawHeight_)});
            break;
        case SDL_FINGERUP:
            // Another finger lifting leaves the first one's press as it is.
            if (fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                input().PointerUp({e.tfinger.x * static_cast<float>(drawWidth_),
                                   (1 - e.tfinger.y) * static_cast<float>(drawHeight_)});
            }
            break;
        default:
            break;
    }
}

// Must be called between drawing a frame and swapping it, since GL leaves the back buffer
// undefined after a swap.
bool WindowHost::Screenshot() {
    std::vector<uint8_t> pixels;
    if (!renderer_.ReadPixels(drawWidth_, drawHeight_, pixels)) {
        engine::Log::Error("screenshot: cannot read the frame back");
        return false;
    }
    if (!render::WritePng(options_.screenshot, drawWidth_, drawHeight_, pixels)) {
        engine::Log::Error("screenshot: cannot write " + options_.screenshot);
        return false;
    }
    engine::Log::Info("screenshot: " + options_.screenshot + " (" + std::to_string(drawWidth_) +
                      "x" + std::to_string(drawHeight_) + ")");
    return true;
}

bool WindowHost::LayoutSound() {
    std::vector<std::string> problems = LayoutProblems(session_.world());
    for (const std::string& p : problems) engine::Log::Error("layout: " + p);
    if (problems.empty()) engine::Log::Info("layout: every control whole and apart");
    return problems.empty();
}

// A script given with the window runs first, undrawn, to bring the game to a state to look at.
bool WindowHost::RunScript() {
    // The file stream is declared outside the branch because the driver reads through this pointer
    // until the end. A script named "-" comes from standard input.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (options_.script != "-") {
        file.open(options_.script);
        if (!file) {
            engine::Log::Error("cannot read the script " + options_.script);
            return false;
        }
        in = &file;
    }
    ScriptDriver driver(session_, std::cout, std::cerr);
    return driver.Run(*in) == 0;
}

int WindowHost::Run() {
    // Comes before the script, so that its taps and drags meet a world that already has the
    // window's size.
    SyncScreenSize();
    // A failed script never reaches the Quit at the end of this method, so the session is closed
    // here.
    if (!options_.script.empty() && !RunScript()) {
        session_.Quit();
        return 1;
    }
    const bool screenshot = !options_.screenshot.empty();
    const int frames = std::max(1, options_.frames);
    int status = 0;
    // Taken after the script, so the time it ran is not counted in the first frame.
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    // Whole frames and their parts, in milliseconds: update, draw, swap.
    std::vector<double> frameMs, updateMs, drawMs, swapMs;
    auto since = [ticks](Uint64 from, Uint64 to) {
        return static_cast<double>(to - from) * 1000.0 / ticks;
    };
    // Remembered to notice a start over: Session then holds another world, and the comparison of
    // addresses shows it.
    engine::World* world = &session_.world();
    // A frame drawn and not yet shown. The next frame's update and scene walk run on the worker
    // while the main thread waits on that frame's swap: the driver reads only its own buffers
    // then, so the world and the renderer's walk are the worker's alone.
    bool unswapped = false;
    // Zero means there is no earlier frame to time against, as at the start and after being
    // minimised.
    Uint64 previous = 0;
    for (int frame = 1; !session_.quit(); ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        // A frame still waiting for its swap is dropped here.
        if (closing_ || StopRequested()) break;

        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / ticks);
        last = now;
        dt = screenshot ? kScreenshotFrame : std::clamp(dt, 0.f, kLongestFrame);
        // Starting swapped at now makes the swap time zero for a pass that has no frame to show.
        Uint64 updateStart = 0, updated = 0, swapped = now;
        auto update = [&] {
            updateStart = SDL_GetPerformanceCounter();
            session_.Frame(dt);
            // After a start over the new world does not have the screen size yet, so the walk is
            // left to the main thread, which sets the size first.
            if (world == &session_.world()) renderer_.Collect(*world, drawWidth_, drawHeight_);
            updated = SDL_GetPerformanceCounter();
        };
        if (unswapped) {
            // Start, swap and wait must keep this order. The update writes dt's neighbours
            // updateStart and updated by reference, so they may be read only after Wait, and
            // nothing in between may use the world.
            worker_.Start(update);
            window_.Swap();
            swapped = SDL_GetPerformanceCounter();
            worker_.Wait();
            unswapped = false;
        } else {
            update();
        }
        if (world != &session_.world()) {  // started over: a new run with a new world
            world = &session_.world();
            SyncScreenSize();
            renderer_.Collect(*world, drawWidth_, drawHeight_);
        }

        bool neverSleep = engine::Screen::Of(*world).neverSleep();
        // An unset awake_ differs from both true and false, so the first pass always calls SDL;
        // after that only a change does. The first call matters even for false, because SDL 2
        // starts with the screen saver disabled.
        if (neverSleep != awake_) {
            awake_ = neverSleep;
            if (*awake_)
                SDL_DisableScreenSaver();
            else
                SDL_EnableScreenSaver();
        }

        // A screenshot run keeps drawing even when minimised, since its frame count is checked
        // only after a draw.
        if (minimised_ && !screenshot) {
            SDL_Delay(16);  // nothing to show, and no swap to wait on
            previous = 0;   // nor a frame to time
            continue;
        }
        Uint64 drawStart = SDL_GetPerformanceCounter();
        renderer_.Draw();
        // When the cover takes over, the press under way is forgotten, so its later moves and
        // release do not reach the game.
        if (advert_.Draw(session_.world(), renderer_, drawWidth_, drawHeight_))
            mouseDown_ = fingerDown_ = false;
        Uint64 drawn = SDL_GetPerformanceCounter();
        // Frames count from 1, so a request for three draws three and captures the third. The
        // layout is checked only once the picture is written, and a failure of either gives status
        // 1.
        if (screenshot && frame >= frames) {
            status = Screenshot() && (!options_.checkLayout || LayoutSound()) ? 0 : 1;
            break;
        }
        unswapped = true;
        // The first frames fill caches; the figure at the end covers the last minute or two. A
        // frame is the time from one to the next; its update ran beside the last one's swap.
        if (frame > 5 && previous != 0) {
            // The update overlaps the swap, so the parts can add up to more than the whole frame.
            frameMs.push_back(since(previous, now));
            updateMs.push_back(since(updateStart, updated));
            drawMs.push_back(since(drawStart, drawn));
            swapMs.push_back(since(now, swapped));
        }
        previous = now;
        // The four lists grow together and are cut together. At 8001 entries the oldest 4000 go,
        // leaving 4001, which bounds the memory and keeps the figures recent.
        if (frameMs.size() > 8000)
            for (auto* v : {&frameMs, &updateMs, &drawMs, &swapMs})
                v->erase(v->begin(), v->begin() + 4000);
    }
    if (frameMs.size() > 10) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "frames: %zu at %dx%d, median %.2f ms (update %.2f, draw %.2f, swap %.2f)",
                      frameMs.size(), drawWidth_, drawHeight_, Median(frameMs), Median(updateMs),
                      Median(drawMs), Median(swapMs));
        engine::Log::Info(line);
    }
    // Closing the window is quitting the game: the store is flushed and the farm saved.
    session_.Quit();
    // A full-screen size is not stored, or the next ordinary window would open as large as the
    // display.
    if (!screenshot && !FullScreen())
        RememberWindowSize(session_.dataFolder().Path(), {winWidth_, winHeight_});
    return status;
}

}  // namespace

// Locals are destroyed in reverse order, so the lock, declared first, is held until the session
// and the window are gone.
int RunWindowed(const CommandLine& options) {
    std::unique_ptr<platform::DataFolderLock> lock;
    if (std::string refusal; !GuardDataFolder(options, lock, refusal)) {
        std::fprintf(stderr, "hatchery: %s\n", refusal.c_str());
        // Works without SDL_Init; headless machines simply get the line above.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Hatchery", refusal.c_str(), nullptr);
        return kFolderInUseStatus;
    }
    render::GlWindowOptions w;
    w.width = options.width;
    w.height = options.height;
    // The window opens at the size it had when it was last closed, unless told otherwise.
    if (!options.sizeGiven && options.screenshot.empty())
        if (auto last = RecallWindowSize(platform::DataFolder(options.dataDir).Path())) {
            w.width = last->width;
            w.height = last->height;
        }
    // A screenshot run renders as fast as it can.
    w.vsync = options.screenshot.empty();
    std::string error;
    auto window = render::GlWindow::Open(w, error);
    if (!window) {
        std::fprintf(stderr, "cannot open the game window: %s\n", error.c_str());
        return 1;
    }
    // A screenshot run has nothing to listen to.
    std::unique_ptr<SdlAudio> audio;
    if (options.screenshot.empty()) audio = std::make_unique<SdlAudio>();
    // The audio is declared before the session and so outlives it. If the device did not open, the
    // session gets null and the game runs without sound.
    Session session(options, audio && audio->ok() ? audio.get() : nullptr);
    engine::Log::Info("window: " + window->description());
    render::RendererOptions r;
    r.assetRoot = session.world().assets().Root();
    r.fallbackFont = r.assetRoot + "/fonts/cjk.ttf";
    auto renderer = render::Renderer::Create(r, error);
    if (!renderer) {
        engine::Log::Error("renderer: " + error);
        session.Quit();
        return 1;
    }
    WindowHost host(options, *window, session, *renderer);
    InstallStopSignals();
    int status = RunGuarded(session, [&] { return host.Run(); });
    // The host still refers to the renderer, so it must not be used after this.
    renderer.reset();  // GL objects go while the context is still there
    return status;
}

}  // namespace app

#endif  // HATCHERY_HAVE_WINDOW
