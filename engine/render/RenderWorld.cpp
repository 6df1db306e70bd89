#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Cameras and lights are few and their order decides Camera::main: remove in place.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  if (std::find(list.begin(), list.end(), Ref<T>(item)) == list.end()) list.emplace_back(item);
}
template <class T>
void RemoveKeepingOrder(std::vector<Ref<T>>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), Ref<T>(item));
  if (it != list.end()) list.erase(it);
}
}  // namespace

RenderWorld& RenderWorld::Current() { return Runtime::Current().Require<RenderWorld>(); }

// Renderers are many and come and go with levels: each remembers its slot, removal swaps the last in.
void RenderWorld::Add(Renderer* r) {
  if (r->registryIndex_ >= 0) return;
  r->registryIndex_ = int(renderers_.size());
  renderers_.emplace_back(r);
}

void RenderWorld::Remove(Renderer* r) {
  const int i = r->registryIndex_;
  if (i < 0 || i >= int(renderers_.size()) || renderers_[size_t(i)].Get() != r) return;
  r->registryIndex_ = -1;
  if (size_t(i) + 1 != renderers_.size()) {
    renderers_[size_t(i)] = renderers_.back();
    if (Renderer* moved = renderers_[size_t(i)].Get()) moved->registryIndex_ = i;
  }
  renderers_.pop_back();
}

void RenderWorld::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderWorld::Remove(Camera* c) { RemoveKeepingOrder(cameras_, c); }
void RenderWorld::Add(Light* l) { AddOnce(lights_, l); }
void RenderWorld::Remove(Light* l) { RemoveKeepingOrder(lights_, l); }
void RenderWorld::Add(ParticleSystem* p) { AddOnce(particles_, p); }
void RenderWorld::Remove(ParticleSystem* p) { RemoveKeepingOrder(particles_, p); }

}  // namespace engine
