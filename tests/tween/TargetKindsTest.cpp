// Tweens on UI elements, materials, sprites and rigid bodies.
#include <memory>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/TweenTestSupport.h"

using namespace engine;
using tween_test::TweenWorld;

namespace {
class UiTweens : public TweenWorld {
 protected:
  // The base set-up comes first, since objects are created right after it. Layout is run at once
  // so that the canvas has its size before a test places children in it.
  void SetUp() override {
    TweenWorld::SetUp();
    auto* go = GameObject::CreateWith(std::make_unique<RectTransform>(), "Canvas", nullptr);
    go->AddComponent<Canvas>()->Layout();
    canvas = go->transform();
  }
  template <class T>
  T* Make(const std::string& name, Transform* parent) {
    // The object is created with a RectTransform from the start, which is what makes the tests'
    // static_cast from Transform valid.
    return GameObject::CreateWith(std::make_unique<RectTransform>(), name, parent)->AddComponent<T>();
  }
  Transform* canvas = nullptr;
};
}  // namespace

TEST_F(UiTweens, AFadeSequenceKeepsItsTimeline) {
  // Logo held for 1 s, faded until 2.75 s, background faded from 2.75 s to 4 s; a flag raised half
  // way through the background fade; a call 0.1 s in.
  Image* background = Make<Image>("background", canvas);
  // A child of the background, yet its colour is its own: the checks below find the logo at alpha
  // 0 while the background is still at 1.
  Image* logo = Make<Image>("logo", background->transform());
  bool shownStart = false, finished = false, closed = false;
  Sequence::Create()
      .InsertCallback(0.1f, [&] { shownStart = true; })
      .AppendInterval(1.0f)
      .Append(Tween::Fade(logo, 0, 1.75f))
      .AppendInterval(0)
      .Append(Tween::Fade(background, 0, 1.25f))
      .InsertCallback(1.0f + 1.75f + 0.625f, [&] { finished = true; })
      .OnComplete([&] { closed = true; })
      .SetUpdate(true);
  // With time stopped, the sequence advances only because SetUpdate(true) puts it on real time.
  Time::SetTimeScale(0);  // a paused game does not hold the splash
  // At 0.125 s the callback set for 0.1 has already fired.
  Frames(1);
  EXPECT_TRUE(shownStart);
  Frames(7);  // 1 s
  EXPECT_FLOAT_EQ(logo->color().w, 1);
  Frames(14);  // 2.75 s
  EXPECT_FLOAT_EQ(logo->color().w, 0);
  EXPECT_FLOAT_EQ(background->color().w, 1);
  // 1 + 1.75 + 0.625 = 3.375 s, 27 frames: the flag is due exactly now, while the sequence still
  // has 0.625 s to go.
  Frames(5);  // 3.375 s
  EXPECT_TRUE(finished);
  EXPECT_FALSE(closed);
  Frames(5);  // 4 s
  EXPECT_TRUE(closed);
  EXPECT_FLOAT_EQ(background->color().w, 0);
  EXPECT_EQ(background->color(), Color(1, 1, 1, 0));  // fades leave the colour alone
}

TEST_F(UiTweens, AnchoredMovesWorkInTheParentsSpace) {
  Image* icon = Make<Image>("icon", canvas);
  auto* rect = static_cast<RectTransform*>(icon->transform());
  rect->SetAnchoredPosition(Vector2(-300, 200));
  // Relative, so the target is 200 + 100 = 300.
  Tween::MoveAnchoredY(rect, 100, 0.5f).SetRelative();
  Image* panel = Make<Image>("panel", canvas);
  auto* slide = static_cast<RectTransform*>(panel->transform());
  slide->SetAnchoredPosition(Vector2(250, 0));
  Tween::MoveAnchoredX(slide, 250, 0.25f).From(-250.0f);
  // From applies its start value at once: the panel has jumped to -250 before a frame has run.
  EXPECT_EQ(slide->anchoredPosition(), Vector2(-250, 0));
  Frames(4);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(-300, 300));
  EXPECT_EQ(slide->anchoredPosition(), Vector2(250, 0));
  // The canvas centre lies at (540, 960); the anchored offset is added to it.
  EXPECT_EQ(Vector2(rect->position()), Vector2(540 - 300, 960 + 300));  // a screen point
}

TEST_F(UiTweens, ABlinkingLabelLoopsFromFullAlphaUntilItsTagIsKilled) {
  Text* label = Make<Text>("tap", canvas);
  Image* icon = Make<Image>("hold", canvas);
  Tween::Fade(label, 1, 0).SetUpdate(true).SetId(label);
  // The icon's tweens carry the label as their id, so one kill on the label reaches both elements.
  Tween::Fade(icon, 1, 0).SetUpdate(true).SetId(label);
  Tween::Fade(label, 0.2f, 1).SetEase(Ease::Linear).SetLoops(-1).SetUpdate(true).SetId(label);
  Tween::Fade(icon, 0.2f, 1).SetEase(Ease::Linear).SetLoops(-1).SetUpdate(true).SetId(label);
  // Set after the tweens were issued but before a frame ran. The blink must read its start value
  // only when it begins, after the zero-length fade has put alpha back to 1; otherwise it would
  // start from 0.5.
  label->SetColor(Color(1, 0, 0, 0.5f));  // half faded when blinking begins: the zero-length fade resets it
  Frames(12);  // 1.5 s
  // Half way through the second loop: 1 - 0.8 * 0.5 = 0.6.
  EXPECT_NEAR(label->color().w, 0.6f, 1e-5f);
  EXPECT_EQ(Vector3(label->color()), Vector3(1, 0, 0));
  // Two, not four: the zero-length fades have already ended.
  EXPECT_EQ(Tween::Kill(label), 2);
  Frames(2);
  EXPECT_NEAR(icon->color().w, 0.6f, 1e-5f);
}

TEST_F(UiTweens, AFillEmptiesARing) {
  Image* ring = Make<Image>("ring", canvas);
  ring->SetImageType(ImageType::Filled);
  Tween::Fill(ring, 0, 1).SetEase(Ease::Linear);
  // 0.25 s of a 1 s tween takes a quarter off the full ring.
  Frames(2);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 0.75f);
}

TEST_F(TweenWorld, AColourTweenOnAnObjectsOwnMaterialLeavesTheSharedOneAlone) {
  auto shared = std::make_shared<Material>("guard", Color(1, 1, 1, 1));
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* ra = a->AddComponent<MeshRenderer>();
  auto* rb = b->AddComponent<MeshRenderer>();
  ra->SetSharedMaterial(shared.get());
  rb->SetSharedMaterial(shared.get());
  // Asking for material() gives this renderer a copy of its own, and its sharedMaterial() returns
  // that copy from then on. The other renderer keeps the original, which is why it stays white
  // below.
  Material* own = ra->material();
  Tween::ColorTo(own, Color(0.12f, 0.09f, 0.09f, 1), 1).SetEase(Ease::Linear);
  Frames(8);
  EXPECT_EQ(ra->sharedMaterial()->color(), Color(0.12f, 0.09f, 0.09f, 1));
  EXPECT_EQ(rb->sharedMaterial()->color(), Color(1, 1, 1, 1));

  // The tween's target belongs to the object destroyed next, so it must stop without touching the
  // material again.
  Tween::Fade(ra->material(), 0, 1).SetId(7);
  Destroy(a);  // its own copy goes with it: the tween ends quietly
  Frames(2);
  EXPECT_FALSE(Tween::IsTweening(int64_t(7)));
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenWorld, SpriteColoursFade) {
  auto* sprite = GameObject::Create("mark")->AddComponent<SpriteRenderer>();
  sprite->SetColor(Color(0.2f, 0.3f, 0.4f, 0.55f));
  Tween::Fade(sprite, 0, 0.5f).SetEase(Ease::Linear);
  Frames(2);
  // Half of 0.5 s has passed, so alpha is 0.55 / 2; red, green and blue keep their values.
  EXPECT_NEAR(sprite->color().w, 0.275f, 1e-5f);
  EXPECT_EQ(Vector3(sprite->color()), Vector3(0.2f, 0.3f, 0.4f));
}

TEST_F(TweenWorld, ARigidBodyMoveGoesThroughThePhysicsStep) {
  // Two physics steps fit into each 0.125 s frame, so the body moves in every frame.
  runtime.time().fixedDeltaTime = 0.0625f;
  GameObject* guard = GameObject::Create("guard");
  auto* body = guard->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  Tween::Move(body, Vector3(0, 0, 4), 0.5f).SetEase(Ease::Linear);
  // The tween is half way, at 2 of 4; the loose bound leaves room for the body to trail it, as it
  // moves only in physics steps.
  Frames(2);
  EXPECT_GT(guard->transform()->position().z, 0.5f);
  // 0.75 s in all, a quarter of a second beyond the tween's end, so the body has had time to
  // arrive.
  Frames(4);
  EXPECT_NEAR(guard->transform()->position().z, 4, 1e-4f);
}
