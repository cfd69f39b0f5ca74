// The browser host: the game in a page's canvas, one frame per animation frame, with the page's
// touches and mouse as the finger. The page reaches it through the exported hatchery_* calls.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AdvertCover.h"
#include "app/Session.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "game/launch/GameBoot.h"
#include "platform/BrowserStorage.h"
#include "render/Renderer.h"
#include "render/WebGlCanvas.h"

namespace app {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataFolder = "/data";
constexpr float kLongestFrame = 0.1f;  // a tab in the background is not a leap in time
// Past two pixels a point a phone shows no more detail, and every pixel costs the frame.
constexpr double kMostPixelsPerPoint = 2.0;
// Frame times are logged after the first few seconds, then about every half minute.
constexpr size_t kFramesForFirstTimeLine = 240;
constexpr size_t kFramesPerTimeLine = 1800;

class WebHost {
  public:
    WebHost(std::unique_ptr<render::WebGlCanvas> canvas, std::unique_ptr<Session> session,
            std::unique_ptr<render::Renderer> renderer)
        : canvas_(std::move(canvas)),
          session_(std::move(session)),
          renderer_(std::move(renderer)) {}

    void Start();
    std::string StateJson() { return session_->StateJson(); }
    bool Launched();
    // Launched, with the loading window gone and the main window up.
    bool FarmShown();
    // The floor point (x, 0, z) in CSS pixels from the canvas's top left corner.
    bool ToCss(double x, double z, double& cssX, double& cssY);
    void PageHidden(bool mayReturn);

  private:
    static EM_BOOL OnAnimationFrame(double time, void* self);
    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self);

    bool Frame(double time);
    void SyncSize();
    void SetFocus(bool visible, bool windowFocused);
    engine::Vec2 FromCss(double x, double y) const;
    engine::Input& input() { return session_->world().Service<engine::Input>(); }
    void LogFrameTimes();

    std::unique_ptr<render::WebGlCanvas> canvas_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<render::Renderer> renderer_;
    AdvertCover advert_;
    int drawWidth_ = 1, drawHeight_ = 1;
    double cssWidth_ = 1, cssHeight_ = 1;
    double lastTime_ = -1;
    bool visible_ = true, windowFocused_ = true, paused_ = false;
    bool mouseDown_ = false, fingerDown_ = false;
    long finger_ = 0;
    bool firstFarmFrameLogged_ = false;
    std::vector<double> frameMs_;
    bool timesLogged_ = false;
};

void WebHost::Start() {
    SyncSize();
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, this, EM_FALSE, OnMouse);
    emscripten_set_mouseleave_callback(kCanvas, this, EM_FALSE, OnMouse);
    EmscriptenVisibilityChangeEvent status;
    if (emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden)
        SetFocus(false, windowFocused_);
    emscripten_request_animation_frame_loop(OnAnimationFrame, this);
}

void WebHost::SyncSize() {
    canvas_->CssSize(cssWidth_, cssHeight_);
    cssWidth_ = std::max(1.0, cssWidth_);
    cssHeight_ = std::max(1.0, cssHeight_);
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMostPixelsPerPoint);
    int width = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
    int height = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
    if (width != drawWidth_ || height != drawHeight_) {
        canvas_->SetDrawableSize(width, height);
        canvas_->DrawableSize(drawWidth_, drawHeight_);
        drawWidth_ = std::max(1, drawWidth_);
        drawHeight_ = std::max(1, drawHeight_);
    }
    engine::World& world = session_->world();
    if (world.screenWidth() != drawWidth_ || world.screenHeight() != drawHeight_)
        world.SetScreenSize(drawWidth_, drawHeight_);
}

// A phone that switches apps hides the page: the game loses focus and pauses, which saves it,
// as the desktop window does when it is minimised.
void WebHost::SetFocus(bool visible, bool windowFocused) {
    if (session_->quit()) return;
    bool had = visible_ && windowFocused_;
    visible_ = visible;
    windowFocused_ = windowFocused;
    bool has = visible_ && windowFocused_;
    if (had && !has) {
        input().CancelPointer();
        mouseDown_ = fingerDown_ = false;
        session_->Focus(false);
    }
    if (!visible_ && !paused_) {
        paused_ = true;
        session_->Pause(true);
    } else if (visible_ && paused_) {
        paused_ = false;
        session_->Pause(false);
        lastTime_ = -1;  // the time away is the game's offline span, not one long frame
    }
    if (!had && has) session_->Focus(true);
    if (had != has || !visible_) platform::BrowserStorage::Store(kDataFolder);
}

void WebHost::PageHidden(bool mayReturn) {
    if (mayReturn) {
        SetFocus(false, windowFocused_);
        return;
    }
    input().CancelPointer();
    session_->Quit();  // focus lost, quit, the store flushed
    platform::BrowserStorage::Store(kDataFolder);
}

bool WebHost::Launched() {
    return game::IsLaunched(session_->world());
}

bool WebHost::FarmShown() {
    if (!Launched()) return false;
    nlohmann::json state = nlohmann::json::parse(session_->StateJson(), nullptr, false);
    if (!state.is_object() || !state.contains("windows")) return false;
    const nlohmann::json& windows = state["windows"];
    auto has = [&](const char* name) {
        return std::find(windows.begin(), windows.end(), name) != windows.end();
    };
    return has("MainWindow") && !has("LoadingWindow");
}

bool WebHost::ToCss(double x, double z, double& cssX, double& cssY) {
    engine::Camera* camera = engine::Camera::Main(session_->world());
    if (!camera) return false;
    glm::dvec3 s = camera->WorldToScreenPointD({x, 0.0, z});
    if (!(s.z > 0) || !std::isfinite(s.x) || !std::isfinite(s.y)) return false;
    cssX = s.x * cssWidth_ / drawWidth_;
    cssY = (drawHeight_ - s.y) * cssHeight_ / drawHeight_;
    return true;
}

// CSS pixels from the canvas's top left to screen pixels from its bottom left.
engine::Vec2 WebHost::FromCss(double x, double y) const {
    return {static_cast<float>(x * drawWidth_ / cssWidth_),
            static_cast<float>(drawHeight_ - y * drawHeight_ / cssHeight_)};
}

EM_BOOL WebHost::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto* host = static_cast<WebHost*>(self);
    host->SetFocus(!e->hidden, host->windowFocused_);
    return EM_FALSE;
}

EM_BOOL WebHost::OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
    auto* host = static_cast<WebHost*>(self);
    host->SetFocus(host->visible_, type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

EM_BOOL WebHost::OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebHost*>(self)->SyncSize();
    return EM_FALSE;
}

// One finger is the game's pointer; others are ignored until it lifts. Handled touches are not
// passed on, so the page neither scrolls nor zooms nor makes mouse events of them.
EM_BOOL WebHost::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* host = static_cast<WebHost*>(self);
    if (host->session_->quit()) return EM_TRUE;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        engine::Vec2 p =
            host->FromCss(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (host->fingerDown_ || host->mouseDown_ || host->advert_.showing()) continue;
            host->fingerDown_ = true;
            host->finger_ = t.identifier;
            host->input().PointerDown(p);
        } else if (host->fingerDown_ && t.identifier == host->finger_) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                host->input().PointerMove(p);
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
                host->fingerDown_ = false;
                host->input().PointerUp(p);
            } else {
                host->fingerDown_ = false;
                host->input().CancelPointer();
            }
        }
    }
    return EM_TRUE;
}

// The left button is the finger, for a browser on a computer.
EM_BOOL WebHost::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* host = static_cast<WebHost*>(self);
    if (host->session_->quit()) return EM_FALSE;
    engine::Vec2 p =
        host->FromCss(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0 || host->fingerDown_ || host->advert_.showing()) return EM_FALSE;
            host->mouseDown_ = true;
            host->input().PointerDown(p);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (host->mouseDown_) host->input().PointerMove(p);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            if (!host->mouseDown_ || (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button != 0))
                return EM_FALSE;
            host->mouseDown_ = false;
            host->input().PointerUp(p);
            return EM_TRUE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL WebHost::OnAnimationFrame(double time, void* self) {
    return static_cast<WebHost*>(self)->Frame(time) ? EM_TRUE : EM_FALSE;
}

bool WebHost::Frame(double time) {
    if (session_->quit()) return false;
    if (paused_) {
        lastTime_ = -1;
        return true;
    }
    const double start = emscripten_get_now();
    float dt = lastTime_ < 0 ? 1.f / 60.f : static_cast<float>((time - lastTime_) / 1000.0);
    lastTime_ = time;
    SyncSize();
    session_->Frame(std::clamp(dt, 0.f, kLongestFrame));
    renderer_->Render(session_->world(), drawWidth_, drawHeight_);
    if (advert_.Draw(session_->world(), *renderer_, drawWidth_, drawHeight_))
        mouseDown_ = fingerDown_ = false;
    if (!firstFarmFrameLogged_ && FarmShown()) {
        firstFarmFrameLogged_ = true;
        renderer_->CheckErrors();
        char line[96];
        std::snprintf(line, sizeof line, "first farm frame %.0f ms after the page opened",
                      emscripten_get_now());
        engine::Log::Info(line);
    }
    frameMs_.push_back(emscripten_get_now() - start);
    if (frameMs_.size() >= (timesLogged_ ? kFramesPerTimeLine : kFramesForFirstTimeLine))
        LogFrameTimes();
    return true;
}

void WebHost::LogFrameTimes() {
    renderer_->CheckErrors();  // asks the GPU, so only now and then
    std::vector<double> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    char line[160];
    std::snprintf(line, sizeof line,
                  "frames: %zu at %dx%d, median %.2f ms, slowest tenth from %.2f ms (update, draw)",
                  sorted.size(), drawWidth_, drawHeight_, sorted[sorted.size() / 2],
                  sorted[sorted.size() * 9 / 10]);
    engine::Log::Info(line);
    frameMs_.clear();
    timesLogged_ = true;
}

// The page's one game, reached by the page's calls below.
WebHost* g_host = nullptr;
std::string g_answer;

int Run() {
    const double mainAt = emscripten_get_now();
    int restored = platform::BrowserStorage::Restore(kDataFolder);
    CommandLine options;
    options.dataDir = kDataFolder;
    options.assetDir = "/assets";
    std::string error;
    auto canvas = render::WebGlCanvas::Open(kCanvas, error);
    if (!canvas) {
        std::fprintf(stderr, "[error] cannot start the game: %s\n", error.c_str());
        return 1;
    }
    auto session = std::make_unique<Session>(options);
    const double sessionAt = emscripten_get_now();
    render::RendererOptions r;
    r.assetRoot = session->world().assets().Root();
    r.regularFont = std::string(HATCHERY_WEB_FONTS) + "/DejaVuSans.ttf";
    r.boldFont = std::string(HATCHERY_WEB_FONTS) + "/DejaVuSans-Bold.ttf";
    r.fallbackFont = r.assetRoot + "/fonts/cjk.ttf";
    // The glyphs are drawn at start-up on one thread; smaller ones halve the wait, and text on a
    // phone is drawn from them at small sizes anyway.
    r.glyphPixels = 32;
    auto renderer = render::Renderer::Create(r, error);
    if (!renderer) {
        engine::Log::Error("renderer: " + error);
        session->Quit();
        return 1;
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "page: %s, %d saved files; the program ran at %.0f ms, the session was up at "
                  "%.0f ms, the renderer at %.0f ms",
                  canvas->description().c_str(), restored, mainAt, sessionAt, emscripten_get_now());
    engine::Log::Info(line);
    // Lives as long as the page: the browser keeps calling it after main returns.
    g_host = new WebHost(std::move(canvas), std::move(session), std::move(renderer));
    g_host->Start();
    return 0;
}

}  // namespace

}  // namespace app

// The page's hooks; read-only but for hatchery_page_hidden, which the page calls on pagehide.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* hatchery_state() {
    app::g_answer = app::g_host ? app::g_host->StateJson() : "null";
    return app::g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int hatchery_launched() {
    return app::g_host && app::g_host->Launched() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* hatchery_to_screen(double x, double z) {
    double cssX = 0, cssY = 0;
    if (!app::g_host || !app::g_host->ToCss(x, z, cssX, cssY)) return "null";
    app::g_answer = nlohmann::json{{"x", cssX}, {"y", cssY}}.dump();
    return app::g_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void hatchery_page_hidden(int mayReturn) {
    if (app::g_host) app::g_host->PageHidden(mayReturn != 0);
}

}  // extern "C"

int main() {
    return app::Run();
}

#endif  // __EMSCRIPTEN__
