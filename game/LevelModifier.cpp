/*
 * Builds a level from its specification: a row of modules, the explosive area, the finish line and
 * the colour theme. It then gathers the modules, weapon spawners and hide points into lists and
 * hands itself to the game manager. During play it serves the player's path node by node across
 * the modules. It also remembers which template each module came from, so that a continue can
 * replace a single module in place. The lists hold references into the built modules and must be
 * collected again after such a replacement.
 */
#include "game/LevelModifier.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/render/Renderer.h"
#include "game/GameManager.h"
#include "game/MeshThemer.h"
#include "game/ModuleModifier.h"
#include "game/NodePosition.h"
#include "game/PanelThemeLink.h"
#include "game/PlayerLink.h"
#include "player/Guard.h"
#include "weapons/ExplosionSpawner.h"
#include "weapons/WeaponSpawner.h"

// These members come from the level template; the module lists, indices and chosen theme are
// filled in while the level runs.
TIPTOE_COMPONENT(LevelModifier, engine::Behaviour) {
  type.Field("m_NodePositions", &LevelModifier::m_NodePositions);
  type.Field("m_Guards", &LevelModifier::m_Guards);
  type.Field("m_DestroyOnStart", &LevelModifier::m_DestroyOnStart);
  type.Field("m_FinishedLine", &LevelModifier::m_FinishedLine);
  type.Field("m_HostageModulePrefab", &LevelModifier::m_HostageModulePrefab);
  type.Field("m_LevelSize", &LevelModifier::m_LevelSize);
  type.Field("m_Grounds", &LevelModifier::m_Grounds);
  type.Field("m_SideWalls", &LevelModifier::m_SideWalls);
  type.Field("m_TopRoof", &LevelModifier::m_TopRoof);
  type.Field("m_DiamondPerLevel", &LevelModifier::m_DiamondPerLevel);
}

namespace {
using engine::Vector3;

// Where the hostage set piece stands, in world space.
const Vector3 kHostagePosition{0, 0, 16};
// The finish line lies this far beyond the last module.
constexpr float kFinishLineBeyondLastModule = 50.0f;
// On a wide level every weapon spawner stands this far out to the side it is on.
constexpr float kWideLevelSpawnerX = 8.16f;
// A template is built once more with this chance when the repeat rule may apply.
constexpr float kRepeatDrawThreshold = 0.5f;

// Objects queued for destruction stay in the tree until the end of the frame; a module replaced
// by a continue must not be counted again in the meantime.
bool IsBeingDestroyed(const engine::GameObject* object, const engine::GameObject* levelRoot) {
  // The walk goes up through the parents because only the module's root is queued, not the
  // components below it. It stops short of the level root, whose own state is not considered.
  for (const engine::GameObject* o = object; o && o != levelRoot; o = o->parentObject())
    if (o->IsDestroyQueued()) return true;
  return false;
}

template <class T>
void DropBeingDestroyed(std::vector<T*>& components, const engine::GameObject* levelRoot) {
  std::erase_if(components, [&](T* c) { return IsBeingDestroyed(c->gameObject(), levelRoot); });
}

void SetSharedMaterials(const std::vector<engine::Ref<engine::Renderer>>& renderers, engine::Material* material) {
  // A theme without this material leaves the surfaces as the level template made them.
  if (!material) return;
  for (const auto& renderer : renderers)
    if (renderer) renderer->SetSharedMaterial(material);
}
}  // namespace

void LevelModifier::Awake() {
  if (m_DestroyOnStart) engine::Destroy(gameObject());
}

void LevelModifier::Start() {
  // A root queued for destruction in Awake may still get its Start before the frame ends, and must
  // not assemble a level.
  if (m_DestroyOnStart) return;
  m_GameManager = GameManager::Instance();
  if (!m_GameManager) {
    engine::Log::Error("LevelModifier: no game manager, the level \"{}\" is not assembled", gameObject()->name());
    return;
  }
  // The theme is chosen before assembly so that it is ready for the parts built there, and applied
  // after it so that it reaches them.
  chooseColorTheme();
  m_GameManager->OnLevelCompleted.Add(this, &LevelModifier::onLevelCompleted);
  m_GameManager->OnNextModuleReached.Add(this, &LevelModifier::onNextModuleReached);
  assemble();
  applyColorTheme();
}

void LevelModifier::OnDestroy() {
  // The reference is empty when Start ended early or the manager is already gone; there is nothing
  // to unsubscribe then.
  if (GameManager* gameManager = m_GameManager.Get()) {
    gameManager->OnLevelCompleted.Remove(this, &LevelModifier::onLevelCompleted);
    gameManager->OnNextModuleReached.Remove(this, &LevelModifier::onNextModuleReached);
  }
}

void LevelModifier::chooseColorTheme() {
  // Without themes (the validator reports it) the level keeps the look its templates give it.
  if (m_GameManager->GameCalibration().ColorThemes.empty()) return;
  // Levels beyond the designed list get a random theme.
  const int designedLevels = static_cast<int>(m_GameManager->LevelMaker().Specification.size());
  // With 10 designed levels, level 10 uses the theme of its specification and level 11 gets a
  // random one, even though it replays a designed level.
  const LevelTheme theme =
      designedLevels >= m_GameManager->GetLevelRank() ? m_GameManager->Specification().LevelTheme : LevelTheme::RANDOM;
  m_ColorThemeData = m_GameManager->GameCalibration().GetColorTheme(theme);
  m_HasColorTheme = true;
}

engine::GameObject* LevelModifier::createModule(engine::Template* i_Template) {
  engine::GameObject* module = engine::Instantiate(i_Template, transform());
  // The template is kept with the module because LevelContinue needs it to build a fresh copy; a
  // module that failed to build is not recorded.
  if (module) m_BuiltModules.push_back({module, i_Template});
  else engine::Log::Error("LevelModifier: a module template of level \"{}\" could not be built", gameObject()->name());
  return module;
}

void LevelModifier::assemble() {
  const ::GameCalibration& calibration = m_GameManager->GameCalibration();
  const Specifications specification = m_GameManager->Specification();

  if (calibration.IsHostageMovementEnabled && m_HostageModulePrefab)
    if (engine::GameObject* hostage = engine::Instantiate(m_HostageModulePrefab, transform()))
      hostage->transform()->SetPosition(kHostagePosition);

  float lastZ = 0;
  bool anyModule = false;
  const size_t templates = specification.ModulePrefabs.size();
  for (size_t i = 0; i < templates;) {
    if (engine::GameObject* module = createModule(specification.ModulePrefabs[i])) {
      // The first module built stands at 0 and each further one a ModuleDistance beyond: at 40,
      // three modules stand at 0, 40 and 80. A template that fails to build leaves no gap, because
      // lastZ moves only on success.
      const float z = anyModule ? lastZ + calibration.ModuleDistance : 0.0f;
      module->transform()->SetLocalPosition(Vector3(0, 0, z));
      lastZ = z;
      anyModule = true;
    }
    // Repeat rule: while copies are left, a template other than the first may be built once more.
    const bool repeat = m_DiamondPerLevel >= 1 && engine::Random::value() > kRepeatDrawThreshold && i != 0 &&
                        calibration.IsDiamondEnabled;
    // Leaving i unchanged builds the same template again. With templates A, B, C and one copy
    // left, a draw of 0.7 at B gives A, B, B, C. The copies are shared by the whole level, so
    // lucky draws can spend several on one template.
    if (repeat) --m_DiamondPerLevel;
    else ++i;
  }

  if (calibration.ExplosiveAreaPrefab)
    if (engine::GameObject* area = engine::Instantiate(calibration.ExplosiveAreaPrefab, transform())) {
      area->transform()->SetLocalPosition(Vector3(0, 0, lastZ));
      area->transform()->SetLocalRotation(engine::kIdentityRotation);
      m_ExplosiveArea = area->GetComponent<ExplosionSpawner>();
    }
  // Measured from the last module: with modules at 0, 40 and 80 the line lies at 130, while the
  // explosive area stands at 80.
  if (m_FinishedLine) m_FinishedLine->transform()->SetLocalPosition(Vector3(0, 0, lastZ + kFinishLineBeyondLastModule));

  // This order matters: everything must be built before it is collected, the spawners must be
  // listed before they are spread, and the hide points are read from the module list.
  collectModulesAndSpawners();
  spreadWeaponSpawners();
  collectHidePoints();
  // Comes last because it raises OnLevelLoaded, whose subscribers may ask this level for its
  // modules and hide points.
  m_GameManager->SetLevelModifier(this);
}

void LevelModifier::collectModulesAndSpawners() {
  std::vector<ModuleModifier*> modules = GetComponentsInChildren<ModuleModifier>();
  DropBeingDestroyed(modules, gameObject());
  m_ModuleModifier.assign(modules.begin(), modules.end());
  collectWeaponSpawners();
}

void LevelModifier::collectWeaponSpawners() {
  std::vector<WeaponSpawner*> spawners;
  gameObject()->GetComponentsInChildren<WeaponSpawner>(spawners);
  DropBeingDestroyed(spawners, gameObject());
  m_WeaponSpawners.assign(spawners.begin(), spawners.end());
}

void LevelModifier::spreadWeaponSpawners() {
  if (m_LevelSize != LevelSize::LARGE) return;
  for (const auto& spawner : m_WeaponSpawners) {
    if (!spawner) continue;
    Vector3 position = spawner->transform()->position();
    // Only the side is kept: 2.5 becomes 8.16, -0.1 becomes -8.16, and exactly 0 goes to the
    // positive side. A second pass changes nothing, so LevelContinue can run this over spawners
    // already placed.
    position.x = position.x >= 0 ? kWideLevelSpawnerX : -kWideLevelSpawnerX;
    spawner->transform()->SetPosition(position);
  }
}

void LevelModifier::collectHidePoints() {
  m_HidePoints.clear();
  // One list runs through all modules in order, so if the first has 4 nodes, index 4 is the first
  // node of the second.
  for (const auto& module : m_ModuleModifier)
    if (module) m_HidePoints.insert(m_HidePoints.end(), module->m_TotalModuleNodes.begin(), module->m_TotalModuleNodes.end());
}

void LevelModifier::applyColorTheme() {
  SetSharedMaterials(m_Grounds, m_ColorThemeData.Ground);
  SetSharedMaterials(m_SideWalls, m_ColorThemeData.SideWalls);
  SetSharedMaterials(m_TopRoof, m_ColorThemeData.TopRoof);
  PanelThemeLink::SetTextColors(m_ColorThemeData);
  // Themers that started before the theme was chosen; later ones paint themselves.
  for (MeshThemer* themer : GetComponentsInChildren<MeshThemer>(true)) themer->ApplyTheme(m_ColorThemeData);
}

NodePosition* LevelModifier::GetNextNode() {
  const int count = static_cast<int>(m_ModuleModifier.size());
  if (m_CurrentModuleIndex < 0 || m_CurrentModuleIndex >= count) return nullptr;
  if (ModuleModifier* current = m_ModuleModifier[static_cast<size_t>(m_CurrentModuleIndex)].Get())
    if (NodePosition* next = current->GetNextNode()) return next;
  // The current module has no node left, so the search moves on. Modules without a node are passed
  // over silently; when none is left, the index rests on the last module and the caller gets null.
  while (m_CurrentModuleIndex + 1 < count) {
    ++m_CurrentModuleIndex;
    ModuleModifier* module = m_ModuleModifier[static_cast<size_t>(m_CurrentModuleIndex)].Get();
    if (!module) continue;
    if (NodePosition* next = module->GetNextNode()) {
      // The event carries the module just entered, not the one finished.
      if (m_GameManager) m_GameManager->ModuleComplete(module);
      return next;
    }
  }
  return nullptr;
}

ModuleModifier* LevelModifier::GetCurrentModule() const {
  if (m_CurrentModuleIndex < 0 || m_CurrentModuleIndex >= static_cast<int>(m_ModuleModifier.size())) return nullptr;
  return m_ModuleModifier[static_cast<size_t>(m_CurrentModuleIndex)].Get();
}

std::vector<Guard*> LevelModifier::GetGuards() const {
  std::vector<Guard*> guards;
  // Searched afresh on each call, so guards of a rebuilt module are included and those queued for
  // destruction are not.
  gameObject()->GetComponentsInChildren<Guard>(guards);
  DropBeingDestroyed(guards, gameObject());
  return guards;
}

int LevelModifier::GetHidepointByIndex(NodePosition* i_NodePosition) {
  m_CurrentHidepointIndex = -1;
  for (size_t i = 0; i < m_HidePoints.size() && i_NodePosition; ++i)
    if (m_HidePoints[i] == i_NodePosition) {
      m_CurrentHidepointIndex = static_cast<int>(i);
      break;
    }
  // The stored index counts from 0 with -1 for not found, while the result counts from 1: the
  // third hide point gives 3, an unknown or null node 0.
  return m_CurrentHidepointIndex + 1;
}

void LevelModifier::onNextModuleReached(ModuleModifier* i_ModuleModifier) {
  // The root has already moved on to the module whose node the player walked to.
  m_LastIndex = m_CurrentModuleIndex;
}

void LevelModifier::onLevelCompleted(int i_Level) {
  if (m_FinishedLine) PlayerLink::LevelComplete(m_FinishedLine->transform()->position());
  if (m_ExplosiveArea) m_ExplosiveArea->StartExplosion();
}

LevelModifier::BuiltModule* LevelModifier::builtModuleOf(ModuleModifier* i_ModuleModifier) {
  if (!i_ModuleModifier) return nullptr;
  for (BuiltModule& built : m_BuiltModules)
    if (built.root)
      for (const engine::GameObject* o = i_ModuleModifier->gameObject(); o; o = o->parentObject())
        if (o == built.root.Get()) return &built;
  return nullptr;
}

void LevelModifier::LevelContinue() {
  // If the player fails on the way to module 3, the last one reached is 2: the path goes back to
  // module 2, and that is the one rebuilt.
  m_CurrentModuleIndex = m_LastIndex;
  const bool known = m_CurrentModuleIndex >= 0 && m_CurrentModuleIndex < static_cast<int>(m_ModuleModifier.size());
  BuiltModule* built = known ? builtModuleOf(m_ModuleModifier[static_cast<size_t>(m_CurrentModuleIndex)].Get()) : nullptr;
  if (built) {
    engine::Transform* old = built->root->transform();
    const Vector3 localPosition = old->localPosition();
    const int siblingIndex = old->GetSiblingIndex();
    // Copied out before createModule runs, because that call appends to m_BuiltModules and may
    // move its elements, leaving built pointing at freed memory.
    engine::Template* source = built->source;
    engine::Destroy(built->root.Get());
    // Cleared by hand so that the cleanup below recognises this entry as finished, although the
    // object itself lives until the end of the frame.
    built->root = nullptr;
    if (engine::GameObject* fresh = createModule(source)) {
      // Taking over the old place among the siblings keeps the order of the tree in step with the
      // order of the modules.
      fresh->transform()->SetSiblingIndex(siblingIndex);
      fresh->transform()->SetLocalPosition(localPosition);
      // Only this entry is exchanged; the other modules keep their positions in the list, so the
      // current index stays valid.
      m_ModuleModifier[static_cast<size_t>(m_CurrentModuleIndex)] = fresh->GetComponentInChildren<ModuleModifier>();
    }
    std::erase_if(m_BuiltModules, [](const BuiltModule& b) { return !b.root; });
  } else {
    engine::Log::Error("LevelModifier: module {} of level \"{}\" was not built from a template and cannot be rebuilt",
                       m_CurrentModuleIndex, gameObject()->name());
  }
  // The old spawners and nodes belong to the module being destroyed, so both lists are rebuilt;
  // new spawners also stand where the template put them until they are spread.
  collectWeaponSpawners();
  spreadWeaponSpawners();
  collectHidePoints();
  // Called last, so subscribers of OnContinueLevel find the rebuilt module and its hide points in
  // place.
  if (m_GameManager) m_GameManager->ContinueLevel();
}
