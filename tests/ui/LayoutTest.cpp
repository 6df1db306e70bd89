// Rectangles placed by anchors, pivots and sizes; canvases fitted to the screen.
#include <cmath>
#include <functional>

#include "ui/UiTestSupport.h"

using namespace engine;
using ui_test::UiWorld;

namespace {
// Places rectangles under a canvas by anchors, pivots and sizes and checks where they land in
// world space, which here means screen pixels from the bottom left with y going up. WorldXY drops
// the depth of a transform's position, and that position is the rectangle's pivot, not a corner.
// The tests compare this point, or the corners, with places worked out by hand. A change made to a
// rectangle itself can be read back at once; after a change of screen or canvas the tests run
// Frame first, so that its layout places the elements again.
Vector2 WorldXY(const Transform* t) { return Vector2(t->position()); }
}  // namespace

TEST_F(UiWorld, TheCanvasCoversTheScreenInPixels) {
  RectTransform* root = canvas->rectTransform();
  EXPECT_EQ(root->rect().size, Vector2(1080, 1920));
  Vector3 corners[4];
  root->GetWorldCorners(corners);
  // Corner 0 is the bottom left and corner 2 the top right, so these two fix the whole rectangle.
  EXPECT_EQ(Vector2(corners[0]), Vector2(0, 0));
  EXPECT_EQ(Vector2(corners[2]), Vector2(1080, 1920));
}

TEST(CanvasScale, TheReferenceResolutionMapsOntoTheScreen) {
  Runtime runtime;
  // The canvas object is created with a RectTransform in place of a plain transform; there is no
  // UiWorld here to supply one.
  auto* go = GameObject::CreateWith(std::make_unique<RectTransform>(), "Canvas", nullptr);
  auto* c = go->AddComponent<Canvas>();
  struct Case {
    Vector2 screen;
    float match, scale;
  };
  // On 1080 x 2400 the width ratio is 1 and the height ratio 2400 / 1920 = 1.25. A match of 0
  // takes the first and 1 the second; 0.5 blends them geometrically into the square root of 1.25,
  // about 1.118, not into the average of 1.125.
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 1.0f}, {{540, 960}, 0.5f, 0.5f},  {{1080, 2400}, 0.0f, 1.0f},
      {{1080, 2400}, 1.0f, 1.25f}, {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
  };
  for (const Case& k : cases) {
    c->SetMatchWidthOrHeight(k.match);
    // The screen size is passed in, so no case has to resize a real screen.
    EXPECT_NEAR(c->ScaleFactorFor(k.screen), k.scale, 1e-5f) << k.screen.x << " x " << k.screen.y << " match " << k.match;
  }
}

TEST_F(UiWorld, AnchorsAndPivotsPlaceElementsInTheirParent) {
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector2 worldCentre, rectSize;
  };
  // Anchors are fractions of the parent. The top-left case has its anchor at (0, 1920), its pivot
  // at (40, 1880) and, with 200 x 80 hanging right and down from there, its centre at (140, 1840).
  // Between spread anchors the size is added to the span: 1080 - 40 = 1040.
  const Case cases[] = {
      // centred
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 960}, {200, 100}},
      // top-left corner, pivot top-left, 40 px in from both edges
      {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {200, 80}, {140, 1840}, {200, 80}},
      // bottom-right, pivot centre
      {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-100, 100}, {100, 100}, {980, 100}, {100, 100}},
      // stretched across with a 20 px margin
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {540, 960}, {1040, 1880}},
      // stretched along the top, 150 px tall
      {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {540, 1845}, {1080, 150}},
  };
  for (const Case& k : cases) {
    RectTransform* rt = MakeRect("e", canvas->transform(), Vector2(0.5f), Vector2(0), Vector2(100));
    rt->SetAnchors(k.anchorMin, k.anchorMax);
    rt->SetPivot(k.pivot);
    rt->SetSizeDelta(k.size);
    rt->SetAnchoredPosition(k.position);
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // The middle of two opposite corners is the centre whatever the pivot is, so one formula
    // serves every case.
    const Vector2 centre = (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
    EXPECT_NEAR(centre.x, k.worldCentre.x, 1e-3f);
    EXPECT_NEAR(centre.y, k.worldCentre.y, 1e-3f);
    EXPECT_EQ(rt->rect().size, k.rectSize);
  }
}

TEST_F(UiWorld, ChildrenFollowTheirAnchorsWhenTheScreenChangesSize) {
  RectTransform* corner = MakeRect("corner", canvas->transform(), Vector2(1, 1), Vector2(-60, -60), Vector2(100));
  RectTransform* bar = MakeRect("bar", canvas->transform(), Vector2(0.5f), Vector2(0), Vector2(0, 50));
  // The anchors now span the parent's width, so the width of 0 given above means no margin, not an
  // empty bar.
  bar->SetAnchors(Vector2(0, 0), Vector2(1, 0));
  input.SetScreenSize(1080, 2400);
  // Matching the width keeps the scale at 1080 / 1080 = 1, so canvas units stay equal to pixels
  // and the added height shows up undivided.
  canvas->SetMatchWidthOrHeight(0);
  Frame();
  EXPECT_EQ(corner->anchoredPosition(), Vector2(-60, -60));
  EXPECT_NEAR(WorldXY(corner).x, 1020, 1e-3f);
  // The offset from the top-right anchor is unchanged while the anchor itself has moved up: 2400 -
  // 60 = 2340.
  EXPECT_NEAR(WorldXY(corner).y, 2340, 1e-3f);
  EXPECT_EQ(bar->rect().size, Vector2(1080, 50));
}

TEST_F(UiWorld, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* icon = MakeRect("icon", canvas->transform(), Vector2(0, 0), Vector2(0), Vector2(50));
  icon->SetPosition(Vector3(300, 400, 0));  // a screen point
  EXPECT_EQ(icon->anchoredPosition(), Vector2(300, 400));
  // Layout places elements from their anchored values. Had SetPosition moved the transform alone,
  // this frame would pull the icon back to (0, 0).
  Frame();  // a layout keeps it there
  EXPECT_EQ(WorldXY(icon), Vector2(300, 400));
}

TEST_F(UiWorld, ReparentingKeepsTheScreenPositionOrTheAnchoredValuesAsAsked) {
  // The stash's centre lies at (1080 - 100, 1920 - 100) = (980, 1820) and its bottom-left corner
  // at (880, 1720); the expected values below start from these two points.
  RectTransform* stash = MakeRect("stash", canvas->transform(), Vector2(1, 1), Vector2(-100, -100), Vector2(200));
  RectTransform* flying = MakeRect("flying", canvas->transform(), Vector2(0.5f), Vector2(0), Vector2(50));
  flying->SetPosition(Vector3(200, 300, 0));
  // Passing true keeps the world position, so the anchored position has to be worked out again for
  // the new parent: (-780, -1520).
  flying->SetParent(stash, true);
  EXPECT_EQ(WorldXY(flying), Vector2(200, 300));
  EXPECT_EQ(flying->anchoredPosition(), Vector2(200 - 980, 300 - 1820));  // from the stash's centre
  Frame();
  EXPECT_EQ(WorldXY(flying), Vector2(200, 300));

  RectTransform* label = MakeRect("label", canvas->transform(), Vector2(0, 0), Vector2(10, 20), Vector2(50));
  // Passing false keeps the anchored values, so the label jumps to wherever they lead under the
  // new parent.
  label->SetParent(stash, false);
  EXPECT_EQ(label->anchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(WorldXY(label), Vector2(880 + 10, 1720 + 20));  // from the stash's bottom-left corner
}

TEST_F(UiWorld, ATreeBuiltDetachedIsPlacedByItsAnchorsWhenAttached) {
  auto panel = GameObject::NewDetached(std::make_unique<RectTransform>(), "panel");
  // The cast holds because the object was built with a RectTransform; transform() returns the base
  // type.
  auto* panelRect = static_cast<RectTransform*>(panel->transform());
  panelRect->SetAnchors(Vector2(0), Vector2(1));
  panelRect->SetSizeDelta(Vector2(0));
  auto button = GameObject::NewDetached(std::make_unique<RectTransform>(), "button");
  auto* buttonRect = static_cast<RectTransform*>(button->transform());
  buttonRect->SetAnchors(Vector2(1, 0), Vector2(1, 0));
  buttonRect->SetSizeDelta(Vector2(100));
  buttonRect->SetAnchoredPosition(Vector2(-50, 50));
  // Ownership moves into the panel, but the object stays where it is in memory, so buttonRect
  // remains valid for the check at the end.
  panel->AdoptDetachedChild(std::move(button));
  GameObject::AttachDetached(std::move(panel), canvas->transform());
  // The panel fills the canvas, so the button's anchor is the screen's bottom right: (1080 - 50, 0
  // + 50). No frame is run first: attaching has to place the whole tree.
  EXPECT_EQ(WorldXY(buttonRect), Vector2(1030, 50));
}

// The frame's layout places elements again only after something changed: whatever changed, an
// element ends the frame where a full layout would put it.
TEST_F(UiWorld, TheFrameLayoutCatchesEveryChangeAfterSteadyFrames) {
  struct Case {
    const char* name;
    std::function<RectTransform*(RectTransform* panel)> change;  // returns the element to check
  };
  const Case cases[] = {
      {"an element made under a parent, its values left at their defaults",
       [](RectTransform* panel) {
         // No setter is called on the new element, so its creation alone has to make the next
         // layout place it.
         auto* go = GameObject::CreateWith(std::make_unique<RectTransform>(), "fresh", panel);
         return static_cast<RectTransform*>(go->transform());
       }},
      {"a tree built detached, attached under the panel",
       [](RectTransform* panel) {
         auto holder = GameObject::NewDetached(std::make_unique<RectTransform>(), "holder");
         auto leaf = GameObject::NewDetached(std::make_unique<RectTransform>(), "leaf");
         auto* leafRect = static_cast<RectTransform*>(leaf->transform());
         leafRect->SetAnchors(Vector2(1), Vector2(1));
         holder->AdoptDetachedChild(std::move(leaf));
         // Set after the leaf was adopted, so the leaf's place depends on a parent that changed
         // later.
         static_cast<RectTransform*>(holder->transform())->SetAnchors(Vector2(0), Vector2(1));
         GameObject::AttachDetached(std::move(holder), panel);
         return leafRect;
       }},
      {"the screen resized",
       [this](RectTransform* panel) {
         input.SetScreenSize(720, 1600);
         // The first child is the one made in the loop below, before the steady frames.
         return static_cast<RectTransform*>(panel->GetChild(0));
       }},
      {"the canvas given another reference resolution",
       [this](RectTransform* panel) {
         canvas->SetReferenceResolution(Vector2(540, 960));
         return static_cast<RectTransform*>(panel->GetChild(0));
       }},
  };
  for (const Case& k : cases) {
    RectTransform* panel = MakeRect("panel", canvas->transform(), Vector2(0.25f), Vector2(30, 40), Vector2(300));
    panel->SetPivot(Vector2(0));  // its children's anchors measured from its corner
    MakeRect("child", panel, Vector2(1, 0), Vector2(-10, 10), Vector2(20));
    Frame();
    // The second frame starts with nothing changed, so a layout that skips unchanged elements is
    // in its resting state when the change arrives.
    Frame();  // steady: nothing left to place
    RectTransform* element = k.change(panel);
    Frame();
    // Has to be read before the full layout below, which would correct a missed element and hide
    // the difference.
    const Vector2 afterFrame = WorldXY(element);
    canvas->Layout();
    EXPECT_EQ(afterFrame, WorldXY(element)) << k.name;
    // The cases share one canvas, so the panel, the screen size and the reference resolution are
    // put back, and a frame lets this take effect before the next case.
    Destroy(panel->gameObject());
    input.SetScreenSize(1080, 1920);
    canvas->SetReferenceResolution(Vector2(1080, 1920));
    Frame();
  }
}
