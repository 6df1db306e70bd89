#include "tools/sim/ScreenLocator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sim {

bool ScreenPointOf(const std::string& objectPath, engine::Vector2& out, std::string& why) {
  engine::GameObject* object = engine::GameObject::Find(objectPath);
  if (!object) {
    why = "no active object at that path";
    return false;
  }
  auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
  engine::Canvas* canvas = object->GetComponentInParent<engine::Canvas>();
  if (!rect || !canvas) {
    why = "not a UI object on a canvas";
    return false;
  }
  canvas->Layout();
  // Below a root canvas world positions are screen pixels: the centre of the corners is the point.
  engine::Vector3 corners[4];
  rect->GetWorldCorners(corners);
  out = engine::Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
  return true;
}

}  // namespace sim
