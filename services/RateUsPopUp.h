#pragma once
// The rate-us offer: a canvas with three answers (later, no, yes), shown after the levels listed
// in the build settings' RateUsLevels when a completed level is reported. Each answer is logged
// to analytics; yes also opens the game's store page. Earlier answers are not remembered, so the
// offer comes again whenever a listed level is completed again.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Canvas;
}  // namespace engine

namespace QuorvaneSDKSlim {

class RateUsPopUp : public engine::Behaviour {
 public:
  // Scene data; each button may be absent.
  engine::Ref<engine::Button> ButtonLater;
  engine::Ref<engine::Button> ButtonNo;
  engine::Ref<engine::Button> ButtonYes;
  engine::Ref<engine::Canvas> CanvasRoot;

  // The level numbers after which the offer is made (empty without build settings).
  std::vector<int> RateUsLevels() const;

  void TryShowRateUsOnGameOver(int i_LevelId);
  void ShowRateUs();

  void ButtonLaterOnClick();
  void ButtonNoOnClick();
  void ButtonYesOnClick();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Answer(const char* i_Action);
  void Hide();
};

}  // namespace QuorvaneSDKSlim
