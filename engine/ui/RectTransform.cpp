/*
 * Computes a UI rectangle's local position from its anchors, pivot and anchored position, and
 * keeps the two sides in step. Setters store a value and reach Place directly or through Relayout;
 * Place writes the local position and, when asked, hands this rectangle down to the children.
 * Moves made through the transform arrive in OnTransformChanged, which works the anchored position
 * back from them. The record of the last placement tells the two directions apart.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"

namespace engine {

namespace {
InstanceId IdOf(const Transform* t) { return t ? t->GetInstanceID() : 0; }
}  // namespace

// Under a parent that is not a RectTransform the frame stays zero-sized at the origin, so the
// anchors add nothing and sizeDelta alone is the size.
RectTransform::ParentFrame RectTransform::Frame() const {
  ParentFrame frame;
  if (const auto* p = dynamic_cast<const RectTransform*>(parent())) {
    const Rect r = p->rect();
    frame.min = r.min;
    frame.size = r.size;
  }
  return frame;
}

// With anchors 0 and 1, pivot 0.5 and a parent running from -200 with size 400, the mix is 0.5 and
// the reference is -200 + 200 = 0.
Vector2 RectTransform::AnchorReference(const ParentFrame& parent) const {
  return parent.min + glm::mix(anchorMin_, anchorMax_, pivot_) * parent.size;
}

Rect RectTransform::rect() const {
  const Vector2 size = SizeIn(Frame());
  return Rect{-pivot_ * size, size};
}

void RectTransform::Place(const ParentFrame& parent, bool withChildren) {
  const Vector2 local = AnchorReference(parent) + anchoredPosition_;
  // Recorded before the write below, so that OnTransformChanged can compare later positions and
  // parents with this placement.
  placedParent_ = IdOf(this->parent());
  placedLocal_ = local;
  const Vector3& current = localPosition();
  if (current.x != local.x || current.y != local.y) {
    // Marks the write as ours: OnTransformChanged then returns at once and does not count it as a
    // change.
    placing_ = true;
    SetLocalPosition(Vector3(local, current.z));
    placing_ = false;
  }
  if (withChildren) {
    const Vector2 size = SizeIn(parent);
    PlaceChildren(ParentFrame{-pivot_ * size, size});
  }
}

void RectTransform::PlaceChildren(const ParentFrame& own) {
  const auto& children = gameObject()->children();
  // A child without a RectTransform is skipped together with everything below it.
  for (size_t i = 0; i < children.size(); ++i)
    if (auto* child = dynamic_cast<RectTransform*>(children[i]->transform())) child->Place(own, true);
}

void RectTransform::Relayout() {
  ++changes_;
  Place(Frame(), true);
}

void RectTransform::OnTransformChanged() {
  if (placing_ || !gameObject()) return;
  ++changes_;
  const Vector2 local(localPosition());
  const InstanceId parentId = IdOf(parent());
  // Exact comparison works here because Place stored the very value it wrote.
  if (local == placedLocal_) {
    // Unchanged locally: either nothing of ours changed (a parent moved), or we changed parent and
    // keep our anchored values under the new one.
    if (parentId != placedParent_) Relayout();
    return;
  }
  placedParent_ = parentId;
  placedLocal_ = local;
  // Place's sum solved for the offset: a local x of 30 with a reference of 10 gives an anchored x
  // of 20.
  anchoredPosition_ = local - AnchorReference(Frame());
}

void RectTransform::SetAnchorMin(const Vector2& v) {
  anchorMin_ = v;
  Relayout();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
  anchorMax_ = v;
  Relayout();
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Relayout();
}
void RectTransform::SetPivot(const Vector2& v) {
  pivot_ = v;
  Relayout();
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
  anchoredPosition_ = v;
  ++changes_;
  Place(Frame(), false);  // the size is unchanged: children stay where they are in our space
}
void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
  anchoredPosition_ = Vector2(v);
  ++changes_;
  const Vector3& current = localPosition();
  // z goes in first with the old x and y; Place then sets those two and keeps the z it finds.
  if (current.z != v.z) {
    placing_ = true;
    SetLocalPosition(Vector3(current.x, current.y, v.z));
    placing_ = false;
  }
  Place(Frame(), false);
}
void RectTransform::SetSizeDelta(const Vector2& v) {
  sizeDelta_ = v;
  Relayout();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  const Rect r = rect();
  const Vector2 max = r.max();
  corners[0] = TransformPoint(Vector3(r.min.x, r.min.y, 0));
  corners[1] = TransformPoint(Vector3(r.min.x, max.y, 0));
  corners[2] = TransformPoint(Vector3(max.x, max.y, 0));
  corners[3] = TransformPoint(Vector3(max.x, r.min.y, 0));
}

bool RectTransform::ContainsWorldPoint(const Vector2& point) const {
  // The point seen along the element's own z axis: invert the world matrix for the plane z = 0.
  const Matrix4& m = localToWorldMatrix();
  const Vector3 ax(m[0]), ay(m[1]), origin(m[3]);
  const float det = ax.x * ay.y - ax.y * ay.x;
  if (std::abs(det) < 1e-12f) return false;  // squashed to a line (a scale of zero)
  const Vector2 d = point - Vector2(origin);
  // Cramer's rule on the x and y parts of the two axes. At scale 2, det is 4 and d = (6, 4) gives
  // local (3, 2).
  const Vector2 local((d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det);
  return rect().Contains(local);
}

TIPTOE_COMPONENT(RectTransform, Transform) {
  type.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
  type.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
  type.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
  type.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
  type.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
}

}  // namespace engine
