#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// Objects always pass through OnDisable before they go; this covers trees freed without it.
Renderer::~Renderer() {
  if (registryIndex_ >= 0 && Runtime::HasCurrent())
    if (RenderWorld* world = Runtime::Current().Module<RenderWorld>()) world->Remove(this);
}

void Renderer::SetSharedMaterial(Material* material) {
  if (material == shared_ && !instance_) return;  // the vision cones set theirs every frame
  instance_.reset();
  shared_ = material;
  hold_ = material ? material->weak_from_this().lock() : nullptr;
}

Material* Renderer::material() {
  if (!instance_) {
    instance_ = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>("Default (Instance)");
  }
  return instance_.get();
}

void Renderer::OnEnable() { RenderWorld::Current().Add(this); }
void Renderer::OnDisable() { RenderWorld::Current().Remove(this); }

TIPTOE_COMPONENT(Renderer, Behaviour) {
  type.Property("material", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial);
  type.Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder);
}

}  // namespace engine
