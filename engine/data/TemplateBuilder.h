#pragma once
// Builds detached object trees from template and scene JSON. Every problem is collected with its
// file and JSON pointer; when there is any, nothing is returned (no half-built object escapes).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"

namespace engine {

class TemplateBuilder {
 public:
  TemplateBuilder(AssetDatabase& assets, DataErrors& errors);
  TemplateBuilder(const TemplateBuilder&) = delete;  // its decode context refers back to it
  TemplateBuilder& operator=(const TemplateBuilder&) = delete;

  // A detached tree (no lifecycle calls yet); null when anything is wrong.
  std::unique_ptr<GameObject> Build(const Template& t);
  // The roots of a scene document {"roots": [...]}; references name paths from the scene roots
  // ("Root/Child"). Empty when anything is wrong.
  std::vector<std::unique_ptr<GameObject>> BuildScene(const nlohmann::json& document, const std::string& file);

 private:
  struct RefScope {
    GameObject* root = nullptr;                     // templates: paths start below it
    std::vector<GameObject*> sceneRoots;            // scenes: paths start with a root's name
  };
  struct PendingRef {
    std::string path;
    std::function<bool(GameObject*)> take;
    std::string file, pointer;
    size_t scope;
  };
  // The structural members of a node, found in one pass over it.
  struct NodeMembers {
    const nlohmann::json* name = nullptr;
    const nlohmann::json* active = nullptr;
    const nlohmann::json* layer = nullptr;
    const nlohmann::json* tag = nullptr;
    const nlohmann::json* transform = nullptr;
    const nlohmann::json* rectTransform = nullptr;
    const nlohmann::json* components = nullptr;
    const nlohmann::json* children = nullptr;
    const nlohmann::json* templatePath = nullptr;
    std::vector<const std::string*> unknown;  // keys of no member, reported when the members apply
  };

  // Each works at ctx_'s file and pointer, in the reference scope scope_.
  std::unique_ptr<GameObject> BuildNode(const nlohmann::json& node, int depth);
  void ApplyMembers(GameObject& object, const NodeMembers& members, bool isOverride, int depth);
  void ApplyComponents(GameObject& object, const nlohmann::json& list, bool isOverride);
  std::unique_ptr<Transform> MakeTransform(const NodeMembers& members);
  void Begin(const std::string& file);
  void ResolveReferences();
  void FailWhenOverBudget(const std::string& file);
  GameObject* Resolve(const RefScope& scope, const std::string& path) const;
  void Fail(const std::string& file, const std::string& pointer, const std::string& message) {
    errors_.push_back({file, pointer, message});
  }
  // A problem at the current pointer, or at one of its members.
  void FailHere(const std::string& message) { ctx_.Fail(message); }
  void FailAt(std::string_view member, const std::string& message) {
    DecodeContext::Scope at(ctx_, member);
    ctx_.Fail(message);
  }

  AssetDatabase& assets_;
  DataErrors& errors_;
  DecodeContext ctx_;  // the file and JSON pointer being built; field decodes share it
  size_t scope_ = 0;
  std::deque<RefScope> scopes_;
  std::vector<PendingRef> pending_;
  std::vector<std::string_view> templateStack_;  // nested template paths, to report cycles
  size_t objectsBuilt_ = 0;
  std::vector<std::pair<const TypeInfo*, int>> seenTypes_;  // ApplyComponents' count per type, kept for its capacity
};

}  // namespace engine
