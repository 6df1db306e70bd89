/*
 * Compiles a vertex and a fragment shader and links them into a program object that is deleted
 * with its owner. Compile and link failures both return a message containing the driver's log, and
 * a failed link also resets the id to 0. Building needs a current GL context, as does destroying a
 * built program.
 */
#include "app/GlProgram.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so an absent log, reported as length 0, still reads as an empty
  // string.
  std::vector<char> text(size_t(std::max(length, 1)));
  glGetShaderInfoLog(shader, GLsizei(text.size()), nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum kind, const char* source, const std::string& what, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = what + " does not compile: " + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, const std::string& name,
                      std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name + " vertex shader", error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name + " fragment shader", error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(size_t(std::max(length, 1)));
    glGetProgramInfoLog(id_, GLsizei(text.size()), nullptr, text.data());
    error = name + " does not link: " + text.data();
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

}  // namespace app
