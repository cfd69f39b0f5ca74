#pragma once

// The one place that picks the GL flavour: OpenGL 3.3 core through libepoxy on the desktop,
// OpenGL ES 3.0 (WebGL 2) in the browser. Every shader is written for 3.3 core; the browser
// build swaps its version line for the ES one (see GlProgram).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace render {

// What replaces a shader's "#version 330 core" line on this target.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderPrelude = "#version 330 core\n";
#endif

}  // namespace render
