#include "tools/sim/ScreenLocator.h"

#include "engine/core/GameObject.h"

namespace sim {

// UI objects are found by path; their screen rectangle comes from the UI layout once canvases exist.
bool ScreenPointOf(const std::string& objectPath, engine::Vector2& out, std::string& why) {
  engine::GameObject* object = engine::GameObject::Find(objectPath);
  if (!object) {
    why = "no active object at that path";
    return false;
  }
  why = "not a UI object on a canvas";
  return false;
}

}  // namespace sim
