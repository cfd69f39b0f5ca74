/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting GL program. The id is
 * set only after linking succeeds, so a failure at any stage leaves it 0 with the log in error_,
 * prefixed by the program's name. Construction, destruction and the calls that use the program all
 * need a current GL context.
 */
#include "render/GlProgram.h"

#include "render/GlApi.h"

#include <string_view>
#include <utility>
#include <vector>

namespace render {

namespace {
constexpr std::string_view kDesktopVersion = "#version 330 core\n";

// The shaders are written for 3.3 core; this target's own version line goes first.
std::string ForThisTarget(std::string_view source) {
    // GLSL wants its version line first, so the source's own is cut before the target's is added.
    // A source without one just gains the prelude.
    if (source.starts_with(kDesktopVersion)) source.remove_prefix(kDesktopVersion.size());
    return std::string(kShaderPrelude) + std::string(source);
}

GLuint Compile(GLenum kind, const char* body, std::string& error) {
    const std::string text = ForThisTarget(body);
    const char* source = text.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return s;
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed character, so the log reads as an empty string when the driver has none.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error =
        std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
}
}  // namespace

GlProgram::GlProgram(const char* vs, const char* fs, const char* name) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error_);
    // Skipped after a vertex failure, which keeps that shader's log in error_.
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, error_) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        error_ = std::string(name) + ": " + error_;
        return;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The shaders stay attached, so GL frees them only when the program is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error_ = std::string(name) + ": link: " + log.data();
        glDeleteProgram(p);
        return;
    }
    id_ = p;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// Leaves the source with id 0, so its destructor does not delete the program that moved here.
GlProgram::GlProgram(GlProgram&& o) noexcept
    : id_(std::exchange(o.id_, 0)), error_(std::move(o.error_)) {}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(o.id_, 0);
        error_ = std::move(o.error_);
    }
    return *this;
}

int GlProgram::Uniform(const char* name) const {
    // GL ignores uniform calls made with location -1, which is also its answer for an unknown
    // name.
    return id_ ? glGetUniformLocation(id_, name) : -1;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

}  // namespace render
