/*
 * Stores the state, then gives the two image objects opposite activity; either image may be
 * missing. Until the first Set, the scene's own activity stands.
 */
#include "ui/ImageToggle.h"

#include "engine/core/GameObject.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(ImageToggle, engine::Behaviour) {
  type.Field("OnImage", &ImageToggle::OnImage);
  type.Field("OffImage", &ImageToggle::OffImage);
}

void ImageToggle::Set(bool i_State) {
  m_State = i_State;
  if (OnImage) OnImage->gameObject()->SetActive(i_State);
  if (OffImage) OffImage->gameObject()->SetActive(!i_State);
}

}  // namespace QuorvaneSDKSlim
