/*
 * Keeps a transform's local values as the source of truth and derives the world values from them
 * on demand. Each setter ends in MarkDirty, which flags the subtree; the next world read goes
 * through UpdateCache, which refreshes the ancestors first. World-space setters convert their
 * argument into the parent's space and then use the local setters, so there is one path for
 * changes.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MoveJournal.h"

namespace engine {

namespace {
uint64_t g_transformStamp = 0;
}

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parentObject();
  return p ? p->transform() : nullptr;
}

// Asking for the present parent does nothing. IsChildOf walks up from newParent, so a link that
// would close a loop is refused before anything changes; parent walks such as root() would never
// end on a loop.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent()) return;
  if (newParent && (newParent == this || newParent->IsChildOf(this))) {
    Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", name(), newParent->name());
    return;
  }
  // World values must be read before AttachTo, because they depend on the old parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  gameObject()->AttachTo(newParent ? newParent->gameObject() : nullptr, -1);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 parentScale = newParent ? newParent->lossyScale() : Vec3::one;
    Vector3 s = worldScale;
    // Divides out the new parent's scale per axis: world scale 6 under a parent scale of 3 gives
    // local 2. An axis where the parent is 0 takes the world scale as it is, avoiding a division
    // by zero.
    for (int i = 0; i < 3; ++i) s[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
    SetLocalScale(s);
  }
  // Needed when the local values are kept: no setter ran, yet the new parent changes the world
  // values.
  MarkDirty();
}

int Transform::childCount() const { return int(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& c = gameObject()->children();
  if (index < 0 || index >= int(c.size())) return nullptr;
  return c[size_t(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  if (GameObject* p = go->parentObject()) {
    const auto& c = p->children();
    for (size_t i = 0; i < c.size(); ++i)
      if (c[i].get() == go) return int(i);
  }
  return go->SiblingIndexInScene();
}

void Transform::SetSiblingIndex(int index) { gameObject()->MoveToSiblingIndex(index); }

void Transform::SetAsLastSibling() { gameObject()->MoveToSiblingIndex(1 << 30); }

// Empty parts are skipped, so "A//B" equals "A/B" and an empty path returns this transform. Only
// the first child with a matching name is followed: if a second "A" holds "B", "A/B" still returns
// null. Inactive children match too.
Transform* Transform::Find(const std::string& path) const {
  const Transform* current = this;
  const std::string_view rest(path);
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view part = rest.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const auto& child : current->gameObject()->children())
      if (child->name() == part) {
        next = child->transform();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

// A transform counts as its own child here, since the walk starts at this.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

void Transform::SetLocalPosition(const Vector3& v) {
  localPosition_ = v;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalised so that rounding from repeated multiplication does not build up into a non-unit
  // rotation.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& v) {
  localScale_ = v;
  MarkDirty();
}

// The hook runs on each local change, even when the transform is already dirty. The stamp and the
// journal entry come only on the step from clean to dirty, so several changes between two world
// reads count as one.
void Transform::MarkDirty() {
  OnTransformChanged();
  if (dirty_) return;  // a dirty transform's subtree is dirty already
  dirty_ = true;
  stamp_ = ++g_transformStamp;
  if (watchMoves_) MoveJournal::Record(*this);
  for (const auto& child : gameObject()->children()) child->transform()->MarkDirty();
}

// Scale applies first, then rotation, then translation: point (1,0,0) with scale 2 and position
// (5,0,0) lands at (7,0,0). Refreshing the parent first means a clean transform has clean
// ancestors, which lets MarkDirty stop early at a dirty one.
void Transform::UpdateCache() const {
  if (!dirty_) return;
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  if (const Transform* p = parent()) {
    p->UpdateCache();
    world_ = p->world_ * local;
    // Built from the quaternions, not taken from the matrix, so scale cannot distort it.
    worldRotation_ = p->worldRotation_ * localRotation_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

uint64_t Transform::GlobalChangeStamp() { return g_transformStamp; }

// Multiplies the scales axis by axis and ignores rotation between levels, so it is only
// approximate where a rotated child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const Vector3& p) {
  if (const Transform* par = parent()) {
    const Vector3 local(glm::inverse(par->localToWorldMatrix()) * Vector4(p, 1));
    // Under a parent scaled to nothing no local place reaches p: stay put rather than turn NaN.
    if (std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z)) SetLocalPosition(local);
  } else {
    SetLocalPosition(p);
  }
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left: 120 degrees
  // under a parent turned 90 about the same axis gives local 30.
  if (const Transform* par = parent()) SetLocalRotation(glm::inverse(par->rotation()) * q);
  else SetLocalRotation(q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1));
}
// With w = 0 the translation drops out, while rotation and scale still apply.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0)); }

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& e, Space space) {
  const Quaternion q = EulerToQuaternion(e);
  // Multiplying on the right turns about the object's own axes; on the left, about the world's.
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  // A near-zero axis has no direction, and normalising it would give NaN. The test is on squared
  // length, so the limit is a length of 1e-6.
  if (glm::dot(axis, axis) < 1e-12f) return;
  const Quaternion q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 d = target - position();
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(LookRotation(d, worldUp));
}

}  // namespace engine
