#include "engine/data/TemplateBuilder.h"

#include <typeinfo>

#include "engine/core/Layers.h"
#include "engine/data/Reflection.h"

namespace engine {

namespace {
using json = nlohmann::json;
using detail::TextExcerpt;

constexpr int kMaxNesting = 32;
// Nested templates multiply: a few levels that each include the next twice build millions.
constexpr size_t kMaxObjects = 100000;

std::string Member(const std::string& pointer, const std::string& key) { return pointer + "/" + DecodeContext::Escape(key); }

bool IsStructuralKey(const std::string& key) {
  static const char* keys[] = {"name", "active", "layer", "tag", "transform", "rectTransform", "components", "children", "template"};
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}
}  // namespace

std::unique_ptr<GameObject> TemplateBuilder::Build(const Template& t) {
  const size_t before = errors_.size();
  scopes_.clear();
  pending_.clear();
  objectsBuilt_ = 0;
  templateStack_ = {t.path};
  scopes_.emplace_back();
  auto root = BuildNode(t.root, t.path, "", 0, 0);
  if (root) scopes_[0].root = root.get();
  FailWhenOverBudget(t.path);
  if (errors_.size() == before) ResolveReferences();
  if (errors_.size() != before) return nullptr;
  return root;
}

std::vector<std::unique_ptr<GameObject>> TemplateBuilder::BuildScene(const json& document, const std::string& file) {
  const size_t before = errors_.size();
  std::vector<std::unique_ptr<GameObject>> roots;
  scopes_.clear();
  pending_.clear();
  objectsBuilt_ = 0;
  templateStack_ = {file};
  if (!document.is_object() || !document.contains("roots") || !document["roots"].is_array()) {
    Fail(file, "", "expected a scene {\"roots\": [objects]}");
    return roots;
  }
  for (auto it = document.begin(); it != document.end(); ++it)
    if (it.key() != "roots") Fail(file, Member("", it.key()), "unknown member \"" + TextExcerpt(it.key()) + "\" of a scene");
  scopes_.emplace_back();
  const json& list = document["roots"];
  for (size_t i = 0; i < list.size(); ++i) {
    auto root = BuildNode(list[i], file, "/roots/" + std::to_string(i), 0, 0);
    if (root) {
      scopes_[0].sceneRoots.push_back(root.get());
      roots.push_back(std::move(root));
    }
  }
  FailWhenOverBudget(file);
  if (errors_.size() == before) ResolveReferences();
  if (errors_.size() != before) roots.clear();
  return roots;
}

void TemplateBuilder::FailWhenOverBudget(const std::string& file) {
  if (objectsBuilt_ > kMaxObjects)
    Fail(file, "", "builds more than " + std::to_string(kMaxObjects) + " objects (templates that include one another many times?)");
}

std::unique_ptr<Transform> TemplateBuilder::MakeTransform(const json& node, const std::string& file, const std::string& pointer) {
  std::string typeName = "Transform";
  std::string where = pointer;
  if (node.contains("rectTransform")) {
    typeName = "RectTransform";
    where = Member(pointer, "rectTransform");
    if (node.contains("transform")) Fail(file, where, "an object has either \"transform\" or \"rectTransform\"");
  } else if (node.contains("transform") && node["transform"].is_object() && node["transform"].contains("type")) {
    where = Member(Member(pointer, "transform"), "type");
    if (node["transform"]["type"].is_string()) typeName = node["transform"]["type"].get<std::string>();
  }
  if (typeName == "Transform") return std::make_unique<Transform>();
  const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
  if (!info || !info->makeComponent) {
    Fail(file, where, "unknown transform type \"" + TextExcerpt(typeName) + "\"");
    return std::make_unique<Transform>();
  }
  std::unique_ptr<Component> made = info->makeComponent();
  if (!dynamic_cast<Transform*>(made.get())) {
    Fail(file, where, "\"" + typeName + "\" is not a transform type");
    return std::make_unique<Transform>();
  }
  return std::unique_ptr<Transform>(static_cast<Transform*>(made.release()));
}

std::unique_ptr<GameObject> TemplateBuilder::BuildNode(const json& node, const std::string& file, const std::string& pointer,
                                                       size_t scope, int depth) {
  if (!node.is_object()) {
    Fail(file, pointer, std::string("expected an object, found ") + detail::JsonTypeName(node));
    return nullptr;
  }
  if (depth > kMaxNesting) {
    Fail(file, pointer, "templates nested too deeply");
    return nullptr;
  }
  if (++objectsBuilt_ > kMaxObjects) return nullptr;  // reported once, by Build or BuildScene
  if (!node.contains("template")) {
    auto object = GameObject::NewDetached(MakeTransform(node, file, pointer), "GameObject");
    ApplyMembers(*object, node, file, pointer, scope, false, depth);
    return object;
  }

  const json& pathValue = node["template"];
  if (!pathValue.is_string()) {
    Fail(file, Member(pointer, "template"), "expected a template path");
    return nullptr;
  }
  const std::string path = pathValue.get<std::string>();
  for (const std::string& open : templateStack_)
    if (open == path) {
      Fail(file, Member(pointer, "template"), "template \"" + TextExcerpt(path) + "\" includes itself");
      return nullptr;
    }
  DataErrors problems;
  const Template* nested = assets_.Load<Template>(path, problems);
  if (!nested) {
    Fail(file, Member(pointer, "template"), "template \"" + TextExcerpt(path) + "\" could not be loaded");
    errors_.insert(errors_.end(), problems.begin(), problems.end());
    return nullptr;
  }
  // The nested template resolves its own references from its own root.
  const size_t nestedScope = scopes_.size();
  scopes_.emplace_back();
  templateStack_.push_back(path);
  auto object = BuildNode(nested->root, nested->path, "", nestedScope, depth + 1);
  templateStack_.pop_back();
  if (!object) return nullptr;
  scopes_[nestedScope].root = object.get();
  if (node.contains("rectTransform") || (node.contains("transform") && node["transform"].contains("type")))
    Fail(file, pointer, "an override cannot change the transform type of a nested template");
  ApplyMembers(*object, node, file, pointer, scope, true, depth);
  return object;
}

void TemplateBuilder::ApplyMembers(GameObject& object, const json& node, const std::string& file,
                                   const std::string& pointer, size_t scope, bool isOverride, int depth) {
  for (auto it = node.begin(); it != node.end(); ++it)
    if (!IsStructuralKey(it.key())) Fail(file, Member(pointer, it.key()), "unknown member \"" + TextExcerpt(it.key()) + "\" of an object");

  if (auto it = node.find("name"); it != node.end()) {
    if (it->is_string()) object.SetName(it->get<std::string>());
    else Fail(file, Member(pointer, "name"), "expected a string");
  }
  if (auto it = node.find("tag"); it != node.end()) {
    if (it->is_string()) object.SetTag(it->get<std::string>());
    else Fail(file, Member(pointer, "tag"), "expected a string");
  }
  if (auto it = node.find("layer"); it != node.end()) {
    int layer = -1;
    if (it->is_string()) layer = Layers::NameToLayer(it->get<std::string>());
    else if (it->is_number_integer() && !it->is_number_unsigned() && std::in_range<int>(it->get<int64_t>())) layer = it->get<int>();
    else if (it->is_number_unsigned() && it->get<uint64_t>() <= 31) layer = it->get<int>();
    if (layer < 0 || layer > 31) Fail(file, Member(pointer, "layer"), "unknown layer " + detail::JsonExcerpt(*it));
    else object.SetLayer(layer);
  }
  if (auto it = node.find("active"); it != node.end()) {
    if (it->is_boolean()) object.SetActive(it->get<bool>());  // detached: no lifecycle calls yet
    else Fail(file, Member(pointer, "active"), "expected a boolean");
  }

  DecodeContext ctx{file, pointer, &errors_, &assets_, nullptr};
  ctx.deferRef = [this, file, scope](const std::string& path, std::function<bool(GameObject*)> take, const std::string& at) {
    pending_.push_back({path, std::move(take), file, at, scope});
  };
  const char* transformKey = node.contains("rectTransform") ? "rectTransform" : "transform";
  if (auto it = node.find(transformKey); it != node.end()) {
    const TypeInfo* info = TypeRegistry::Instance().Find(typeid(*object.transform()));
    DecodeContext::Scope s(ctx, transformKey);
    if (info) info->DecodeObject(object.transform(), *it, ctx);
    else ctx.Fail("transform type is not registered");
  }
  if (auto it = node.find("components"); it != node.end())
    ApplyComponents(object, *it, file, Member(pointer, "components"), scope, isOverride);
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) {
      Fail(file, Member(pointer, "children"), "expected an array of objects");
      return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      auto child = BuildNode((*it)[i], file, Member(pointer, "children") + "/" + std::to_string(i), scope, depth);
      if (child) object.AdoptDetachedChild(std::move(child));
    }
  }
}

void TemplateBuilder::ApplyComponents(GameObject& object, const json& list, const std::string& file,
                                      const std::string& pointer, size_t scope, bool isOverride) {
  if (!list.is_array()) {
    Fail(file, pointer, "expected an array of components");
    return;
  }
  std::vector<std::pair<const TypeInfo*, int>> seen;  // entries of each type so far, for overrides
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = pointer + "/" + std::to_string(i);
    const json& entry = list[i];
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Fail(file, at, "expected a component {\"type\": \"Name\", ...}");
      continue;
    }
    const std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info) {
      Fail(file, at + "/type", "unknown component type \"" + TextExcerpt(typeName) + "\"");
      continue;
    }
    int ordinal = 0;
    for (auto& [t, n] : seen)
      if (t == info) ordinal = ++n;
    if (ordinal == 0) seen.push_back({info, 0});

    Component* target = nullptr;
    if (isOverride) {
      int match = 0;
      for (const auto& c : object.components())
        if (std::type_index(typeid(*c)) == info->type && match++ == ordinal) {
          target = c.get();
          break;
        }
    }
    if (!target) {
      if (!info->makeComponent) {
        Fail(file, at + "/type", "\"" + typeName + "\" is not a component that can be added");
        continue;
      }
      if (info->IsA(TypeRegistry::Instance().Find(typeid(Transform)))) {
        Fail(file, at + "/type", "the transform is set with \"transform\", not as a component");
        continue;
      }
      target = object.AddComponentInstance(info->makeComponent());
    }
    DecodeContext ctx{file, at, &errors_, &assets_, nullptr};
    ctx.deferRef = [this, file, scope](const std::string& path, std::function<bool(GameObject*)> take, const std::string& where) {
      pending_.push_back({path, std::move(take), file, where, scope});
    };
    info->DecodeObject(target, entry, ctx);
  }
}

GameObject* TemplateBuilder::Resolve(const RefScope& scope, const std::string& path) const {
  if (scope.root) {
    if (path.empty() || path == ".") return scope.root;
    Transform* found = scope.root->transform()->Find(path);
    return found ? found->gameObject() : nullptr;
  }
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (GameObject* root : scope.sceneRoots)
    if (root->name() == first) {
      if (slash == std::string::npos) return root;
      Transform* found = root->transform()->Find(path.substr(slash + 1));
      return found ? found->gameObject() : nullptr;
    }
  return nullptr;
}

void TemplateBuilder::ResolveReferences() {
  for (PendingRef& ref : pending_) {
    GameObject* object = Resolve(scopes_[ref.scope], ref.path);
    if (!object) Fail(ref.file, ref.pointer, "dangling reference: no object \"" + TextExcerpt(ref.path) + "\"");
    else if (!ref.take(object)) Fail(ref.file, ref.pointer, "object \"" + TextExcerpt(ref.path) + "\" has no component of the referenced type");
  }
  pending_.clear();
}

}  // namespace engine
