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


const bool g_templateLoader = [] {
  AssetDatabase::RegisterLoader(typeid(Template), [](const AssetLoadRequest& request) -> std::shared_ptr<void> {
    auto document = ReadJsonFile(request.fullPath, request.path, request.errors);
    if (!document) return nullptr;
    if (!document->is_object()) {
      request.errors.push_back({request.path, "", "a template is a JSON object"});
      return nullptr;
    }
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
