#pragma once

#include <memory>
#include <string>

namespace render {

// The page's canvas with a WebGL 2 (OpenGL ES 3.0) context, current for the renderer: the
// browser's counterpart of GlWindow. Sizes are of the drawing buffer in pixels and of the
// canvas on the page in CSS pixels.
class WebGlCanvas {
  public:
    // Null (with the reason) when the browser offers no WebGL 2 on that canvas.
    static std::unique_ptr<WebGlCanvas> Open(const std::string& selector, std::string& error);
    ~WebGlCanvas();
    WebGlCanvas(const WebGlCanvas&) = delete;
    WebGlCanvas& operator=(const WebGlCanvas&) = delete;

    void CssSize(double& width, double& height) const;
    void DrawableSize(int& width, int& height) const;
    void SetDrawableSize(int width, int height);
    // "WebGL 2 (OpenGL ES 3.0 ...) on ...": for the log.
    const std::string& description() const { return description_; }

  private:
    WebGlCanvas() = default;

    std::string selector_;
    long context_ = 0;  // the browser's handle
    std::string description_;
};

}  // namespace render
