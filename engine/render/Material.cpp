/*
 * Holds a surface's look and raises a version number on each change to it, so a reader can compare
 * versions instead of values. Setting an equal value still counts as a change.
 */
#include "engine/render/Material.h"

#include "engine/data/Reflection.h"
#include "engine/render/Sprite.h"

namespace engine {

Material::Material(std::string name, const Color& color, MaterialMode mode)
    : name_(std::move(name)), color_(color), mode_(mode) {}

// The version is not copied: the new material starts again at 1. Copying a copy appends the suffix
// twice.
Material::Material(const Material& other)
    : std::enable_shared_from_this<Material>(),
      name_(other.name_ + " (Instance)"),
      color_(other.color_),
      mode_(other.mode_),
      mainTexture_(other.mainTexture_),
      rim_(other.rim_),
      silhouette_(other.silhouette_) {}

// Takes over the look but keeps this material's own name. The version is raised rather than
// copied, so it can't fall back to a number a reader has already seen.
Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  color_ = other.color_;
  mode_ = other.mode_;
  mainTexture_ = other.mainTexture_;
  rim_ = other.rim_;
  silhouette_ = other.silhouette_;
  ++version_;
  return *this;
}

void Material::SetColor(const Color& color) {
  color_ = color;
  ++version_;
}

void Material::SetMode(MaterialMode mode) {
  mode_ = mode;
  ++version_;
}

void Material::SetRim(float share) {
  // Kept within 0..1, so 1.5 becomes 1.
  rim_ = share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
  ++version_;
}

void Material::SetSilhouette(const Color& color) {
  silhouette_ = color;
  ++version_;
}

void Material::SetMainTexture(Sprite* texture) {
  mainTexture_ = texture;
  ++version_;
}

TIPTOE_ENUM(MaterialMode, {{"Lit", 0}, {"Unlit", 1}, {"Transparent", 2}});

TIPTOE_ASSET(Material) {
  type.Property("name", &Material::name, &Material::SetName);
  type.Property("color", &Material::color, &Material::SetColor);
  type.Property("mode", &Material::mode, &Material::SetMode);
  type.Property("mainTexture", &Material::mainTexture, &Material::SetMainTexture);
  type.Property("rim", &Material::rim, &Material::SetRim);
  type.Property("silhouette", &Material::silhouette, &Material::SetSilhouette);
}

}  // namespace engine
