#pragma once

#include <string>

namespace render {

// A linked GLSL program; invalid (id 0) when compiling or linking failed, with the log kept.
class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const char* vertexSource, const char* fragmentSource, const char* name);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    bool valid() const { return id_ != 0; }
    unsigned id() const { return id_; }
    const std::string& error() const { return error_; }
    int Uniform(const char* name) const;
    void Use() const;

  private:
    unsigned id_ = 0;
    std::string error_;
};

}  // namespace render
