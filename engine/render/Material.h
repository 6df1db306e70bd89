#pragma once
// How a surface looks: a colour, an optional texture and a drawing mode.
//  - Material assets are JSON files under assets/materials, loaded once and shared:
//      {"type": "Material", "color": [1, 1, 1, 1], "mode": "Lit"}
//    and referenced from data as {"asset": "materials/x.json"}.
//  - Renderers share their material; Renderer::material() gives one object its own copy.
//  - Assets live as long as the program. Per-object copies (and any material made with
//    std::make_shared) live as long as a renderer uses them. Code that keeps a material across
//    frames (a colour tween) keeps `weak_from_this()`: when it is set, stop once it expires; when it
//    is empty the material is an asset and never goes away.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Sprite;

enum class MaterialMode {
  Lit = 0,          // shaded by the scene's lights
  Unlit = 1,        // flat colour, lights ignored
  Transparent = 2,  // unlit, blended by the colour's alpha, drawn after opaque surfaces
};

class Material : public std::enable_shared_from_this<Material> {
 public:
  Material() = default;
  explicit Material(std::string name, const Color& color = Color(1, 1, 1, 1), MaterialMode mode = MaterialMode::Lit);
  // A copy starts with the same look; its name says it is a copy.
  Material(const Material& other);
  Material& operator=(const Material& other);

  const std::string& name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  const Color& color() const { return color_; }
  void SetColor(const Color& color);

  MaterialMode mode() const { return mode_; }
  void SetMode(MaterialMode mode);
  bool IsTransparent() const { return mode_ == MaterialMode::Transparent; }

  // Texture multiplied by the colour; null draws the colour alone. Sprites are assets and outlive us.
  Sprite* mainTexture() const { return mainTexture_; }
  void SetMainTexture(Sprite* texture);

  // For a fan drawn from the mesh's origin (a guard's view cone): the share of its reach at the far
  // edge drawn as a solid rim, while the body fades from strong at the origin. 0: a plain surface.
  float rim() const { return rim_; }
  void SetRim(float share);

  // Drawn unlit in this colour (times the mesh's vertex colours, blended by its alpha) where
  // something opaque hides the surface (the player character behind a wall), so the camera never
  // loses it; alpha 0 (the default): never drawn so.
  const Color& silhouette() const { return silhouette_; }
  void SetSilhouette(const Color& color);
  bool HasSilhouette() const { return silhouette_.w > 0.0f; }

  // Grows with every change, so the app can tell when to refresh what it keeps on the GPU.
  uint64_t Version() const { return version_; }

 private:
  std::string name_ = "Material";
  Color color_{1, 1, 1, 1};
  MaterialMode mode_ = MaterialMode::Lit;
  Sprite* mainTexture_ = nullptr;
  float rim_ = 0.0f;
  Color silhouette_{0, 0, 0, 0};
  uint64_t version_ = 1;
};

}  // namespace engine
