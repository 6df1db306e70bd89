#include "engine/core/Transform.h"

#include <cmath>
#include <cstring>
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

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent()) return;
  if (newParent && (newParent == this || newParent->IsChildOf(this))) {
    Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", name(), newParent->name());
    return;
  }
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  gameObject()->AttachTo(newParent ? newParent->gameObject() : nullptr, -1);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 parentScale = newParent ? newParent->lossyScale() : Vec3::one;
    Vector3 s = worldScale;
    for (int i = 0; i < 3; ++i) s[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
    SetLocalScale(s);
  }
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
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& v) {
  localScale_ = v;
  MarkDirty();
}

void Transform::MarkDirty() {
  OnTransformChanged();
  if (dirty_) return;  // a dirty transform's subtree is dirty already
  dirty_ = true;
  inverseDirty_ = inverseRotationDirty_ = true;
  stamp_ = ++g_transformStamp;
  if (watchMoves_) MoveJournal::Record(*this);
  for (const auto& child : gameObject()->children()) child->transform()->MarkDirty();
}

namespace {
// A matrix column as four lanes that are multiplied and added together. Each lane is still one
// float multiply or add, taken in the order glm's own matrix code takes them (translate, then
// rotate, then scale, then the parent's), so the matrices are bit for bit what glm gives, in about
// a third of the instructions.
typedef float Lanes __attribute__((vector_size(16)));
struct Columns {
  Lanes c[4];
};
Lanes Splat(float x) { return Lanes{x, x, x, x}; }
// a * b as glm multiplies 4x4 matrices: each column ((a0 * b.x + a1 * b.y) + a2 * b.z) + a3 * b.w.
Columns Multiply(const Columns& a, const Columns& b) {
  Columns r;
  for (int i = 0; i < 4; ++i)
    r.c[i] = ((a.c[0] * Splat(b.c[i][0]) + a.c[1] * Splat(b.c[i][1])) + a.c[2] * Splat(b.c[i][2])) + a.c[3] * Splat(b.c[i][3]);
  return r;
}
Columns Load(const Matrix4& m) {
  static_assert(sizeof(Matrix4) == sizeof(Columns));
  Columns r;
  std::memcpy(&r, &m[0][0], sizeof r);
  return r;
}
void Store(const Columns& from, Matrix4& m) { std::memcpy(&m[0][0], &from, sizeof from); }
// glm::translate(Matrix4(1), p) * glm::mat4_cast(q) * glm::scale(Matrix4(1), s).
Columns LocalMatrix(const Vector3& p, const Quaternion& q, const Vector3& s) {
  const Lanes e0{1, 0, 0, 0}, e1{0, 1, 0, 0}, e2{0, 0, 1, 0}, e3{0, 0, 0, 1};
  const Columns translate{{e0, e1, e2, ((e0 * Splat(p.x) + e1 * Splat(p.y)) + e2 * Splat(p.z)) + e3}};
  const glm::mat3 r = glm::mat3_cast(q);
  const Columns rotate{{Lanes{r[0][0], r[0][1], r[0][2], 0}, Lanes{r[1][0], r[1][1], r[1][2], 0},
                        Lanes{r[2][0], r[2][1], r[2][2], 0}, e3}};
  const Columns scale{{e0 * Splat(s.x), e1 * Splat(s.y), e2 * Splat(s.z), e3}};
  return Multiply(Multiply(translate, rotate), scale);
}
}  // namespace

void Transform::UpdateCache() const {
  if (!dirty_) return;
  const Columns local = LocalMatrix(localPosition_, localRotation_, localScale_);
  if (const Transform* p = parent()) {
    p->UpdateCache();
    Store(Multiply(Load(p->world_), local), world_);
    worldRotation_ = p->worldRotation_ * localRotation_;
  } else {
    Store(local, world_);
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

uint64_t Transform::GlobalChangeStamp() { return g_transformStamp; }

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const Vector3& p) {
  if (const Transform* par = parent()) {
    const Vector3 local(par->worldToLocalMatrix() * Vector4(p, 1));
    // Under a parent scaled to nothing no local place reaches p: stay put rather than turn NaN.
    if (std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z)) SetLocalPosition(local);
  } else {
    SetLocalPosition(p);
  }
}

void Transform::SetRotation(const Quaternion& q) {
  if (const Transform* par = parent()) SetLocalRotation(par->inverseRotation() * q);
  else SetLocalRotation(q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0)); }

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& e, Space space) {
  const Quaternion q = EulerToQuaternion(e);
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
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
