/*
 * Moves an unseen walker along a path and leaves marks where it has been, then fades each mark by
 * comparing its distance to the destination with the player's. SetDestination clears the previous
 * trail and sends the nav agent off; Update prints on a timer until the walker is close to
 * m_Destination; LateUpdate adjusts the opacity of the marks collected so far. Awake has to run
 * first, because it sets the m_GameCalibration pointer that the other steps read through.
 */
#include "player/FootPrinter.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ColorThemeData.h"
#include "game/GameCalibration.h"
#include "game/LevelModifier.h"
#include "player/GameManagerLookup.h"

using namespace engine;

namespace {
constexpr float kArrivalDistance = 1.0f;
constexpr float kFadePerSecond = 5.0f;
constexpr float kPointerMaxOpacity = 0.9f;
constexpr int kPointerSpacing = 3;  // each pointer looks at the segment three places per pointer along
const Vector3 kMarkBelowShadow(0, -0.5f, 0);

// Moves in a straight line by at most maxDelta and lands exactly on the target; equal vectors
// return before the division by length. Fade changes only the alpha, so at 5 per second a frame of
// 0.02 s takes off 0.1, and a mark at 0.9 is gone in about nine frames.
Vector4 MoveTowards4(const Vector4& current, const Vector4& target, float maxDelta) {
  const Vector4 delta = target - current;
  const float length = glm::length(delta);
  if (length <= maxDelta || length == 0) return target;
  return current + delta / length * maxDelta;
}

// m_GameCalibration keeps a pointer to this object, so it is a function static that outlives every
// trail rather than a local.
const GameCalibration& DefaultCalibration() {
  static const GameCalibration calibration;
  return calibration;
}
}  // namespace

void FootPrinter::Awake() {
  GameManager* gameManager = FindGameManager();
  m_GameManager = gameManager;
  m_StartPosition = transform()->position();
  m_GameCalibration = gameManager ? &gameManager->GameCalibration() : &DefaultCalibration();
}

void FootPrinter::SetDestination(const Vector3& i_Start, const Vector3& i_targetDestination, NavMeshPath* i_Path,
                                 bool i_print) {
  // Must come before the new trail prints, since the marks of both would otherwise share the same
  // lists and counters.
  clearFootsteps();
  transform()->SetPosition(i_Start);
  // Undoes the freeze that Stop put on the body at the end of the last trail.
  if (m_Rigidbody) m_Rigidbody->SetConstraints(RigidbodyConstraints::None);
  m_Destination = i_targetDestination;
  if (NavMeshAgent* agent = m_NavMeshAgent.Get()) {
    // Stop leaves the agent disabled, so it is enabled again before it is warped and given its
    // path.
    agent->SetEnabled(true);
    agent->Warp(i_Start);
    agent->SetSpeed(m_GameCalibration->FootPrintSpeed);
    if (i_Path) agent->SetPath(*i_Path);
    agent->SetDestination(i_targetDestination);
  }
  // Starting the timer here puts the first print one full interval after the start.
  m_LastFrame = Time::time();
  m_IsMoving = i_print;
}

void FootPrinter::Update() {
  // Tested before the m_IsMoving exit, because the closing footprint falls due after arrival has
  // already cleared that flag.
  if (m_LastPrintPending && Time::time() >= m_LastPrintAt) {
    m_LastPrintPending = false;
    PrintMark();
  }
  if (!m_IsMoving) return;
  const float now = Time::time();
  // At most one timed mark per frame: the timer restarts from now, so a long frame widens a gap
  // instead of printing several marks on one spot.
  if (now > m_LastFrame + m_GameCalibration->FootPrintTimeInterval) {
    m_LastFrame = now;
    PrintMark();
  }
  if (glm::distance(transform()->position(), m_Destination) < kArrivalDistance) {
    m_IsMoving = false;
    Stop();
    // Only a footprint trail gets a closing mark; a line trail ends with its last timed segment.
    if (m_GameCalibration->TrailType == TrailType::FOOTPRINT) {
      m_LastPrintPending = true;
      m_LastPrintAt = Time::time() + m_GameCalibration->FootPrintTimeInterval;
    }
  }
}

void FootPrinter::Stop() {
  if (m_NavMeshAgent) m_NavMeshAgent->SetEnabled(false);
  if (m_Rigidbody) {
    m_Rigidbody->SetVelocity(Vec3::zero);
    m_Rigidbody->SetConstraints(RigidbodyConstraints::FreezeAll);
  }
}

void FootPrinter::PrintMark() {
  if (m_GameCalibration->TrailType == TrailType::LINETRAIL) PrintLine();
  else PrintFootprint();
}

// Gives null when there is no template or the pool supplies no object, so callers test the result
// before storing it. The mark lies half a unit below the walker.
GameObject* FootPrinter::CreateMark(Template* i_Template) {
  if (!i_Template) return nullptr;
  // The mark takes the agent's heading when there is an agent, else this object's own.
  const Transform* oriented = m_NavMeshAgent ? m_NavMeshAgent->transform() : transform();
  GameObject* mark = m_TemplatePool.Take(i_Template, transform()->position() + kMarkBelowShadow, oriented->rotation());
  if (!mark) return nullptr;
  const GameManager* gameManager = m_GameManager.Get();
  const LevelModifier* level = gameManager ? gameManager->LevelModifier() : nullptr;
  // Setting the whole colour also replaces the alpha that a reused mark had faded to in an earlier
  // trail.
  if (SpriteRenderer* sprite = mark->GetComponentInChildren<SpriteRenderer>(); sprite && level)
    sprite->SetColor(level->ColorThemeData().FootPrintsColor);
  return mark;
}

void FootPrinter::PrintFootprint() {
  const size_t entry = m_PrefabIndex == 1 ? 1 : 0;
  // The index flips even when nothing can be printed, so with a single prefab every second print
  // leaves no mark.
  m_PrefabIndex = m_PrefabIndex == 1 ? 0 : 1;
  if (entry >= m_FootPrefabs.size()) return;
  if (GameObject* mark = CreateMark(m_FootPrefabs[entry])) m_FootSprites.push_back(mark);
}

void FootPrinter::PrintLine() {
  // The first print of every trail is skipped, so the line starts clear of the character.
  if (m_SkipFirstCount < 1) {
    ++m_SkipFirstCount;
    return;
  }
  GameObject* segment = CreateMark(m_Line);
  if (!segment) return;
  m_FootSprites.push_back(segment);
  ++m_LinePrintCounter;
  // A segment can only be aimed once its successor exists, so each print turns the one before it
  // and the newest keeps the walker's heading.
  if (m_FootSprites.size() > 1)
    if (GameObject* previous = m_FootSprites[m_FootSprites.size() - 2].Get())
      previous->transform()->LookAt(segment->transform()->position());
  const int interval = m_GameCalibration->LineIntervalCastPointer;
  // An interval of zero or less turns pointers off and keeps the modulo away from zero. With an
  // interval of 3, segments 3, 6 and 9 get one.
  if (interval > 0 && m_LinePrintCounter % interval == 0)
    if (GameObject* pointer = CreateMark(m_Pointer)) m_PointerSprites.push_back(pointer);
  const size_t pointers = m_PointerSprites.size();
  // Aims the newest pointer once the segment it needs is printed. With an interval of 3, the first
  // pointer appears at segment 3, where 3 < 3 fails; the next print makes it 3 < 4, and it turns
  // to index 3, the fourth segment.
  if (pointers > 0 && kPointerSpacing * pointers < m_FootSprites.size()) {
    GameObject* lastPointer = m_PointerSprites.back().Get();
    GameObject* aim = m_FootSprites[kPointerSpacing * pointers].Get();
    if (lastPointer && aim) lastPointer->transform()->LookAt(aim->transform()->position());
  }
}

// Testing m_FootSprites alone is enough: a pointer is made only after a segment is stored, and
// both lists are cleared together.
void FootPrinter::LateUpdate() {
  // The fade changes only the marks' colours, which nothing but the picture reads.
  if (m_FootSprites.empty() || !RenderWorld::Current().drawn()) return;
  // Without a player the distance counts as 0, so marks away from the destination fade out.
  const float playerDistance =
      m_Player ? glm::distance(m_Player->transform()->position(), m_Destination) : 0.0f;
  Fade(m_FootSprites, m_FootSpriteCache, m_GameCalibration->FootPrintMaxOpaque, playerDistance);
  Fade(m_PointerSprites, m_PointerSpriteCache, kPointerMaxOpacity, playerDistance);
}

void FootPrinter::Fade(const std::vector<Ref<GameObject>>& i_Marks, std::vector<MarkSprite>& o_Sprites, float i_MaxOpacity,
                       float i_PlayerDistance) {
  const float maxDelta = kFadePerSecond * Time::DeltaTime();
  if (o_Sprites.size() < i_Marks.size()) o_Sprites.resize(i_Marks.size());  // grows with the longest trail only
  for (size_t i = 0; i < i_Marks.size(); ++i) {
    GameObject* mark = i_Marks[i].Get();
    // A destroyed mark is skipped but keeps its place, so the indices of marks and cached sprites
    // stay in step.
    if (!mark) continue;
    MarkSprite& cached = o_Sprites[i];
    if (cached.mark != i_Marks[i] || !cached.sprite) {  // a mark printed since, or its sprite gone
      cached.mark = i_Marks[i];
      cached.sprite = mark->GetComponentInChildren<SpriteRenderer>(true);
    }
    SpriteRenderer* sprite = cached.sprite.Get();
    if (!sprite) continue;
    // A mark as far from the destination as the character still counts as ahead.
    const float markDistance = glm::distance(mark->transform()->position(), m_Destination);
    const Color color = sprite->color();
    // With the player 4 units from the destination, a mark at 3 rises to full opacity and one at 5
    // fades to 0. Distances are straight lines, not lengths along the path.
    const float targetAlpha = markDistance <= i_PlayerDistance ? i_MaxOpacity : 0.0f;
    sprite->SetColor(MoveTowards4(color, Color(color.x, color.y, color.z, targetAlpha), maxDelta));
  }
}

void FootPrinter::clearFootsteps() {
  // The marks go back to the pool before the lists are emptied, as the lists are how they are
  // found.
  for (const Ref<GameObject>& mark : m_FootSprites) m_TemplatePool.Return(mark.Get());
  for (const Ref<GameObject>& pointer : m_PointerSprites) m_TemplatePool.Return(pointer.Get());
  m_LinePrintCounter = 0;
  m_SkipFirstCount = 0;
  // Emptied in place: the storage is kept for the next trail.
  m_FootSprites.clear();
  m_PointerSprites.clear();
}

void FootPrinter::OnDestroy() { m_TemplatePool.DestroyAll(); }

void FootPrinter::onLevelLoaded() {
  m_IsMoving = false;
  clearFootsteps();
  transform()->SetPosition(m_StartPosition);
  // Leaves the agent off and the body frozen until the next SetDestination undoes both.
  Stop();
}

TIPTOE_COMPONENT(FootPrinter, engine::Behaviour) {
  type.Field("m_NavMeshAgent", &FootPrinter::m_NavMeshAgent);
  type.Field("m_FootPrefabs", &FootPrinter::m_FootPrefabs);
  type.Field("m_Player", &FootPrinter::m_Player);
  type.Field("m_Rigidbody", &FootPrinter::m_Rigidbody);
  type.Field("m_Line", &FootPrinter::m_Line);
  type.Field("m_Pointer", &FootPrinter::m_Pointer);
}
