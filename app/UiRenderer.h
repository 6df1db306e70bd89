#pragma once
// Draws the UI canvases over the scene: every enabled root canvas in drawing order, and below each
// its images and texts in tree order (later siblings and children on top), the same order in which
// presses find their target. Under a root canvas world space is screen pixels, so the canvas is
// drawn with a pixel projection. Consecutive pieces with the same texture go in one draw call.
//  - Image: the sprite (or a plain rectangle) tinted by the colour, kept to the sprite's aspect when
//    asked, with bar and radial fills; sliced images keep their sprite's border unstretched (nine
//    quads, see NineSlice.h); tiled images draw as simple ones.
//  - Text: the shipped font, laid out in the element's rectangle.
//  - VideoPlayer on a UI element: its playing video's picture, fitted to the rectangle.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FontAtlas.h"
#include "app/GlProgram.h"
#include "app/MeshBuffers.h"
#include "app/TextLayout.h"
#include "app/TextureCache.h"
#include "app/VideoTextures.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
struct Rect;
class Sprite;
class Text;
class VideoPlayer;
}  // namespace engine

namespace app {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Builds the program and the font atlas; texts stay invisible when the font cannot be read.
  bool Init(const std::filesystem::path& fontFile, std::string& error);
  void Draw(int width, int height);

 private:
  struct Batch {
    GLuint texture;
    uint32_t firstIndex;
    uint32_t indexCount;
  };
  void Walk(const engine::GameObject& object);
  void AddImage(const engine::Image& image);
  void AddText(const engine::Text& text);
  void AddSliced(const engine::Matrix4& toWorld, const engine::Rect& rect, const engine::Sprite& sprite, GLuint texture,
                 const engine::Color& color);
  void AddVideo(const engine::VideoPlayer& video);
  void AddVertex(const engine::Vector3& position, const engine::Vector2& uv, const engine::Color& color);
  void AddIndices(GLuint texture, std::initializer_list<uint32_t> relative, uint32_t base);

  GlProgram program_;
  GLint uModel_ = -1, uViewProjection_ = -1, uUvTransform_ = -1, uColor_ = -1, uLit_ = -1, uTexture_ = -1;
  GpuMesh stream_;
  TextureCache textures_;
  VideoTextures videos_;
  FontAtlas font_;
  bool fontReady_ = false;
  GLuint fontTexture_ = 0;
  TextLayout layout_;
  std::vector<engine::Vector2> fan_;
  std::vector<float> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Batch> batches_;
  uint64_t frame_ = 0;
};

}  // namespace app
