#pragma once
// Shows one of two images: `OnImage` while the state is on, `OffImage` while it is off.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace QuorvaneSDKSlim {

class ImageToggle : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> OnImage;   // scene data
  engine::Ref<engine::Image> OffImage;  // scene data

  void Toggle() { Set(!m_State); }
  void Set(bool i_State);
  bool State() const { return m_State; }

 private:
  bool m_State = false;
};

}  // namespace QuorvaneSDKSlim
