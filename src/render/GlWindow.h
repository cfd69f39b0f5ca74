#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace render {

struct GlWindowOptions {
    std::string title = "Hatchery";
    int width = 450, height = 800;  // in window points; the drawable may be larger (high DPI)
    bool resizable = true;
    bool vsync = true;
    int samples = 4;  // multisampling, dropped when the display cannot do it
};

// An SDL window with an OpenGL 3.3 core context, current on the calling thread.
class GlWindow {
  public:
    // Null (with the reason) when there is no display or no suitable GL.
    static std::unique_ptr<GlWindow> Open(const GlWindowOptions& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    void Swap();
    // "OpenGL 4.5 (Mesa ...), 4x multisampling": for the log.
    const std::string& description() const { return description_; }

  private:
    GlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string description_;
};

}  // namespace render
