/*
 * Flattens the UI's object trees into one JSON array. The walk starts at each root canvas and goes
 * depth first, a parent before its children, extending the path by one name per level.
 */
#include "tools/sim/UiListing.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sim {

namespace {
using json = nlohmann::json;

// Four decimals: enough to tell colours and fills apart, and no float noise in the trace.
double Rounded(float v) { return std::round(double(v) * 10000.0) / 10000.0; }

void List(const engine::GameObject& object, const std::string& path, json& out) {
  // Ends the whole branch: nothing below an inactive object can be active in the hierarchy.
  if (!object.activeInHierarchy()) return;
  const auto* text = object.GetComponent<engine::Text>();
  const auto* image = object.GetComponent<engine::Image>();
  const auto* button = object.GetComponent<engine::Button>();
  if (text || image || button) {
    json entry = {{"path", path}};
    if (text) entry["text"] = text->text();
    if (button) entry["interactable"] = button->interactable();
    if (image && image->imageType() == engine::ImageType::Filled) entry["fill"] = Rounded(image->fillAmount());
    if (image) {
      const engine::Color& c = image->color();
      entry["color"] = json::array({Rounded(c.x), Rounded(c.y), Rounded(c.z), Rounded(c.w)});
    }
    out.push_back(std::move(entry));
  }
  // Children are visited even when this object got no entry, so "Canvas/Panel/Label" can appear
  // without "Canvas/Panel".
  for (const auto& child : object.children()) List(*child, path + "/" + child->name(), out);
}

// Climbs to the topmost parent, putting each name in front: "Label", "Panel/Label",
// "Canvas/Panel/Label".
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* up = object.parentObject(); up; up = up->parentObject()) path = up->name() + "/" + path;
  return path;
}
}  // namespace

json ListActiveUi() {
  json out = json::array();
  for (const auto& canvas : engine::EventSystem::Current().canvases()) {
    // A nested canvas is reached by the walk from its root; starting there too would list its
    // objects twice.
    if (!canvas || !canvas->IsRootCanvas()) continue;
    const engine::GameObject& root = *canvas->gameObject();
    List(root, PathOf(root), out);
  }
  return out;
}

}  // namespace sim
