/*
 * Turns the enabled canvases into one stream of vertices and indices on the CPU, then uploads it
 * and draws it in batches. Init must succeed with a GL context current before Draw is called. Draw
 * empties the lists and has Walk visit the object trees; the Add methods append shapes in world
 * space, and AddIndices starts a new batch when the texture changes. Because batches are drawn in
 * the order they were appended and without a depth test, the order of the walk alone decides what
 * covers what.
 */
#include "app/UiRenderer.h"

#include <algorithm>

#include "app/ImageFill.h"
#include "app/NineSlice.h"
#include "app/Shaders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace {
// Age in Draw calls, not in seconds. Draw sweeps on every 60th call, so a video last drawn in
// frame 10 goes at frame 360, the first sweep past 310.
constexpr uint64_t kKeepUnusedFrames = 300;

// The rectangle's unit square (0..1 both ways) to world space.
struct RectMapping {
  // With a rect of min (-50, -20) and size (100, 40), the unit point (0.5, 1) becomes the local
  // point (0, 20) before the matrix places it in the world.
  engine::Matrix4 toWorld;
  engine::Rect rect;
  engine::Vector3 At(const engine::Vector2& unit) const {
    const engine::Vector2 local = rect.min + unit * rect.size;
    return engine::Vector3(toWorld * engine::Vector4(local, 0.0f, 1.0f));
  }
};
}  // namespace

// Runs while the GL context is still current, as the deletes need it. The names may still be 0 if
// Init failed early, which glDelete calls ignore.
UiRenderer::~UiRenderer() {
  glDeleteVertexArrays(1, &stream_.vertexArray);
  glDeleteBuffers(1, &stream_.vertexBuffer);
  glDeleteBuffers(1, &stream_.indexBuffer);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

// Fails only when the program cannot be built. A missing font is logged and still returns true,
// with fontReady_ false so that AddText adds nothing.
bool UiRenderer::Init(const std::filesystem::path& fontFile, std::string& error) {
  if (!program_.Build(shaders::kSceneVertex, shaders::kSceneFragment, "UI program", error)) return false;
  uModel_ = program_.Uniform("uModel");
  uViewProjection_ = program_.Uniform("uViewProjection");
  uUvTransform_ = program_.Uniform("uUvTransform");
  uColor_ = program_.Uniform("uColor");
  uLit_ = program_.Uniform("uLit");
  uTexture_ = program_.Uniform("uTexture");

  glGenVertexArrays(1, &stream_.vertexArray);
  glGenBuffers(1, &stream_.vertexBuffer);
  glGenBuffers(1, &stream_.indexBuffer);
  glBindVertexArray(stream_.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, stream_.vertexBuffer);
  // One vertex is nine floats, 36 bytes: position at byte 0, texture coordinates at 12, colour at
  // 20. AddVertex must write this same order, and the divisions by 9 that count vertices depend on
  // it too.
  const GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  // The vertex array remembers its index buffer, so this binding has to happen while the array is
  // bound. Draw then uploads indices without binding the buffer again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream_.indexBuffer);
  glBindVertexArray(0);
  textures_.White();

  std::string fontError;
  fontReady_ = font_.Load(fontFile, fontError);
  if (!fontReady_) {
    engine::Log::Error("UI texts will not show: {}", fontError);
    return true;
  }
  // One channel of coverage, read as white with that alpha so the common program tints it.
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  // Rows of the one-byte atlas follow each other without padding. The default alignment of 4 would
  // skew the glyphs whenever the atlas width is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.width(), font_.height(), 0, GL_RED, GL_UNSIGNED_BYTE, font_.alpha().data());
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void UiRenderer::AddVertex(const engine::Vector3& p, const engine::Vector2& uv, const engine::Color& c) {
  vertices_.insert(vertices_.end(), {p.x, p.y, p.z, uv.x, uv.y, c.x, c.y, c.z, c.w});
}

// The relative indices count from base, the number of vertices there were before the shape was
// added, so callers read base before their first AddVertex. Two quads with one texture make a
// batch of 12 indices from 0; a quad with another texture then opens a batch that starts at 12.
void UiRenderer::AddIndices(GLuint texture, std::initializer_list<uint32_t> relative, uint32_t base) {
  if (batches_.empty() || batches_.back().texture != texture)
    batches_.push_back({texture, uint32_t(indices_.size()), 0});
  for (uint32_t r : relative) indices_.push_back(base + r);
  batches_.back().indexCount += uint32_t(relative.size());
}

void UiRenderer::Draw(int width, int height) {
  ++frame_;
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  // References to canvases may have lost their target, hence the null check. Nested canvases are
  // passed over because Walk comes to their objects from the root above; starting there as well
  // would draw them twice.
  for (const auto& ref : engine::EventSystem::Current().canvases()) {
    const engine::Canvas* canvas = ref.Get();
    if (canvas && canvas->isActiveAndEnabled() && canvas->IsRootCanvas()) Walk(*canvas->gameObject());
  }
  // Sweeping comes after the walk, when videos in the new batches already carry this frame's
  // number and so survive. It also comes before the early return, so old textures are released
  // even while no UI is visible.
  if (frame_ % 60 == 0) textures_.Sweep(frame_, kKeepUnusedFrames);
  if (frame_ % 60 == 0) videos_.Sweep(frame_, kKeepUnusedFrames);
  if (batches_.empty()) return;

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that an opaque target stays opaque: a source alpha of 0.5 over 1
  // gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  // The origin is the lower left pixel and y grows upwards. The wide depth range keeps elements
  // that are moved or turned along z from being clipped.
  const engine::Matrix4 pixels = glm::ortho(0.0f, float(width), 0.0f, float(height), -100000.0f, 100000.0f);
  const engine::Matrix4 identity(1.0f);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, &pixels[0][0]);
  // Vertices are already in world space and carry their own colour, so the model matrix is the
  // identity and the common colour is white.
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, &identity[0][0]);
  glUniform4f(uUvTransform_, 1, 1, 0, 0);
  glUniform4f(uColor_, 1, 1, 1, 1);
  glUniform1i(uLit_, 0);
  glUniform1i(program_.Uniform("uTextured"), 1);
  // The scene program's extras stay out of the UI: no far haze, no rims, no shadows.
  glUniform2f(program_.Uniform("uFog"), 1e30f, 2e30f);
  glUniform2f(program_.Uniform("uRim"), 0, 0);
  glUniform1i(program_.Uniform("uShadows"), 0);
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);

  glBindVertexArray(stream_.vertexArray);
  // Unlike the index buffer, the array buffer binding is not part of the vertex array and has to
  // be set before the upload.
  glBindBuffer(GL_ARRAY_BUFFER, stream_.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(), GL_STREAM_DRAW);
  for (const Batch& b : batches_) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    // With an index buffer bound, the last argument is a byte offset: a batch starting at index 12
    // begins at byte 48.
    glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(uintptr_t(b.firstIndex) * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  // Blending and depth testing are put back for the next drawing; face culling, the viewport and
  // the program stay as set above.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

// An inactive object hides its whole subtree, while a disabled component hides just itself and the
// children are still visited. An object's own components come before its children, which puts the
// children on top.
void UiRenderer::Walk(const engine::GameObject& object) {
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    if (const auto* image = dynamic_cast<const engine::Image*>(component.get())) {
      if (image->isActiveAndEnabled()) AddImage(*image);
    } else if (const auto* text = dynamic_cast<const engine::Text*>(component.get())) {
      if (text->isActiveAndEnabled()) AddText(*text);
    } else if (const auto* video = dynamic_cast<const engine::VideoPlayer*>(component.get())) {
      if (video->isActiveAndEnabled()) AddVideo(*video);
    }
  }
  for (const auto& child : object.children()) Walk(*child);
}

void UiRenderer::AddImage(const engine::Image& image) {
  const engine::RectTransform* rt = image.rectTransform();
  if (!rt || image.color().w <= 0) return;
  RectMapping map{rt->localToWorldMatrix(), rt->rect()};
  const engine::Sprite* sprite = image.sprite();
  GLuint texture = sprite ? textures_.Get(*sprite, frame_) : 0;
  // An image with no sprite, or with an empty one, samples white and so shows as a plain rectangle
  // in its colour.
  if (!texture) texture = textures_.White();
  if (sprite && image.preserveAspect() && sprite->height() > 0 && map.rect.size.x > 0 && map.rect.size.y > 0) {
    // The largest box of the sprite's proportions that fits, centred.
    const float aspect = float(sprite->width()) / float(sprite->height());
    // A 200 x 100 sprite in a 300 x 100 rectangle has aspect 2 against 3, so the width shrinks to
    // 200 and min moves right by 50. The checks above keep both divisions away from zero.
    engine::Vector2 size = map.rect.size;
    if (size.x / size.y > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
    map.rect.min += (map.rect.size - size) * 0.5f;
    map.rect.size = size;
  }
  // A sliced image without a sprite or a border falls through to the single quad below.
  if (image.imageType() == engine::ImageType::Sliced && sprite && sprite->HasBorder()) {
    AddSliced(map.toWorld, map.rect, *sprite, texture, image.color());
    return;
  }
  if (image.imageType() == engine::ImageType::Filled) {
    FillFan(image.fillMethod(), image.fillOrigin(), image.fillClockwise(), image.fillAmount(), fan_);
  } else {
    fan_.assign({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  }
  // Fewer than three points enclose no area, so such a fill adds neither vertices nor a batch.
  if (fan_.size() < 3) return;
  const uint32_t base = uint32_t(vertices_.size() / 9);
  // Texture rows run from the top, the rectangle's v from the bottom.
  for (const engine::Vector2& p : fan_) AddVertex(map.At(p), {p.x, 1 - p.y}, image.color());
  // Every triangle shares point 0: five points give 0 1 2, 0 2 3 and 0 3 4.
  for (uint32_t i = 1; i + 1 < fan_.size(); ++i) AddIndices(texture, {0, i, i + 1}, base);
}

// Nine quads: the corners at their own size, the edges stretched along one axis, the centre along both.
void UiRenderer::AddSliced(const engine::Matrix4& toWorld, const engine::Rect& rect, const engine::Sprite& sprite,
                           GLuint texture, const engine::Color& color) {
  const RectMapping map{toWorld, rect};
  const engine::Vector4& b = sprite.border();
  // Each axis is cut at four stops, as unit positions in the rectangle and matching positions in
  // the texture. Border x and z belong to the horizontal axis, y and w to the vertical one.
  const SliceAxis x = SliceStops(map.rect.size.x, float(sprite.width()), b.x, b.z);
  const SliceAxis y = SliceStops(map.rect.size.y, float(sprite.height()), b.y, b.w);
  const uint32_t base = uint32_t(vertices_.size() / 9);
  // Texture rows run from the top, the rectangle's v from the bottom.
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) AddVertex(map.At({x.position[i], y.position[j]}), {x.uv[i], 1 - y.uv[j]}, color);
  for (uint32_t j = 0; j < 3; ++j)
    for (uint32_t i = 0; i < 3; ++i) {
      // The 16 vertices lie in rows of four, so the next row is 4 further on. For j = 1 and i = 2
      // the corner is 6 and its quad uses 6, 7, 11 and 10.
      const uint32_t corner = j * 4 + i;
      AddIndices(texture, {corner, corner + 1, corner + 5, corner, corner + 5, corner + 4}, base);
    }
}

void UiRenderer::AddText(const engine::Text& text) {
  const engine::RectTransform* rt = text.rectTransform();
  if (!fontReady_ || !rt || text.text().empty() || text.color().w <= 0) return;
  const engine::Rect rect = rt->rect();
  const engine::Matrix4& toWorld = rt->localToWorldMatrix();
  // Glyph quads come back in the rectangle's local units, not in the unit square, so they are
  // multiplied by the matrix directly instead of going through RectMapping.
  const auto& quads = layout_.Layout(font_, text.text(), float(text.fontSize()), text.alignment(), rect.min, rect.size);
  for (const GlyphQuad& q : quads) {
    const uint32_t base = uint32_t(vertices_.size() / 9);
    auto world = [&](float x, float y) { return engine::Vector3(toWorld * engine::Vector4(x, y, 0.0f, 1.0f)); };
    // The lower corners take the larger v because atlas rows run from the top.
    AddVertex(world(q.min.x, q.min.y), {q.uvMin.x, q.uvMax.y}, text.color());
    AddVertex(world(q.max.x, q.min.y), {q.uvMax.x, q.uvMax.y}, text.color());
    AddVertex(world(q.max.x, q.max.y), {q.uvMax.x, q.uvMin.y}, text.color());
    AddVertex(world(q.min.x, q.max.y), {q.uvMin.x, q.uvMin.y}, text.color());
    // All glyphs use the font texture, so a whole text ends up in one batch.
    AddIndices(fontTexture_, {0, 1, 2, 0, 2, 3}, base);
  }
}

void UiRenderer::AddVideo(const engine::VideoPlayer& video) {
  // A player on an object without a RectTransform adds nothing here. The null case also ends in
  // texture 0, so rt is valid after the return below.
  const auto* rt = dynamic_cast<const engine::RectTransform*>(video.transform());
  float aspect = 1;
  const GLuint texture = rt ? videos_.Get(video, frame_, aspect) : 0;
  if (!texture) return;
  RectMapping map{rt->localToWorldMatrix(), rt->rect()};
  // The largest box of the picture's proportions that fits, centred.
  engine::Vector2 size = map.rect.size;
  if (size.x <= 0 || size.y <= 0) return;
  if (size.x / size.y > aspect) size.x = size.y * aspect;
  else size.y = size.x / aspect;
  map.rect.min += (map.rect.size - size) * 0.5f;
  map.rect.size = size;
  const uint32_t base = uint32_t(vertices_.size() / 9);
  // Videos have no tint, so the picture keeps its own colours.
  const engine::Color white(1, 1, 1, 1);
  for (const engine::Vector2& p : {engine::Vector2(0, 0), engine::Vector2(1, 0), engine::Vector2(1, 1), engine::Vector2(0, 1)})
    AddVertex(map.At(p), {p.x, 1 - p.y}, white);
  AddIndices(texture, {0, 1, 2, 0, 2, 3}, base);
}

}  // namespace app
