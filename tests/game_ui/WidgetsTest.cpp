/*
 * Exercises four small components: a button with down and up callbacks, a two-image toggle, a
 * trigger watcher that filters by tag, and a mesh coordinate panner. The button is driven by
 * simulated pointer taps on a canvas. The others are built from JSON descriptions, and their state
 * is read back after direct calls or elapsed time. The watcher's trigger handlers are called by
 * hand, so no physics step decides their order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "game_ui/HelperWorld.h"
#include "ui/ExtendedButton.h"
#include "ui/ImageToggle.h"
#include "ui/TriggerCheckBase.h"
#include "ui/UVPanner.h"
#include "ui/UiTestSupport.h"

using namespace engine;
using namespace QuorvaneSDKSlim;

namespace {

class ExtendedButtonTest : public ui_test::UiWorld {};

TEST_F(ExtendedButtonTest, DownAndUpRunAfterTheButtonsOwnPressHandling) {
  Image* image = MakeImage("Retry", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto* button = image->gameObject()->AddComponent<ExtendedButton>();
  std::vector<std::string> calls;
  // The callbacks note the button's state at the moment they run. "down pressed" means the press
  // was handled before the callback, and "up released" the same for the lift.
  button->onDown = [&] { calls.push_back(button->IsPressed() ? "down pressed" : "down released"); };
  button->onUp = [&] { calls.push_back(button->IsPressed() ? "up pressed" : "up released"); };
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  const Vector2 centre(input.screenWidth() * 0.5f, input.screenHeight() * 0.5f);
  Tap(centre);
  EXPECT_EQ(calls, (std::vector<std::string>{"down pressed", "up released"}));
  EXPECT_EQ(clicks, 1);

  // The image is 200 wide and centred, so its edge is 100 from the centre and a lift 400 to the
  // side is well outside. The list isn't cleared, so two more calls make four.
  Tap(centre, centre + Vector2(400, 0));  // lifted elsewhere: an up, no click
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_EQ(clicks, 1);
}

class WidgetTest : public game_ui_test::HelperWorld {};

TEST_F(WidgetTest, ImageToggleShowsOneImageAndTogglesBack) {
  GameObject* go = Build(R"({"name": "Sound", "rectTransform": {}, "components": [
      {"type": "QuorvaneSDKSlim.ImageToggle", "OnImage": {"ref": "On"}, "OffImage": {"ref": "Off"}}],
      "children": [{"name": "On", "rectTransform": {}, "components": [{"type": "Image"}]},
                   {"name": "Off", "rectTransform": {}, "components": [{"type": "Image"}]}]})");
  auto* toggle = go->GetComponent<ImageToggle>();
  GameObject* on = toggle->OnImage->gameObject();
  GameObject* off = toggle->OffImage->gameObject();
  // Sets a known state first, since both images start active in the description.
  toggle->Set(true);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  toggle->Toggle();
  EXPECT_FALSE(toggle->State());
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  toggle->Toggle();
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
}

TEST_F(WidgetTest, TriggerWatcherIsSwitchedOffByTheFirstMatchingLeaver) {
  // The tags are listed as numbers while objects carry text, so 3 has to match "3" but not "3x".
  GameObject* go = Build(R"({"name": "Door", "components": [{"type": "QuorvaneSDKSlim.TriggerCheckBase", "TagsToCheck": [3, 5]}]})");
  auto* watcher = go->GetComponent<TriggerCheckBase>();
  int on = 0, off = 0;
  watcher->OnIsActive = [&] { ++on; };
  watcher->OnIsNotActive = [&] { ++off; };
  auto makeCollider = [](const char* name, const char* tag) {
    GameObject* o = GameObject::Create(name);
    o->SetTag(tag);
    return o->AddComponent<BoxCollider>();
  };
  BoxCollider* first = makeCollider("First", "3");
  BoxCollider* second = makeCollider("Second", "5");
  BoxCollider* stranger = makeCollider("Stranger", "Untagged");
  BoxCollider* lookalike = makeCollider("Lookalike", "3x");

  watcher->OnTriggerEnter(*stranger);
  watcher->OnTriggerEnter(*lookalike);
  EXPECT_FALSE(watcher->IsActive);

  watcher->OnTriggerEnter(*first);
  // A stay by the object already listed must neither add it twice nor raise the event again, as
  // the counts below show.
  watcher->OnTriggerStay(*first);
  watcher->OnTriggerEnter(*second);  // on already: not recorded
  EXPECT_TRUE(watcher->IsActive);
  EXPECT_EQ(on, 1);
  ASSERT_EQ(watcher->ObjectsInsideTrigger.size(), 1u);
  EXPECT_EQ(watcher->ObjectsInsideTrigger[0].Get(), first->gameObject());

  watcher->OnTriggerExit(*stranger);
  EXPECT_TRUE(watcher->IsActive);
  // A leaver needs just a matching tag to switch the watcher off. Afterwards the flag is off while
  // the list still holds the first object, so the list's size can't stand in for the flag.
  watcher->OnTriggerExit(*second);  // leaves first, though never recorded
  EXPECT_FALSE(watcher->IsActive);
  EXPECT_EQ(off, 1);
  EXPECT_EQ(watcher->ObjectsInsideTrigger.size(), 1u);  // the first is still listed

  watcher->OnTriggerStay(*first);  // still inside: on again, listed once
  EXPECT_TRUE(watcher->IsActive);
  EXPECT_EQ(on, 2);
  EXPECT_EQ(watcher->ObjectsInsideTrigger.size(), 1u);
  // The first object was listed once despite its repeated stays, so a single exit empties the
  // list.
  watcher->OnTriggerExit(*first);
  EXPECT_TRUE(watcher->ObjectsInsideTrigger.empty());
}

TEST_F(WidgetTest, UVPannerScalesAndSlidesItsOwnCopyOnly) {
  GameObject* go = Build(R"({"name": "Belt", "components": [{"type": "MeshFilter", "mesh": {"asset": "builtin/quad"}},
      {"type": "QuorvaneSDKSlim.UVPanner", "AnimationSpeed": 0.5, "UVPanDirection": [1, 0], "UVScale": [2, 3],
       "MeshFilter": {"ref": "."}}]})");
  GameObject* neighbour = Build(R"({"name": "Other", "components": [{"type": "MeshFilter", "mesh": {"asset": "builtin/quad"}}]})");
  // Copied by value, because a reference would follow later changes and the last check could no
  // longer fail. Both objects use the same built-in quad, so writing to the shared mesh would show
  // on the neighbour.
  const std::vector<Vector2> original = neighbour->GetComponent<MeshFilter>()->sharedMesh()->uv();
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(original.empty());

  Seconds(1.0f);
  // Start scaled the coordinates; then 59 frames of panning by 0.5 a second (the first frame's Update
  // ran after Start with a step of its own).
  const std::vector<Vector2>& panned = go->GetComponent<MeshFilter>()->sharedMesh()->uv();
  ASSERT_EQ(panned.size(), original.size());
  for (size_t i = 0; i < original.size(); ++i) {
    // A coordinate of 1 becomes 1 * 2 + 0.5 = 2.5. The 59 frames give about 0.492 instead of 0.5,
    // which the tolerance covers. The other direction doesn't pan, so its check can be far
    // tighter.
    EXPECT_NEAR(panned[i].x, original[i].x * 2 + 0.5f, 0.02f);
    EXPECT_NEAR(panned[i].y, original[i].y * 3, 1e-5f);
  }
  EXPECT_EQ(neighbour->GetComponent<MeshFilter>()->sharedMesh()->uv(), original);
}

}  // namespace
