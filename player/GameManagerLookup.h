#pragma once
// The game manager for components that look it up at creation, when its registration may not
// have happened yet: the registered instance, else the one in the scene.
#include "engine/core/Runtime.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"  // GameManager::LevelModifier() reads a Ref of it inline

inline GameManager* FindGameManager() {
  if (GameManager* registered = GameManager::Instance()) return registered;
  return engine::FindObjectOfType<GameManager>(false);
}
