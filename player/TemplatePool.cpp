/*
 * Recycles template copies by moving them between a handed-out list and a waiting list for each
 * template. Take prefers a waiting copy and resets its place, rotation and sprite colour;
 * otherwise it builds one and records its starting look. Return finds the copy in the handed-out
 * list, which names its template by index.
 */
#include "player/TemplatePool.h"

#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

TemplatePool::Kind& TemplatePool::KindOf(const Template* i_Template, size_t& o_Index) {
  for (size_t i = 0; i < m_Kinds.size(); ++i)
    if (m_Kinds[i].source == i_Template) {
      o_Index = i;
      return m_Kinds[i];
    }
  // The new entry's index is its stable name. The returned reference is not: the next emplace_back
  // may move the entries, so HandedOut stores the index.
  o_Index = m_Kinds.size();
  Kind& kind = m_Kinds.emplace_back();
  kind.source = i_Template;
  return kind;
}

GameObject* TemplatePool::Take(const Template* i_Template, const Vector3& i_Position, const Quaternion& i_Rotation) {
  return TakeAt(i_Template, i_Position, &i_Rotation);
}

GameObject* TemplatePool::Take(const Template* i_Template, const Vector3& i_Position) {
  return TakeAt(i_Template, i_Position, nullptr);
}

GameObject* TemplatePool::TakeAt(const Template* i_Template, const Vector3& i_Position, const Quaternion* i_Rotation) {
  if (!i_Template) return nullptr;
  size_t index = 0;
  Kind& kind = KindOf(i_Template, index);
  GameObject* copy = nullptr;
  // Waiting references whose object is gone are dropped here until a live one turns up or the list
  // is empty.
  while (!copy && !kind.waiting.empty()) {
    copy = kind.waiting.back().Get();  // null when the scene took it away
    kind.waiting.pop_back();
  }
  if (copy) {
    copy->transform()->SetPositionAndRotation(i_Position, i_Rotation ? *i_Rotation : kind.rotation);
    // The previous use may have tinted the sprite, so the recorded colour goes back on before the
    // copy is shown.
    if (auto* sprite = copy->GetComponentInChildren<SpriteRenderer>(true)) sprite->SetColor(kind.spriteColor);
    copy->SetActive(true);
  } else {
    copy = i_Rotation ? Instantiate(i_Template, i_Position, *i_Rotation) : Instantiate(i_Template);
    if (!copy) return nullptr;
    if (!i_Rotation) copy->transform()->SetPosition(i_Position);
    if (!i_Rotation) kind.rotation = copy->transform()->rotation();
    if (const auto* sprite = copy->GetComponentInChildren<SpriteRenderer>(true)) kind.spriteColor = sprite->color();
  }
  m_HandedOut.push_back({index, copy});
  return copy;
}

void TemplatePool::Return(GameObject* i_Mark) {
  if (!i_Mark) return;
  // Marks are cleared in printing order: look from the front.
  for (size_t i = 0; i < m_HandedOut.size(); ++i)
    if (m_HandedOut[i].mark.Get() == i_Mark) {
      i_Mark->SetActive(false);
      m_Kinds[m_HandedOut[i].kind].waiting.push_back(i_Mark);
      // The last entry fills the gap, so nothing shifts: returning A from A, B, C leaves C, B.
      m_HandedOut[i] = m_HandedOut.back();
      m_HandedOut.pop_back();
      return;
    }
  Destroy(i_Mark);
}

void TemplatePool::DestroyAll() {
  for (const HandedOut& out : m_HandedOut)
    if (out.mark) Destroy(out.mark.Get());
  m_HandedOut.clear();
  // The kinds themselves stay, with their recorded colour and rotation; only their copies go.
  for (Kind& kind : m_Kinds) {
    for (const Ref<GameObject>& mark : kind.waiting)
      if (mark) Destroy(mark.Get());
    kind.waiting.clear();
  }
}

size_t TemplatePool::WaitingCount() const {
  size_t count = 0;
  for (const Kind& kind : m_Kinds) count += kind.waiting.size();
  return count;
}
