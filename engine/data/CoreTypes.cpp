// Reflection tables of the engine core's own types, and the template asset loader.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"

namespace engine {

namespace {
const bool g_componentRegistered = [] {
  TypeInfo info;
  info.name = "Component";
  info.type = typeid(Component);
  TypeRegistry::Instance().Add(std::move(info));
  return true;
}();


bool IsTemplatePath(const std::string& path) { return path.starts_with("templates/") && path.ends_with(".json"); }

// Loads every template a template names, nested ({"template": path}) or as an asset field
// ({"asset": "templates/..."}), so that a loop of templates naming one another is refused when
// the first of them loads, not found at run time by instantiating forever.
void LoadNamedTemplates(const json& value, std::string& pointer, const AssetLoadRequest& request) {
  auto load = [&](const std::string& path) {
    DataErrors problems;
    if (request.database.Load<Template>(path, problems)) return;
    request.errors.push_back({request.path, pointer, "template \"" + detail::TextExcerpt(path) + "\" could not be loaded"});
    request.errors.insert(request.errors.end(), problems.begin(), problems.end());
  };
  // The pointer grows and shrinks in place as the walk goes down and back up.
  const size_t length = pointer.size();
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      pointer += '/';
      DecodeContext::AppendEscaped(pointer, it.key());
      if (it.key() == "template" && it->is_string()) load(it->get_ref<const std::string&>());
      else if (it.key() == "asset" && it->is_string() && IsTemplatePath(it->get_ref<const std::string&>())) load(it->get_ref<const std::string&>());
      else LoadNamedTemplates(*it, pointer, request);
      pointer.resize(length);
    }
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) {
      DecodeContext::AppendIndex(pointer, i);
      LoadNamedTemplates(value[i], pointer, request);
      pointer.resize(length);
    }
  }
}

const bool g_templateLoader = [] {
  AssetDatabase::RegisterLoader(typeid(Template), [](const AssetLoadRequest& request) -> std::shared_ptr<void> {
    auto document = ReadJsonFile(request.fullPath, request.path, request.errors);
    if (!document) return nullptr;
    if (!document->is_object()) {
      request.errors.push_back({request.path, "", "a template is a JSON object"});
      return nullptr;
    }
    std::string pointer;
    LoadNamedTemplates(*document, pointer, request);
    if (!request.errors.empty()) return nullptr;
    return std::make_shared<Template>(Template{request.path, std::move(*document)});
  });
  return true;
}();
}  // namespace

// Transform fields are local values; rotation is written as Euler degrees.
TIPTOE_COMPONENT(Transform, Component) {
  type.Property("position", &Transform::localPosition, &Transform::SetLocalPosition);
  type.Property("rotation", &Transform::localRotation, &Transform::SetLocalRotation);
  type.Property("scale", &Transform::localScale, &Transform::SetLocalScale);
}

TIPTOE_COMPONENT(Behaviour, Component) { type.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled); }

}  // namespace engine
