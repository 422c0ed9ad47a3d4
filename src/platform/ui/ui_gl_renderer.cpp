/*
 * Draws a frame's UI quads with one shader program and one vertex layout. The constructor builds
 * the program, buffers and a white texture once; each Draw then saves the 3D renderer's settings,
 * brings the glyph atlas up to date, streams the vertices and issues the batches in the order
 * given, so later ones cover earlier ones. Pictures sit on texture unit 0 and the atlas on unit 1
 * throughout, and the mode in each vertex selects between them, so text needs no texture change.
 */
#include "platform/ui/ui_gl_renderer.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/engine/log.h"
#include "platform/render/gl_shader.h"
#include "platform/render/texture.h"

namespace md {

namespace {

// Pixels become clip coordinates: on a screen 480 wide, x 240 gives 240 / 480 × 2 - 1 = 0, the
// centre. The mode travels as a float, so 0.5 is added before the cut to an integer; flat keeps it
// from being interpolated across the triangle.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = int(aMode + 0.5);
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Text takes only its alpha from the atlas's red channel, so the vertex colour stays as given.
// Mode 2 matches neither branch and leaves the vertex colour alone.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uImage;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (vMode == 0) c *= texture(uImage, vUv);
  else if (vMode == 1) c.a *= texture(uAtlas, vUv).r;
  fragColor = c;
}
)";

}  // namespace

UiGlRenderer::UiGlRenderer() {
  std::string error;
  program_ = LinkProgram({kVertexShader}, {kFragmentShader}, &error);
  ok_ = program_ != 0;
  // Without its program the UI draws nothing, but the game goes on.
  if (!ok_) LogError("UI shader " + error);
  screenLoc_ = glGetUniformLocation(program_, "uScreen");
  glUseProgram(program_);
  // These unit numbers must match the units made active in Draw and UploadAtlas.
  glUniform1i(glGetUniformLocation(program_, "uImage"), 0);
  glUniform1i(glGetUniformLocation(program_, "uAtlas"), 1);
  glUseProgram(0);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this index buffer binding, so Draw gets it back by binding vao_. It
  // does not remember the GL_ARRAY_BUFFER binding, which Draw must set again before uploading.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, mode)));
  glBindVertexArray(0);

  // One white pixel stands in for batches without a picture: multiplying by 1 leaves the vertex
  // colour as it is.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; with a single level the texture would be
  // incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// The window (and its context) may already be gone when the UI goes at exit;
// the GL names go with the context, so nothing is deleted here.
UiGlRenderer::~UiGlRenderer() = default;

void UiGlRenderer::UploadAtlas(GlyphAtlas& atlas) {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Atlas rows are single bytes without padding; the default alignment of 4 would misread rows
  // whose width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int first = 0, end = 0;
  // Taken before the choice below, since a whole upload covers these rows too.
  atlas.TakeDirtyRows(&first, &end);
  if (atlasGeneration_ != atlas.Generation()) {
    // New or restarted atlas: the whole picture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Size(), atlas.Size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlasGeneration_ = atlas.Generation();
  } else if (end > first) {
    // Whole rows only, so the source needs no row stride: rows 10 to 14 of an atlas 1024 wide are
    // 4 rows starting at byte 10240.
    glTexSubImage2D(
        GL_TEXTURE_2D, 0, 0, first, atlas.Size(), end - first, GL_RED, GL_UNSIGNED_BYTE,
        atlas.Pixels().data() + static_cast<size_t>(first) * static_cast<size_t>(atlas.Size()));
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

int UiGlRenderer::Draw(const std::vector<UiVertex>& vertices, const std::vector<UiBatch>& batches,
                       GlyphAtlas& atlas, int screenWidth, int screenHeight) {
  if (!ok_ || vertices.empty()) {
    // With nothing to draw, the atlas texture still follows the atlas.
    if (ok_) UploadAtlas(atlas);
    return 0;
  }
  // Keep what the 3D renderer had set.
  GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);
  GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint program = 0, vao = 0, active = 0, srcRgb = 0, dstRgb = 0, srcA = 0, dstA = 0;
  GLint viewport[4] = {};
  GLboolean depthMask = GL_TRUE;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
  glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcA);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &dstA);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

  // Must come after the state is read, because it makes unit 1 the active one.
  UploadAtlas(atlas);
  glViewport(0, 0, screenWidth, screenHeight);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of 1 so that coverage adds up: 0.5 over 0.5 gives 0.75, where
  // GL_SRC_ALPHA would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(screenLoc_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  glBindVertexArray(vao_);

  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = vertices.size() * sizeof(UiVertex);
  // Storage grows to twice the need and never shrinks, so slowly growing frames seldom reallocate.
  // New storage is empty until the upload below fills it.
  if (bytes > vboCapacity_) {
    vboCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  size_t quads = vertices.size() / 4;
  // Indices depend only on a quad's number, so they are rebuilt only on growth. Quad 2 starts at
  // vertex 8 and gives 8, 9, 10 and 8, 10, 11.
  if (quads > quadCapacity_) {
    quadCapacity_ = quads * 2;
    std::vector<uint32_t> idx(quadCapacity_ * 6);
    for (size_t q = 0; q < quadCapacity_; ++q) {
      auto b = static_cast<uint32_t>(q * 4);
      uint32_t* o = &idx[q * 6];
      o[0] = b;
      o[1] = b + 1;
      o[2] = b + 2;
      o[3] = b;
      o[4] = b + 2;
      o[5] = b + 3;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
  }

  int calls = 0;
  for (const UiBatch& b : batches) {
    // Fewer than four vertices make no whole quad.
    if (b.count < 4) continue;
    GLuint tex = whiteTexture_;
    if (b.texture) tex = b.texture->GlId();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // The scissor box counts from the bottom left, as the UI does with y up. The corner is cut
      // to whole pixels and the size rounded: width 10.6 becomes 11.
      glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(b.clip.y),
                static_cast<GLsizei>(b.clip.width + 0.5f),
                static_cast<GLsizei>(b.clip.height + 0.5f));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // Four vertices match six indices, so first 8 is quad 2, index 12, byte 48. This relies on
    // first being a multiple of four.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count / 4 * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(b.first / 4 * 6 * sizeof(uint32_t)));
    ++calls;
  }

  glBindVertexArray(static_cast<GLuint>(vao));
  glUseProgram(static_cast<GLuint>(program));
  glActiveTexture(static_cast<GLenum>(active));
  glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb),
                      static_cast<GLenum>(srcA), static_cast<GLenum>(dstA));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glDepthMask(depthMask);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
  // The last batch may have left the scissor test on or off, so both cases are set explicitly.
  if (!scissor)
    glDisable(GL_SCISSOR_TEST);
  else
    glEnable(GL_SCISSOR_TEST);
  return calls;
}

}  // namespace md
