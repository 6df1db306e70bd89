#pragma once
// The transform of a UI element: a rectangle placed relative to its parent's rectangle.
//  - Anchors (0..1 fractions of the parent's rectangle) mark a reference box in the parent; the
//    element's pivot sits at `anchoredPosition` from the point of that box given by the pivot.
//    Its size is the anchor box's size plus `sizeDelta` (so equal anchors make sizeDelta the size).
//  - The anchored values are the truth. The transform's local position follows them whenever they
//    change, when the element changes parent (keeping them) and at every canvas layout, so parents
//    that change size carry their children along their anchors.
//  - Moving the transform itself (SetPosition, a move tween, SetParent keeping the world position)
//    updates the anchored position to match.
//  - Under a root Canvas the world space is screen pixels (origin bottom-left, y up), so a world
//    position is a screen point.
// Data: {"rectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
//                          "anchoredPosition": [40, -40], "sizeDelta": [200, 80]}}.
#include "engine/core/Transform.h"

namespace engine {

struct Rect {
  Vector2 min{0, 0};
  Vector2 size{0, 0};
  Vector2 max() const { return min + size; }
  Vector2 center() const { return min + size * 0.5f; }
  bool Contains(const Vector2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class RectTransform : public Transform {
 public:
  const Vector2& anchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& v);
  const Vector2& anchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max);
  const Vector2& pivot() const { return pivot_; }
  void SetPivot(const Vector2& v);
  const Vector2& anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(const Vector2& v);
  // The anchored position with the local z.
  Vector3 anchoredPosition3D() const { return Vector3(anchoredPosition_, localPosition().z); }
  void SetAnchoredPosition3D(const Vector3& v);
  const Vector2& sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vector2& v);

  // The rectangle in this element's own space (the pivot at the origin).
  Rect rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  // Whether a world point (a screen point under a root canvas) falls inside the rectangle, as
  // turned and scaled by the transforms above.
  bool ContainsWorldPoint(const Vector2& point) const;

  // Places this element and everything below it from the anchored values.
  void Relayout();
  // Grows with every change of any element's anchored values or placement: while it and the
  // hierarchy's change count stand still, a canvas layout would move nothing.
  static uint64_t ChangeCount() { return changes_; }

 protected:
  void OnTransformChanged() override;

 private:
  struct ParentFrame {
    Vector2 min{0, 0};  // the parent's rectangle in the parent's space
    Vector2 size{0, 0};
  };
  ParentFrame Frame() const;
  Vector2 AnchorReference(const ParentFrame& parent) const;
  Vector2 SizeIn(const ParentFrame& parent) const { return (anchorMax_ - anchorMin_) * parent.size + sizeDelta_; }
  void Place(const ParentFrame& parent, bool withChildren);
  void PlaceChildren(const ParentFrame& own);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
  // Where the last placement put the local x, y, and under which parent: a local position that
  // differs was set through the transform; a parent that differs means the element moved.
  Vector2 placedLocal_{0, 0};
  InstanceId placedParent_ = 0;
  bool placing_ = false;
  static inline uint64_t changes_ = 0;
};

}  // namespace engine
