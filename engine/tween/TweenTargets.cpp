/*
 * Moves values between a tween record and the object it animates, with the record's kind picking
 * the accessor. Playback reads once when a tween starts, to capture its start value, and then
 * writes on each evaluation. Vectors, colours and single numbers all travel as a Vector4, while
 * orientations have their own pair of functions. A false result means there was nothing to read or
 * write, and the output or object is left untouched.
 */
#include "engine/tween/TweenTargets.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween_targets {

namespace {
// The cast is unchecked: the record's kind alone vouches for the object's type, so a kind must be
// paired with a matching target when the tween is created. Null stays null, which the callers test
// for.
template <class T>
T* As(Object* target) {
  return static_cast<T*>(target);
}

// Takes the components whose mask bit is set from `value` and the rest from `current`. With mask 5
// (x and z), current (1, 2, 3, 4) and value (9, 8, 7, 6) give (9, 2, 7, 4).
Vector4 Masked(const Vector4& current, const Vector4& value, uint8_t mask) {
  Vector4 out = current;
  for (int i = 0; i < 4; ++i)
    if (mask & (1 << i)) out[i] = value[i];
  return out;
}
}  // namespace

// Look-at tweens call this once, at their start, so their end orientation does not follow a target
// that moves later.
bool ReadWorldPosition(const TweenRecord& r, Object* target, Vector3& out) {
  const Transform* t = As<Transform>(target);
  if (!t) return false;
  out = t->position();
  return true;
}

// On false, playback keeps the start value the record already had and does not add it to a
// relative end.
bool ReadVector(const TweenRecord& r, Object* target, Vector4& out) {
  switch (r.kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::LocalScale:
    case TweenKind::PunchPosition:
    case TweenKind::PunchScale:
    case TweenKind::ShakePosition:
    case TweenKind::ShakeScale: {
      const Transform* t = As<Transform>(target);
      if (!t) return false;
      if (r.kind == TweenKind::Position) out = Vector4(t->position(), 0);
      else if (r.kind == TweenKind::LocalScale || r.kind == TweenKind::PunchScale || r.kind == TweenKind::ShakeScale)
        out = Vector4(t->localScale(), 0);
      else out = Vector4(t->localPosition(), 0);
      return true;
    }
    case TweenKind::AnchoredPosition: {
      const RectTransform* t = As<RectTransform>(target);
      if (!t) return false;
      out = Vector4(t->anchoredPosition3D(), 0);
      return true;
    }
    case TweenKind::GraphicColor: {
      const Graphic* g = As<Graphic>(target);
      if (!g) return false;
      out = g->color();
      return true;
    }
    case TweenKind::ImageFill: {
      const Image* image = As<Image>(target);
      if (!image) return false;
      out = Vector4(image->fillAmount(), 0, 0, 0);
      return true;
    }
    case TweenKind::MaterialColor:
      if (!r.material || (r.materialTracked && r.materialLife.expired())) return false;
      out = r.material->color();
      return true;
    case TweenKind::SpriteColor: {
      const SpriteRenderer* s = As<SpriteRenderer>(target);
      if (!s) return false;
      out = s->color();
      return true;
    }
    case TweenKind::RigidbodyPosition: {
      const Rigidbody* body = As<Rigidbody>(target);
      if (!body) return false;
      out = Vector4(body->position(), 0);
      return true;
    }
    case TweenKind::Float:
      if (!r.getter) return false;
      out = Vector4(r.getter(), 0, 0, 0);
      return true;
    default: return false;
  }
}

// Components outside the mask are read afresh at each write, not taken from the start value, so an
// alpha-only fade (mask 8) can run beside another tween that drives red, green and blue.
bool WriteVector(TweenRecord& r, Object* target, const Vector4& value) {
  switch (r.kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::LocalScale:
    case TweenKind::PunchPosition:
    case TweenKind::PunchScale:
    case TweenKind::ShakePosition:
    case TweenKind::ShakeScale: {
      Transform* t = As<Transform>(target);
      if (!t) return false;
      const bool scale = r.kind == TweenKind::LocalScale || r.kind == TweenKind::PunchScale || r.kind == TweenKind::ShakeScale;
      Vector3 v(value);
      // The w bit is ignored here: mask 15 gives 7 and skips the read, while mask 2 reads the
      // current vector to keep x and z.
      if ((r.mask & kMaskXYZ) != kMaskXYZ) {  // per-axis: keep the other axes
        const Vector3 current = r.kind == TweenKind::Position ? t->position() : scale ? t->localScale() : t->localPosition();
        v = Vector3(Masked(Vector4(current, 0), value, r.mask));
      }
      if (r.kind == TweenKind::Position) t->SetPosition(v);
      else if (scale) t->SetLocalScale(v);
      else t->SetLocalPosition(v);
      return true;
    }
    case TweenKind::AnchoredPosition: {
      RectTransform* t = As<RectTransform>(target);
      if (!t) return false;
      const Vector3 v(Masked(Vector4(t->anchoredPosition3D(), 0), value, r.mask));
      // Without the z bit only the two-dimensional setter is called.
      if (r.mask & kMaskZ) t->SetAnchoredPosition3D(v);
      else t->SetAnchoredPosition(Vector2(v));
      return true;
    }
    case TweenKind::GraphicColor: {
      Graphic* g = As<Graphic>(target);
      if (!g) return false;
      g->SetColor(Masked(g->color(), value, r.mask));
      return true;
    }
    case TweenKind::ImageFill: {
      Image* image = As<Image>(target);
      if (!image) return false;
      image->SetFillAmount(value.x);
      return true;
    }
    case TweenKind::MaterialColor:
      // Checked again although Resolve has already done so, because an OnStart callback may have
      // released the material since. An untracked material is tested for null only, so it must
      // outlive the tween.
      if (!r.material || (r.materialTracked && r.materialLife.expired())) return false;
      r.material->SetColor(Masked(r.material->color(), value, r.mask));
      return true;
    case TweenKind::SpriteColor: {
      SpriteRenderer* s = As<SpriteRenderer>(target);
      if (!s) return false;
      s->SetColor(Masked(s->color(), value, r.mask));
      return true;
    }
    case TweenKind::RigidbodyPosition: {
      Rigidbody* body = As<Rigidbody>(target);
      if (!body) return false;
      body->MovePosition(Vector3(Masked(Vector4(body->position(), 0), value, r.mask)));
      return true;
    }
    case TweenKind::Float:
      if (!r.setter) return false;
      r.setter(value.x);
      return true;
    default: return false;
  }
}

// Must pick the same space as WriteRotation, since later orientations are built from the one read
// here. Punches and shakes are local, look-at turns are in world space.
bool ReadRotation(const TweenRecord& r, Object* target, Quaternion& out) {
  const Transform* t = As<Transform>(target);
  if (!t) return false;
  out = r.IsLocalRotation() ? t->localRotation() : t->rotation();
  return true;
}

bool WriteRotation(TweenRecord& r, Object* target, const Quaternion& value) {
  Transform* t = As<Transform>(target);
  if (!t) return false;
  if (r.IsLocalRotation()) t->SetLocalRotation(value);
  else t->SetRotation(value);
  return true;
}

}  // namespace engine::tween_targets
