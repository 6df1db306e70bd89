#pragma once
// A template (prefab): a tree of objects described by a JSON file under assets/. Loaded as an
// asset, so a field of type `Template*` takes {"asset": "templates/x.json"}; built by
// TemplateBuilder and placed in the scene by Instantiate.
//
// Node members: "name", "active", "layer" (name or index), "tag", "transform" (position, rotation
// as Euler degrees, scale; "type" picks a Transform subclass), "rectTransform" (the same with type
// RectTransform), "components" ([{"type": "Name", ...fields}]), "children" ([nodes]).
// {"template": "path", ...} nests another template; its other members override the nested root:
// a component entry whose type the nested root already has (the n-th of that type for the n-th
// entry) sets fields on it, any other is added, and "children" are appended.
// {"ref": "A/B"} names an object by its path from the root of the template the reference is
// written in ("." is that root); references written in overrides resolve in the outer template.
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct Template {
  std::string path;  // relative to the assets folder
  nlohmann::json root;
};

}  // namespace engine
