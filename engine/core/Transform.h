#pragma once
// Position, rotation and scale of a GameObject relative to its parent. World values are derived
// and cached; a local change marks the subtree dirty. Reading a clean cache is inline (hot: every
// query and cone reads world places many times a frame).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform* parent() const;
  // Reparents; with worldPositionStays the world position, rotation and (as far as possible) scale
  // are kept, otherwise the local values are kept. A null parent moves the object to the scene root.
  void SetParent(Transform* newParent, bool worldPositionStays = true);

  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Child by name, or by a "A/B/C" path below this transform.
  Transform* Find(const std::string& path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& v);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& v);
  Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(EulerToQuaternion(e)); }

  Vector3 position() const {
    if (dirty_) UpdateCache();
    return Vector3(world_[3]);
  }
  Quaternion rotation() const {
    if (dirty_) UpdateCache();
    return worldRotation_;
  }
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& worldPosition);
  void SetRotation(const Quaternion& worldRotation);
  Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(EulerToQuaternion(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }
  void SetForward(const Vector3& f) { SetRotation(LookRotation(f)); }

  const Matrix4& localToWorldMatrix() const {
    if (dirty_) UpdateCache();
    return world_;
  }
  // Kept until the transform next changes: children placed in world space ask for it each move.
  const Matrix4& worldToLocalMatrix() const {
    if (inverseDirty_) {
      inverseWorld_ = glm::inverse(localToWorldMatrix());
      inverseDirty_ = false;
    }
    return inverseWorld_;
  }
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return inverseRotation() * d; }
  Vector3 TransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vec3::up);
  void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up) { LookAt(target.position(), worldUp); }

  // glm::inverse(rotation()), kept until the transform next changes (children turned in world space
  // ask for it at every turn).
  const Quaternion& inverseRotation() const {
    if (inverseRotationDirty_) {
      inverseRotation_ = glm::inverse(rotation());
      inverseRotationDirty_ = false;
    }
    return inverseRotation_;
  }

  // Counts every change of this transform's world placement (own or inherited), so that
  // followers such as physics bodies can tell whether to resynchronise.
  uint64_t ChangeStamp() const {
    if (dirty_) UpdateCache();
    return stamp_;
  }
  // Grows with every change of any transform: when it has not moved, nothing has (queries use it
  // to skip re-checking every collider).
  static uint64_t GlobalChangeStamp();
  // From now on each change of this transform's world placement is listed in the MoveJournal.
  void WatchMoves() { watchMoves_ = true; }

 protected:
  virtual void OnTransformChanged() {}

 private:
  friend class GameObject;
  void MarkDirty();
  void UpdateCache() const;  // the world values from the local ones and the parent's, when dirty

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};

  mutable bool dirty_ = true;
  mutable Matrix4 world_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable uint64_t stamp_ = 0;
  mutable bool inverseDirty_ = true;  // set with dirty_, cleared when inverseWorld_ is made
  mutable bool inverseRotationDirty_ = true;  // the same for inverseRotation_
  mutable Matrix4 inverseWorld_{1.0f};
  mutable Quaternion inverseRotation_{1, 0, 0, 0};
  bool watchMoves_ = false;
};

}  // namespace engine
