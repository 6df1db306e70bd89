#include "ui/TextBlinker.h"

#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(TextBlinker, AnimatorBase) {
  type.Field("Initial", &TextBlinker::Initial);
  type.Field("Final", &TextBlinker::Final);
  type.Field("Text", &TextBlinker::Text);
}

void TextBlinker::Awake() {
  AnimatorBase::Awake();
  ResetValues();
}

void TextBlinker::ResetValues() {
  if (Text) Text->SetColor(Initial);
}

// A colour is never relative: it blinks between the two given colours.
void TextBlinker::StartAnimation() {
  AnimatorBase::StartAnimation();
  if (Text) Run(engine::Tween::ColorTo(Text.Get(), Final, Duration), false);
}

}  // namespace QuorvaneSDKSlim
