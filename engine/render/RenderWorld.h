#pragma once
// Everything the app draws this frame, kept up to date by the components themselves as they are
// enabled and disabled, so drawing never searches the scene. One per Runtime:
//   RenderWorld& world = RenderWorld::Current();
//   for (const Ref<Renderer>& r : world.renderers()) ...
// Lists hold enabled components of active objects only. The renderer list has no set order (draw
// order is the app's business); cameras and lights stay in the order they were enabled.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Camera;
class Light;
class ParticleSystem;
class Renderer;

class RenderWorld : public EngineModule {
 public:
  static RenderWorld& Current();

  const std::vector<Ref<Renderer>>& renderers() const { return renderers_; }
  const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
  const std::vector<Ref<Light>>& lights() const { return lights_; }
  const std::vector<Ref<ParticleSystem>>& particleSystems() const { return particles_; }

  // False when nothing draws this world (the simulator): work whose only use is the picture, such
  // as a vision cone's mesh, may then be left undone. True unless set otherwise.
  bool drawn() const { return drawn_; }
  void SetDrawn(bool drawn) { drawn_ = drawn; }

  // Called by the components from OnEnable / OnDisable.
  void Add(Renderer* r);
  void Remove(Renderer* r);
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Light* l);
  void Remove(Light* l);
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);

 private:
  std::vector<Ref<Renderer>> renderers_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<Light>> lights_;
  std::vector<Ref<ParticleSystem>> particles_;
  bool drawn_ = true;
};

}  // namespace engine
