/*
 * Compiles a vertex and a fragment stage, links them and turns the driver's log into the error
 * text when a step fails. LinkProgram deletes what it has created on each failing path, so the
 * caller gets either 0 or a program it must delete itself. A GL context must be current.
 */
#include "platform/render/gl_shader.h"

namespace md {

namespace {

// The driver's log of a shader or program, however long it is.
template <class GetParam, class GetLog>
std::string InfoLog(GLuint id, GetParam getParam, GetLog getLog) {
  // GL counts the closing zero in this length, so it is trimmed off below; with no log the result
  // is empty.
  GLint length = 0;
  getParam(id, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) getLog(id, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

GLuint CompileStage(GLenum stage, const std::vector<const char*>& parts, std::string* error) {
  GLuint s = glCreateShader(stage);
  // With null lengths each part is read up to its closing zero. Nothing is put between parts, so a
  // directive line must bring its own newline.
  glShaderSource(s, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  *error = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") +
           InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
  glDeleteShader(s);
  return 0;
}

}  // namespace

GLuint LinkProgram(const std::vector<const char*>& vertexParts,
                   const std::vector<const char*>& fragmentParts, std::string* error,
                   const std::vector<const char*>& captureVaryings) {
  GLuint v = CompileStage(GL_VERTEX_SHADER, vertexParts, error);
  if (!v) return 0;
  GLuint f = CompileStage(GL_FRAGMENT_SHADER, fragmentParts, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  // Varyings take effect at the next link, so they must be named before it.
  if (!captureVaryings.empty())
    glTransformFeedbackVaryings(program, static_cast<GLsizei>(captureVaryings.size()),
                                captureVaryings.data(), GL_INTERLEAVED_ATTRIBS);
  glLinkProgram(program);
  // The program keeps what it linked; the stages are not needed again.
  glDeleteShader(v);
  // Both stages are still attached, so GL only marks them and frees them along with the program.
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    *error = "link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace md
