/*
 * Scrolls a mesh's texture by rewriting its coordinates. Start scales them and keeps them in
 * m_UVs; Update shifts that list and uploads it whole.
 */
#include "ui/UVPanner.h"

#include "engine/core/Time.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(UVPanner, engine::Behaviour) {
  type.Field("AnimationSpeed", &UVPanner::AnimationSpeed);
  type.Field("UVPanDirection", &UVPanner::UVPanDirection);
  type.Field("UVScale", &UVPanner::UVScale);
  type.Field("MeshFilter", &UVPanner::MeshFilter);
}

void UVPanner::Start() {
  if (!MeshFilter) return;
  m_Mesh = MeshFilter->mesh();
  m_UVs = m_Mesh->uv();
  for (engine::Vector2& uv : m_UVs) uv *= UVScale;
  m_Mesh->SetUV(m_UVs);
}

void UVPanner::Update() {
  // The list stays empty when Start found no filter, so one assigned later is not panned.
  if (!MeshFilter || m_UVs.empty()) return;
  m_Mesh = MeshFilter->mesh();
  // With direction (1, 0) and speed 0.5, a 0.02 s frame moves each coordinate by 0.01.
  const engine::Vector2 step = UVPanDirection * AnimationSpeed * engine::Time::DeltaTime();
  for (engine::Vector2& uv : m_UVs) uv += step;
  m_Mesh->SetUV(m_UVs);
}

}  // namespace QuorvaneSDKSlim
