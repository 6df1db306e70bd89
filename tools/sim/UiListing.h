#pragma once
// What the UI shows, for the trace's "UI" record: every active object below an enabled root
// canvas that has a text, an image or a button, in drawing order, as
//   {"path": "Canvas/Panel/Label", "text": "...", "interactable": true, "fill": 0.5, "color": [r, g, b, a]}
// where text is given for texts, interactable for buttons, fill for filled images and color for
// images.
#include <nlohmann/json.hpp>

namespace sim {

nlohmann::json ListActiveUi();

}  // namespace sim
