// The standing hint gives way to whatever other instruction or screen is showing.
#include <gtest/gtest.h>

#include "HelperWorld.h"
#include "ui/ExclusiveHint.h"

using engine::GameObject;

namespace {

// The component sits on Hint and switches that object's children, Caption and Icon. Hint itself
// stays active, so the component goes on running while the hint is hidden and can bring it back.
class ExclusiveHintTest : public game_ui_test::HelperWorld {
 protected:
  void SetUp() override {
    HelperWorld::SetUp();
    root = Build(R"({"name": "Canvas", "children": [
        {"name": "Hint", "components": [{"type": "ExclusiveHint", "m_Hints": [{"ref": "Hint/Caption"}, {"ref": "Hint/Icon"}],
                                         "m_GivesWayTo": [{"ref": "Tap"}, {"ref": "Screens/Complete"}]}],
         "children": [{"name": "Caption"}, {"name": "Icon"}]},
        {"name": "Tap", "active": false},
        {"name": "Screens", "children": [{"name": "Complete", "active": false}]}]})");
    caption = root->transform()->Find("Hint/Caption")->gameObject();
    icon = root->transform()->Find("Hint/Icon")->gameObject();
    // Tap and Complete start inactive; searching through the parent transform reaches them all the
    // same.
    tap = root->transform()->Find("Tap")->gameObject();
    screens = root->transform()->Find("Screens")->gameObject();
    complete = root->transform()->Find("Screens/Complete")->gameObject();
  }
  GameObject* root = nullptr;
  GameObject* caption = nullptr;
  GameObject* icon = nullptr;
  GameObject* tap = nullptr;
  GameObject* screens = nullptr;
  GameObject* complete = nullptr;
};

// The last row is the subtle one: Complete is switched on itself but its parent is off, so the
// check has to consider the whole parent chain and not the object's own flag.
TEST_F(ExclusiveHintTest, ShowsOnlyWhileNothingItGivesWayToIsShowing) {
  struct Case {
    bool tap, complete, screens;
    bool hintShown;
  };
  const Case cases[] = {
      {false, false, true, true},   // nothing else: the hint shows
      {true, false, true, false},   // a tutorial is up
      {false, true, true, false},   // a level screen is up
      {true, true, true, false},    // both
      {false, true, false, true},   // the screen is switched on inside a hidden parent: not showing
  };
  // The rows share one set of objects, so each sets all three switches. The step from the fourth
  // row to the fifth also makes a hidden hint return.
  for (const Case& c : cases) {
    tap->SetActive(c.tap);
    complete->SetActive(c.complete);
    screens->SetActive(c.screens);
    // One frame is all the component gets to react to the new state.
    Seconds(1.0f / 60.0f);
    for (const GameObject* part : {caption, icon})
      EXPECT_EQ(part->activeSelf(), c.hintShown) << part->name() << ": tap " << c.tap << " complete " << c.complete
                                                 << " screens " << c.screens;
  }
}

// The half second shows that the hint stays away for as long as the other one is up; afterwards a
// single frame must be enough to restore it.
TEST_F(ExclusiveHintTest, ComesBackWhenTheOtherHintGoes) {
  tap->SetActive(true);
  Seconds(0.5f);
  EXPECT_FALSE(caption->activeSelf());
  tap->SetActive(false);
  Seconds(1.0f / 60.0f);
  EXPECT_TRUE(caption->activeSelf());
}

}  // namespace
