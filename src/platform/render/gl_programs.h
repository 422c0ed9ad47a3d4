// The renderer's shader programs (internal to the rendering layer and its
// tests: it includes GL). Uniforms whose names start with "_" are material
// properties; the others are set by the renderer.
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace md {

// Vertex attribute slots shared by every mesh program.
enum AttributeSlot : GLuint {
  kAttrPosition = 0,
  kAttrNormal = 1,
  kAttrColor = 2,
  kAttrUv = 3,
  kAttrModel = 4,  // a mat4: slots 4 to 7
  kAttrTint = 8,
};
// Slots of the billboard programs (particles, shadows).
enum BillboardSlot : GLuint { kAttrCorner = 0, kAttrCenter = 1, kAttrBillboardColor = 2 };

struct GlProgram {
  struct Property {
    std::string name;
    GLint location;
    GLenum type;  // GL_FLOAT or GL_FLOAT_VEC4
  };
  std::string name;
  GLuint id = 0;
  GLint viewProj = -1, cameraPos = -1, curve = -1, pivotZ = -1, curveOn = -1;
  GLint sunDir = -1, sunColor = -1, ambientSky = -1, ambientGround = -1;
  GLint fogColor = -1, fog = -1, mainTex = -1, camRight = -1, camUp = -1;
  GLint cloudProfile = -1;
  std::vector<Property> properties;
  std::map<std::string, float, std::less<>> floatDefaults;
  std::map<std::string, Color, std::less<>> colorDefaults;
  bool textured = false;   // samples _MainTex (the "+texture" twin of lit and unlit)
  bool billboard = false;  // draws from the billboard vertex layout
  bool sky = false;
};

// The program names: "lit", "unlit", "sky" (the cloud band round the
// horizon), "sky-gradient" (the rest of the sky), "particle", "shadow", and the
// textured twins "lit+texture" and "unlit+texture" that materials with a
// texture draw with (a software rasteriser pays for a texture lookup on every
// pixel even when a uniform says to skip it, so untextured faces get a
// program without one).
const std::vector<std::string>& ProgramNames();
// Compiles and links one program. `captureVaryings` (optional) are recorded
// by transform feedback, which lets tests read what the vertex stage computed.
bool BuildProgram(std::string_view name, GlProgram* out, std::string* error,
                  const std::vector<const char*>& captureVaryings = {});
void DestroyProgram(GlProgram* program);

// The outline of the sky's cloud bank round the horizon: `count` heights
// (0..1, a quarter of the sky's height at most) for azimuths 0 to 2 pi.
std::vector<float> CloudProfile(int count);

}  // namespace md
