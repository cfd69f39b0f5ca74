/*
 * Opens a WebGL 2 context on the canvas a selector names, makes it current and owns it until
 * destruction. Open is the only way to get an object, and it hands one out only after both steps
 * succeed. The size methods look the canvas up by the stored selector on each call and do not
 * touch the context.
 */
#include "render/WebGlCanvas.h"

#ifdef __EMSCRIPTEN__

#include <emscripten/html5.h>

#include "render/GlApi.h"

namespace render {

std::unique_ptr<WebGlCanvas> WebGlCanvas::Open(const std::string& selector, std::string& error) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = EM_FALSE;  // an opaque canvas: the page shows nothing through it
    a.depth = EM_TRUE;
    a.stencil = EM_FALSE;
    // Phones draw at two or three pixels a point, where smoothing is hardly seen but costly.
    a.antialias = EM_FALSE;
    a.premultipliedAlpha = EM_TRUE;
    // The browser may drop the buffer's contents once a frame is shown, so a frame cannot build on
    // the pixels of the last one.
    a.preserveDrawingBuffer = EM_FALSE;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    a.failIfMajorPerformanceCaveat = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &a);
    // Failures come back as zero or a negative code, which goes into the message.
    if (context <= 0) {
        error = "the browser offers no WebGL 2 on " + selector + " (code " +
                std::to_string(static_cast<long>(context)) + ")";
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        // No object owns the context yet, so it has to be released here.
        emscripten_webgl_destroy_context(context);
        error = "cannot make the WebGL 2 context current";
        return nullptr;
    }
    std::unique_ptr<WebGlCanvas> c(new WebGlCanvas());
    c->selector_ = selector;
    c->context_ = static_cast<long>(context);
    // GL answers only for a current context, so this follows the call above; a null answer is
    // replaced by a fallback text.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    c->description_ =
        std::string(version ? version : "WebGL 2") + " on " + (renderer ? renderer : "?");
    return c;
}

WebGlCanvas::~WebGlCanvas() {
    if (context_ > 0)
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void WebGlCanvas::CssSize(double& width, double& height) const {
    if (emscripten_get_element_css_size(selector_.c_str(), &width, &height) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        width = height = 0;
}

// This is the drawing buffer in pixels, which can differ from the CSS size; a failed query gives 0
// by 0.
void WebGlCanvas::DrawableSize(int& width, int& height) const {
    if (emscripten_get_canvas_element_size(selector_.c_str(), &width, &height) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        width = height = 0;
}

void WebGlCanvas::SetDrawableSize(int width, int height) {
    // Setting the size of a canvas also clears its drawing buffer, even when the size is
    // unchanged.
    emscripten_set_canvas_element_size(selector_.c_str(), width, height);
}

}  // namespace render

#endif  // __EMSCRIPTEN__
