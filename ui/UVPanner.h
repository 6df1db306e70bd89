#pragma once
// Slides the texture of a mesh across it: before the first frame the mesh becomes a private
// copy with its texture coordinates scaled by UVScale; every frame they move by UVPanDirection x
// AnimationSpeed per second.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"

namespace QuorvaneSDKSlim {

class UVPanner : public engine::Behaviour {
 public:
  float AnimationSpeed = 0;
  engine::Vector2 UVPanDirection{0, 0};
  engine::Vector2 UVScale{1, 1};
  engine::Ref<engine::MeshFilter> MeshFilter;

  void Start() override;
  void Update() override;

 private:
  engine::Mesh* m_Mesh = nullptr;  // the filter's own copy; read again from the filter each frame
  std::vector<engine::Vector2> m_UVs;
};

}  // namespace QuorvaneSDKSlim
