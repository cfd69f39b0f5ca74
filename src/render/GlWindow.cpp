/*
 * Opens an SDL window with a current OpenGL 3.3 core context and releases both when the object
 * goes. Open makes window and context together, falls back to no multisampling, then checks the
 * renderer and version before it sets vsync and writes the log text. The object is made only once
 * SDL's video subsystem is up, so its destructor cleans up after a later failure in Open just as
 * after normal use. The other methods work on the window that a successful Open leaves behind.
 */
#include "render/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace render {

std::unique_ptr<GlWindow> GlWindow::Open(const GlWindowOptions& o, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlWindow> w(new GlWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    int samples = o.samples;
    // At most two tries: the first with the samples asked for, the second with none. The window is
    // made anew each time because its pixel format follows the attributes set before it is
    // created.
    for (int attempt = 0; attempt < 2 && !w->context_; ++attempt) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
        if (!w->context_) {
            error = SDL_GetError();
            if (w->window_) SDL_DestroyWindow(w->window_);
            // Cleared so that the destructor does not destroy the same window again if the second
            // try fails too.
            w->window_ = nullptr;
            samples = 0;  // try again without multisampling
        }
    }
    if (!w->context_) {
        error = "cannot make an OpenGL 3.3 core context: " + error;
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string rendererName = name ? name : "";
    bool software = rendererName.find("llvmpipe") != std::string::npos ||
                    rendererName.find("softpipe") != std::string::npos;
    if (software && samples > 1) {
        // A software rasteriser pays for every sample; smooth edges would cost it the frame rate.
        w.reset();
        GlWindowOptions single = o;
        // With no samples the nested call cannot enter this branch, so it recurses once at most.
        single.samples = 0;
        return Open(single, error);
    }
    // The version is ten times the major number plus the minor: 33 is 3.3, and 31 is reported as
    // 3.1.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the display offers " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    if (o.vsync) {
        // -1 asks for adaptive vsync, which shows a late frame at once; where that is refused,
        // plain vsync is used.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    int gotSamples = 0;
    // Read back from the context, since the driver may grant another number than was asked for.
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &gotSamples);
    if (gotSamples > 1) glEnable(GL_MULTISAMPLE);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->description_ = std::string("OpenGL ") + (version ? version : "?") + " on " +
                      (renderer ? renderer : "?") + ", " + std::to_string(gotSamples) +
                      "x multisampling";
    return w;
}

GlWindow::~GlWindow() {
    // The context goes before its window and the subsystem last, which balances the init in Open.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace render
