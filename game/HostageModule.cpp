/*
 * Turns the hostage and both guard groups towards the player when a level loads, repeats the
 * crying effect, and sends the guards running when the level starts. The two game manager events
 * drive it, and missing scene objects are skipped one by one.
 */
#include "game/HostageModule.h"

#include "engine/core/Runtime.h"
#include "engine/data/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/GameManager.h"

using engine::GameObject;
using engine::Tween;

TIPTOE_COMPONENT(HostageModule, engine::Behaviour) {
  type.Field("m_Hostage", &HostageModule::m_Hostage);
  type.Field("m_GuardsA", &HostageModule::m_GuardsA);
  type.Field("m_GuardsB", &HostageModule::m_GuardsB);
  type.Field("m_GuardsABody", &HostageModule::m_GuardsABody);
  type.Field("m_GuardsBBody", &HostageModule::m_GuardsBBody);
  type.Field("m_CryEmoji", &HostageModule::m_CryEmoji);
}

void HostageModule::Awake() {
  m_GameManager = engine::FindObjectOfType<GameManager>();
  if (!m_GameManager) return;
  // Subscribing has to happen this early: the level root builds this object and raises
  // OnLevelLoaded at the end of the same assembly.
  m_GameManager->OnLevelLoaded.Add(this, &HostageModule::OnLevelLoaded);
  m_GameManager->OnLevelStarted.Add(this, &HostageModule::OnLevelStarted);
}

void HostageModule::OnDestroy() {
  if (!m_GameManager) return;
  m_GameManager->OnLevelLoaded.Remove(this, &HostageModule::OnLevelLoaded);
  m_GameManager->OnLevelStarted.Remove(this, &HostageModule::OnLevelStarted);
}

void HostageModule::OnLevelLoaded(int) {
  // Without a player in the scene there is no one to face; the crying goes on all the same.
  if (GameObject* player = GameObject::Find(kPlayerObjectName)) {
    // The position is read once, so the figures do not follow a player who moves later.
    const engine::Vector3 at = player->transform()->position();
    if (m_Hostage) Tween::LookAt(m_Hostage->transform(), at, kHostageTurn);
    if (m_GuardsA) Tween::LookAt(m_GuardsA->transform(), at, kGuardsATurn);
    if (m_GuardsB) Tween::LookAt(m_GuardsB->transform(), at, kGuardsBTurn);
  }
  // One crying loop at a time, should the level be loaded again.
  if (m_CryRoutine) StopCoroutine(m_CryRoutine);
  m_CryRoutine = StartCoroutine(Cry());
}

engine::Coroutine HostageModule::Cry() {
  for (;;) {
    // The wait comes first, so the first cry is seen 3 s after loading. The loop has no end of its
    // own.
    co_await engine::WaitForSeconds(kCryInterval);
    if (m_CryEmoji) m_CryEmoji->Play();
  }
}

void HostageModule::OnLevelStarted(int) {
  // The hostage is released to physics too, but only the two groups get a destination.
  for (const engine::Ref<GameObject>& member : {m_Hostage, m_GuardsA, m_GuardsB})
    if (member)
      if (auto* body = member->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
  for (const engine::Ref<GameObject>& group : {m_GuardsA, m_GuardsB})
    if (group)
      if (auto* agent = group->GetComponent<engine::NavMeshAgent>()) agent->SetDestination(kRunTarget);
  for (const engine::Ref<GameObject>& body : {m_GuardsABody, m_GuardsBBody})
    if (body)
      Tween::LocalMoveY(body->transform(), kBobHeight, kBobDuration).SetLoops(-1, engine::LoopType::Restart).SetId(body.Get());
}
