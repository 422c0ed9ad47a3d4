// Compiling and linking a GL program from its stages' source, shared by the
// renderer's programs and the UI's (internal to GL code: it includes GL).
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace md {

// Builds a program from a vertex and a fragment stage, each given as parts
// joined in order (a version line, defines, shared functions, the body).
// `captureVaryings` (optional) are recorded by transform feedback. On failure
// it returns 0 and sets `error` to the stage that failed and the driver's log
// ("vertex: ...", "fragment: ...", "link: ..."); nothing is left allocated.
GLuint LinkProgram(const std::vector<const char*>& vertexParts,
                   const std::vector<const char*>& fragmentParts, std::string* error,
                   const std::vector<const char*>& captureVaryings = {});

}  // namespace md
