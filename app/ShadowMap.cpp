/*
 * Renders depth from a light into a texture and prepares the matrix that finds a world point in
 * it. Init has to succeed before the first pass. A pass is Begin, then DrawCaster for each mesh,
 * then End: Begin stores the light's matrix and leaves the framebuffer and program bound, and
 * DrawCaster relies on both.
 */
#include "app/ShadowMap.h"

#include <glm/gtc/matrix_transform.hpp>

#include "app/Shaders.h"

namespace app {

ShadowMap::~ShadowMap() {
  // Names stay 0 until Init creates them, so a map that was never set up, or only partly, deletes
  // just what it has. The GL context must still be current.
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Init(int size, std::string& error) {
  if (!program_.Build(shaders::kShadowVertex, shaders::kShadowFragment, "shadow program", error)) return false;
  uLightModel_ = program_.Uniform("uLightModel");
  size_ = size;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Outside the map counts as lit: the border is the far plane.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup gives 1, lit, where its depth is at most the stored one. The border's depth of 1
  // therefore passes everything up to the far plane.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // There is no colour attachment, and GL 3.3 counts the framebuffer as incomplete while a draw or
  // read buffer still names one.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the driver gives no depth framebuffer for shadows";
    return false;
  }
  return true;
}

void ShadowMap::Begin(const engine::Matrix4& lightViewProjection) {
  lightViewProjection_ = lightViewProjection;
  // Clip coordinates run from -1 to 1, texture coordinates and depth from 0 to 1. The scale
  // applies first, then the shift: -1 becomes 0, 0 becomes 0.5 and 1 stays 1.
  const engine::Matrix4 bias = glm::translate(engine::Matrix4(1.0f), engine::Vector3(0.5f)) *
                               glm::scale(engine::Matrix4(1.0f), engine::Vector3(0.5f));
  worldToShadow_ = bias * lightViewProjection_;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Faces of either winding cast a shadow.
  glDisable(GL_CULL_FACE);
  // Pushes the stored depth back a little, so lit faces do not shadow themselves in stripes.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(program_.id());
}

void ShadowMap::DrawCaster(const engine::Matrix4& model, const GpuMesh& mesh) const {
  const engine::Matrix4 m = lightViewProjection_ * model;
  glUniformMatrix4fv(uLightModel_, 1, GL_FALSE, &m[0][0]);
  glBindVertexArray(mesh.vertexArray);
  // indexCount serves as a vertex count here: the vertices are drawn in order, with no index
  // buffer.
  glDrawArrays(GL_TRIANGLES, 0, mesh.indexCount);
}

// The depth, blend and culling state and the program stay as Begin set them, so whatever draws
// next must set its own.
void ShadowMap::End(int width, int height) const {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
}

}  // namespace app
