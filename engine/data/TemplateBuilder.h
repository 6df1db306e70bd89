#pragma once
// Builds detached object trees from template and scene JSON. Every problem is collected with its
// file and JSON pointer; when there is any, nothing is returned (no half-built object escapes).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/Template.h"

namespace engine {

class TemplateBuilder {
 public:
  TemplateBuilder(AssetDatabase& assets, DataErrors& errors) : assets_(assets), errors_(errors) {}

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

  std::unique_ptr<GameObject> BuildNode(const nlohmann::json& node, const std::string& file, const std::string& pointer,
                                        size_t scope, int depth);
  void ApplyMembers(GameObject& object, const nlohmann::json& node, const std::string& file,
                    const std::string& pointer, size_t scope, bool isOverride, int depth);
  void ApplyComponents(GameObject& object, const nlohmann::json& list, const std::string& file,
                       const std::string& pointer, size_t scope, bool isOverride);
  std::unique_ptr<Transform> MakeTransform(const nlohmann::json& node, const std::string& file, const std::string& pointer);
  void ResolveReferences();
  void FailWhenOverBudget(const std::string& file);
  GameObject* Resolve(const RefScope& scope, const std::string& path) const;
  void Fail(const std::string& file, const std::string& pointer, const std::string& message) {
    errors_.push_back({file, pointer, message});
  }

  AssetDatabase& assets_;
  DataErrors& errors_;
  std::deque<RefScope> scopes_;
  std::vector<PendingRef> pending_;
  std::vector<std::string> templateStack_;  // nested template paths, to report cycles
  size_t objectsBuilt_ = 0;
};

}  // namespace engine
