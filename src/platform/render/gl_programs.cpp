/*
 * Picks GLSL pieces by program name, links them through LinkProgram and keeps each uniform's
 * location beside the id, so drawing code need not look uniforms up by name. BuildProgram fills a
 * local GlProgram and moves it to the caller only once linking has succeeded; DestroyProgram
 * releases the id later. CloudProfile works on the CPU alone and makes the outline that the "sky"
 * program reads back through uCloudProfile. Building and destroying need a current GL context.
 */
#include "platform/render/gl_programs.h"

#include "platform/render/curved_world.h"
#include "platform/render/gl_shader.h"
#include "platform/render/sky_dome.h"

#include <algorithm>
#include <cmath>

namespace md {

namespace {

// Goes first in the vertex source of the mesh and billboard programs, because GLSL accepts
// #version only ahead of all other code. The sky declares its own uViewProj, so it starts from a
// bare version line instead.
const char* kWorldHeader = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
)";

// The locations must agree with AttributeSlot. Contact shading on a vertical wall at height 1
// gives mix(0.72, 1.0, 0.4) = 0.832 and reaches full light at height 2.5. The fog factor is 1 for
// clear and 0 for pure fog colour; uFog.z = 0 forces it to 1, which turns fog off. Fog distance is
// measured from the bent position, the one that is drawn.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 _Color;
uniform float _Emission;
uniform vec3 uFogColor;
uniform vec3 uFog;  // distance scale and offset of the fog factor, and on
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
out float vFog;
#endif
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec4 base = aColor * aTint * _Color;
#ifdef LIT
  // Lighting per vertex: faces are flat, so it reads exactly as per pixel.
  // Models bake their parts' squashes into the mesh; objects are scaled
  // near-uniformly, so the model matrix itself turns normals well enough.
  vec3 n = normalize(mat3(aModel) * aNormal);
  float sun = max(dot(n, -uSunDir), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  // Walls darken toward the ground they stand on, which seats them in the
  // scene the way contact shadows would; faces looking up keep their light.
  float contact = mix(0.72, 1.0, clamp(world.y * 0.4, 0.0, 1.0));
  float shade = mix(contact, 1.0, max(n.y, 0.0));
  base.rgb = mix(base.rgb * (ambient + uSunColor * sun) * shade, base.rgb, _Emission);
#endif
  vec3 bent = BendWorld(world.xyz);
  // Fog per vertex: faces are cut to a few metres along the road, over which
  // linear fog is as good as linear, and the software rasteriser's cost is
  // per pixel, where an untextured face now only copies its colour.
  float fog = mix(1.0, clamp(distance(bent, uCameraPos) * uFog.x + uFog.y, 0.0, 1.0), uFog.z);
#ifdef TEXTURED
  vColor = base;
  vUv = aUv;
  vFog = fog;
#else
  vColor = vec4(mix(uFogColor, base.rgb, fog), base.a);
#endif
  gl_Position = uViewProj * vec4(bent, 1.0);
}
)";

// An untextured face arrives already fogged. A textured one has to be fogged here, after the
// lookup, or the texture and the decal colour would be laid over the fog; hence the separate vFog.
// Texture alpha only chooses between decal and wall colour, so the face's own opacity still comes
// from vColor.a.
const char* kMeshFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
in float vFog;
uniform sampler2D _MainTex;
uniform vec4 _DecalColor;
uniform vec3 uFogColor;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  // Where the texture is see-through the decal colour shows instead (lit
  // windows on a wall), so one texture serves walls of every colour.
  vec4 t = texture(_MainTex, vUv);
  vec3 c = mix(_DecalColor.rgb, vColor.rgb * t.rgb, t.a);
  fragColor = vec4(mix(uFogColor, c, vFog), vColor.a);
#else
  fragColor = vColor;
#endif
}
)";

// The disc fades out where vUv has length 1, that is where aCorner has length 0.5. The extra
// factor of 2 therefore makes aCenter.w a shadow's radius, while for a particle it is the full
// width. A particle bends only its centre, so it keeps its shape and faces the camera.
const char* kBillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenter;  // position, size
layout(location = 2) in vec4 aColor;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec4 _Color;
out vec4 vColor;
out vec2 vUv;
out float vDistance;
void main() {
#ifdef SHADOW
  // Laid flat, each corner bent so the disc follows the bent ground.
  vec3 p = BendWorld(aCenter.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aCenter.w * 2.0);
  vDistance = distance(p, uCameraPos);
#else
  vec3 c = BendWorld(aCenter.xyz);
  vec3 p = c + (uCamRight * aCorner.x + uCamUp * aCorner.y) * aCenter.w;
  vDistance = distance(c, uCameraPos);
#endif
  vColor = aColor * _Color;
  vUv = aCorner * 2.0;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Fog lowers the alpha here and leaves the colour alone, so a distant disc melts into whatever is
// already drawn behind it. Corners of the quad beyond radius 1 come out with alpha 0.
const char* kBillboardFragment = R"(
in vec4 vColor;
in vec2 vUv;
in float vDistance;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  float r = length(vUv);
#ifdef SHADOW
  float a = 1.0 - smoothstep(0.35, 1.0, r);
#else
  float a = 1.0 - smoothstep(0.45, 1.0, r);
#endif
  float f = mix(1.0, clamp(vDistance * uFog.x + uFog.y, 0.0, 1.0), uFog.z);
  fragColor = vec4(vColor.rgb, vColor.a * a * f);
}
)";

// The gradient is worked out per vertex (the dome is finely cut, and it is
// smooth); only the cloud outline needs each pixel. The azimuth comes from
// the dome's own texture coordinate, which runs 0..1 round it without the
// wrap an atan() would have at the seam.
const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProj;  // rotation only: the dome moves with the camera
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
out float vHeight;
out vec3 vColor;
out float vAzimuth;
void main() {
  float h = normalize(aPosition).y;
  // Interpolated along the dome's short chords the height strays from the
  // sphere's by under a percent, well inside the cloud edge's blur, and the
  // software rasteriser is spared a normalisation on every sky pixel.
  vHeight = h;
  vColor = h >= 0.0 ? mix(_HorizonColor.rgb, _TopColor.rgb, pow(clamp(h * 1.6, 0.0, 1.0), 0.7))
                    : mix(_HorizonColor.rgb, _GroundColor.rgb, clamp(h / SKY_FLOOR, 0.0, 1.0));
  vAzimuth = aUv.x;
  vec4 p = uViewProj * vec4(aPosition, 1.0);
  gl_Position = p.xyww;  // on the far plane: never clipped by the camera's range
}
)";

// The cloud is solid up to 0.006 below its top and fades in between CLOUD_FOOT and 0.03, so
// CLOUD_FOOT must stay under 0.03 for smoothstep to be defined. A rotation of 90 degrees shifts
// the lookup by 0.25; coordinates past 1 count on the texture repeating. The max with 0.001 avoids
// dividing by zero where the outline is 0.
const char* kSkyFragment = R"(
in float vHeight;
in vec3 vColor;
in float vAzimuth;
uniform vec4 _HorizonColor;
uniform vec4 _CloudColor;
uniform float _CloudAmount;
uniform float _Rotation;  // degrees about the vertical
uniform sampler2D uCloudProfile;
out vec4 fragColor;
void main() {
#ifdef CLOUDS
  float h = vHeight;
  // Round cloud tops standing on the horizon; their outline round the sky
  // is precomputed (uCloudProfile), so the sky costs one lookup per pixel.
  float top = texture(uCloudProfile, vec2(vAzimuth + _Rotation / 360.0, 0.5)).r * CLOUD_TOP;
  float cloud = (1.0 - smoothstep(top - 0.006, top, h)) * smoothstep(CLOUD_FOOT, 0.03, h);
  // Shade the underside of the clouds a little so they read as puffs.
  vec3 cloudCol = mix(_CloudColor.rgb * 0.86 + _HorizonColor.rgb * 0.14, _CloudColor.rgb,
                      clamp(h / max(top, 0.001), 0.0, 1.0));
  fragColor = vec4(mix(vColor, cloudCol, cloud * _CloudAmount), 1.0);
#else
  fragColor = vec4(vColor, 1.0);
#endif
}
)";

}  // namespace

// Each name here has a branch in BuildProgram; a new one must be added in both places.
const std::vector<std::string>& ProgramNames() {
  static const std::vector<std::string> kNames = {
      "lit", "unlit", "lit+texture", "unlit+texture", "sky", "sky-gradient", "particle", "shadow"};
  return kNames;
}

// On failure `out` is left as it was and only `error` is set. On success the old contents of `out`
// are overwritten without deleting their GL program, so destroy that one first when rebuilding.
bool BuildProgram(std::string_view name, GlProgram* out, std::string* error,
                  const std::vector<const char*>& captureVaryings) {
  std::vector<const char*> vs, fs;
  GlProgram p;
  p.name = std::string(name);
  if (name == "lit" || name == "unlit" || name == "lit+texture" || name == "unlit+texture") {
    // The test looks at the start of the name, so "unlit+texture" does not count as lit.
    bool lit = name.starts_with("lit");
    const char* textured = name.ends_with("+texture") ? "#define TEXTURED\n" : "";
    // Order matters: version line, then the defines the body tests, then BendWorld ahead of the
    // main that calls it.
    vs = {kWorldHeader, lit ? "#define LIT\n" : "", textured, kBendGlsl, kMeshVertex};
    fs = {"#version 330 core\n", textured, kMeshFragment};
    p.floatDefaults["_Emission"] = lit ? 0.0f : 1.0f;
    p.textured = *textured != 0;
  } else if (name == "particle" || name == "shadow") {
    const char* define = name == "shadow" ? "#define SHADOW\n" : "";
    vs = {kWorldHeader, define, kBendGlsl, kBillboardVertex};
    fs = {"#version 330 core\n", define, kBillboardFragment};
    p.billboard = true;
  } else if (name == "sky" || name == "sky-gradient") {
    // The cloud band's heights and the floor are the dome's (sky_dome.h),
    // which is cut where this program stops differing from its gradient twin
    // and ends where the gradient has become the ground colour.
    static const std::string kClouds = "#define CLOUDS\n#define CLOUD_TOP " +
                                       std::to_string(kCloudTop) + "\n#define CLOUD_FOOT " +
                                       std::to_string(kCloudFoot) + "\n";
    // Static because vs and fs hold bare pointers into these strings, and LinkProgram reads them
    // after this branch has ended.
    static const std::string kFloor = "#define SKY_FLOOR " + std::to_string(kSkyFloor) + "\n";
    vs = {"#version 330 core\n", kFloor.c_str(), kSkyVertex};
    fs = {"#version 330 core\n", name == "sky" ? kClouds.c_str() : "", kSkyFragment};
    p.sky = true;
    p.colorDefaults["_TopColor"] = {0.25f, 0.55f, 0.95f, 1};
    p.colorDefaults["_HorizonColor"] = {0.75f, 0.88f, 0.98f, 1};
    p.colorDefaults["_GroundColor"] = {0.55f, 0.65f, 0.7f, 1};
    p.colorDefaults["_CloudColor"] = {1, 1, 1, 1};
    p.floatDefaults["_CloudAmount"] = 0.9f;
    p.floatDefaults["_Rotation"] = 0;
  } else {
    *error = "no shader called \"" + std::string(name) + "\"";
    return false;
  }
  p.id = LinkProgram(vs, fs, error, captureVaryings);
  // Puts the program's name before the stage, as in "lit vertex: ..." when the lit vertex stage
  // does not compile.
  if (!p.id) {
    *error = p.name + " " + *error;
    return false;
  }
  // GL answers -1 for a uniform this program lacks or does not use, and ignores values set at -1.
  // The same list can thus be asked of every program.
  auto loc = [&p](const char* u) { return glGetUniformLocation(p.id, u); };
  p.viewProj = loc("uViewProj");
  p.cameraPos = loc("uCameraPos");
  p.curve = loc("uCurve");
  p.pivotZ = loc("uPivotZ");
  p.curveOn = loc("uCurveOn");
  p.sunDir = loc("uSunDir");
  p.sunColor = loc("uSunColor");
  p.ambientSky = loc("uAmbientSky");
  p.ambientGround = loc("uAmbientGround");
  p.fogColor = loc("uFogColor");
  p.fog = loc("uFog");
  p.mainTex = loc("_MainTex");
  p.camRight = loc("uCamRight");
  p.camUp = loc("uCamUp");
  p.cloudProfile = loc("uCloudProfile");
  GLint count = 0;
  glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
  // Material properties are discovered from the linked program, so a new "_" float or vec4 in a
  // shader needs no entry here. One that the shader declares but never uses is not listed.
  for (GLint i = 0; i < count; ++i) {
    char uname[128] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof(uname), nullptr, &size, &type, uname);
    // Samplers fail the type test, which is why _MainTex is held in mainTex instead.
    if (uname[0] != '_' || (type != GL_FLOAT && type != GL_FLOAT_VEC4)) continue;
    // The index of an active uniform is not its location, so the location is asked for by name.
    p.properties.push_back({uname, glGetUniformLocation(p.id, uname), type});
  }
  *out = std::move(p);
  return true;
}

std::vector<float> CloudProfile(int count) {
  // A ring of overlapping round puffs of random sizes; a cheap hash of each
  // puff's index keeps the bank the same on every run.
  auto hash = [](float x) {
    // Subtracting the floor leaves a fraction from 0 to 1, for negative values too.
    float v = std::sin(x) * 43758.5453f;
    return v - std::floor(v);
  };
  std::vector<float> out(static_cast<size_t>(count), 0.0f);
  const int puffs = 34;
  for (int i = 0; i < puffs; ++i) {
    float fi = static_cast<float>(i);
    // The jitter is at most 0.6 of the even spacing, so puffs keep their order and neighbouring
    // centres lie 0.4 to 1.6 spacings apart.
    float centre = (fi + 0.6f * hash(fi * 12.9898f)) * 2 * kPi / puffs;
    float r = 0.05f + 0.09f * hash(fi * 78.233f);
    float base = 0.01f + 0.05f * hash(fi * 39.425f);
    for (int k = 0; k < count; ++k) {
      // The last sample stops one step short of a full turn, which would repeat azimuth 0.
      float az = 2 * kPi * static_cast<float>(k) / static_cast<float>(count);
      // Takes the shorter way round: azimuth 6.2 and centre 0.1 are about 0.18 apart, not 6.1, so
      // a puff can straddle the seam.
      float d = std::fabs(std::remainder(az - centre, 2 * kPi));
      if (d < r)
        out[static_cast<size_t>(k)] =
            std::max(out[static_cast<size_t>(k)], base + std::sqrt(r * r - d * d));
    }
  }
  // Puff 0 hashes to 0 throughout, so alone it peaks at 0.01 + 0.05 = 0.06, stored as 0.24. The
  // tallest possible puff is 0.06 + 0.14 = 0.20, stored as 0.8.
  for (float& v : out) v = std::min(1.0f, v / 0.25f);
  return out;
}

// Clearing the id makes a second call harmless. The stored locations are left in place but mean
// nothing until the program is built again.
void DestroyProgram(GlProgram* program) {
  if (program->id) glDeleteProgram(program->id);
  program->id = 0;
}

}  // namespace md
