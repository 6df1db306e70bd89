/*
 * Turns template and scene JSON into detached GameObject trees in two phases. First BuildNode
 * walks the JSON, entering nested templates recursively and applying members, while references met
 * during decoding are queued in pending_. Then, if no problem was added, ResolveReferences looks
 * the queued paths up. The file, pointer and scope_ in force form a shared cursor that BuildNode
 * swaps on entering a nested template and restores on leaving, so errors and references belong to
 * the document they were written in. Begin resets this state, so one builder can run several
 * builds in turn.
 */
#include "engine/data/TemplateBuilder.h"

#include <typeinfo>
#include <utility>

#include "engine/core/Layers.h"
#include "engine/data/Reflection.h"

namespace engine {

namespace {
using json = nlohmann::json;
using detail::TextExcerpt;

// Depth grows only on entering a nested template; children keep their parent's depth. The
// outermost document is 0, so 32 levels of nesting pass and the 33rd is reported.
constexpr int kMaxNesting = 32;
// Nested templates multiply: a few levels that each include the next twice build millions.
constexpr size_t kMaxObjects = 100000;

// The plain transform's type, looked up once: nearly every object has one.
const TypeInfo* TransformInfo() {
  static const TypeInfo* info = TypeRegistry::Instance().Find(typeid(Transform));
  return info;
}
// Uses the object's dynamic type, so a Transform subclass gets its own type info and its extra
// fields can be decoded. Null means the type is not registered.
const TypeInfo* TypeOf(const Transform& transform) {
  const std::type_info& type = typeid(transform);
  if (type == typeid(Transform) && TransformInfo()) return TransformInfo();
  return TypeRegistry::Instance().Find(type);
}
}  // namespace

TemplateBuilder::TemplateBuilder(AssetDatabase& assets, DataErrors& errors)
    : assets_(assets), errors_(errors), ctx_{"", "", &errors, &assets, nullptr} {
  // References resolve once the whole tree is built, in the scope of the template they are written in.
  ctx_.deferRef = [this](const std::string& path, std::function<bool(GameObject*)> take, const std::string& at) {
    // The file and scope are copied now because BuildNode puts the outer ones back after a nested
    // template, long before the reference resolves.
    pending_.push_back({path, std::move(take), ctx_.file, at, scope_});
  };
}

void TemplateBuilder::Begin(const std::string& file) {
  scopes_.clear();
  pending_.clear();
  objectsBuilt_ = 0;
  // The stack holds views, not copies, so the caller's file string must outlive the build. Listing
  // the outermost file here lets a template that includes itself be caught at its first nesting.
  templateStack_ = {file};
  ctx_.file = file;
  ctx_.pointer.clear();
  scope_ = 0;
}

std::unique_ptr<GameObject> TemplateBuilder::Build(const Template& t) {
  // The error list belongs to the caller and may already hold entries, so success is judged by
  // whether it grew, not by whether it is empty.
  const size_t before = errors_.size();
  Begin(t.path);
  // The outermost document takes index 0, matching the scope_ set by Begin. Its root is filled in
  // after the build, which is early enough because lookups wait until then.
  scopes_.emplace_back();
  auto root = BuildNode(t.root, 0);
  if (root) scopes_[0].root = root.get();
  FailWhenOverBudget(t.path);
  // Resolution is skipped after a problem: objects may be absent from the tree, and references to
  // them would add misleading dangling errors.
  if (errors_.size() == before) ResolveReferences();
  if (errors_.size() != before) return nullptr;
  return root;
}

std::vector<std::unique_ptr<GameObject>> TemplateBuilder::BuildScene(const json& document, const std::string& file) {
  const size_t before = errors_.size();
  std::vector<std::unique_ptr<GameObject>> roots;
  Begin(file);
  if (!document.is_object() || !document.contains("roots") || !document["roots"].is_array()) {
    FailHere("expected a scene {\"roots\": [objects]}");
    return roots;
  }
  for (auto it = document.begin(); it != document.end(); ++it)
    if (it.key() != "roots") FailAt(it.key(), "unknown member \"" + TextExcerpt(it.key()) + "\" of a scene");
  scopes_.emplace_back();
  const json& list = document["roots"];
  DecodeContext::Scope inRoots(ctx_, "roots");
  for (size_t i = 0; i < list.size(); ++i) {
    DecodeContext::Scope at(ctx_, i);
    auto root = BuildNode(list[i], 0);
    if (root) {
      // The raw pointer stays valid when the unique_ptr moves into roots, since only ownership
      // moves and not the object.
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

// On a bad type it reports the problem and still returns a plain Transform, so the node can be
// built further and more problems collected. The recorded error makes the caller discard the tree
// anyway.
std::unique_ptr<Transform> TemplateBuilder::MakeTransform(const NodeMembers& members) {
  std::string typeName = "Transform";
  std::string where = ctx_.pointer;
  if (members.rectTransform) {
    typeName = "RectTransform";
    where += "/rectTransform";
    if (members.transform) Fail(ctx_.file, where, "an object has either \"transform\" or \"rectTransform\"");
  } else if (members.transform && members.transform->is_object() && members.transform->contains("type")) {
    where += "/transform/type";
    const json& type = (*members.transform)["type"];
    if (type.is_string()) typeName = type.get<std::string>();
  }
  if (typeName == "Transform") return std::make_unique<Transform>();
  const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
  if (!info || !info->makeComponent) {
    Fail(ctx_.file, where, "unknown transform type \"" + TextExcerpt(typeName) + "\"");
    return std::make_unique<Transform>();
  }
  std::unique_ptr<Component> made = info->makeComponent();
  if (!dynamic_cast<Transform*>(made.get())) {
    Fail(ctx_.file, where, "\"" + typeName + "\" is not a transform type");
    return std::make_unique<Transform>();
  }
  return std::unique_ptr<Transform>(static_cast<Transform*>(made.release()));
}

// Returns null after reporting a problem, or silently once the object budget is spent. Callers
// skip a null and go on with its siblings.
std::unique_ptr<GameObject> TemplateBuilder::BuildNode(const json& node, int depth) {
  if (!node.is_object()) {
    FailHere(std::string("expected an object, found ") + detail::JsonTypeName(node));
    return nullptr;
  }
  if (depth > kMaxNesting) {
    FailHere("templates nested too deeply");
    return nullptr;
  }
  // A node that names a template counts once for itself and again for the nested root, so nesting
  // a template of one object adds 2.
  if (++objectsBuilt_ > kMaxObjects) return nullptr;  // reported once, by Build or BuildScene
  // One pass over the node finds its members; anything else is reported with them, in the order written.
  NodeMembers members;
  static constexpr std::pair<std::string_view, const json* NodeMembers::*> kKeys[] = {
      {"name", &NodeMembers::name},           {"active", &NodeMembers::active},
      {"layer", &NodeMembers::layer},         {"tag", &NodeMembers::tag},
      {"transform", &NodeMembers::transform}, {"rectTransform", &NodeMembers::rectTransform},
      {"components", &NodeMembers::components}, {"children", &NodeMembers::children},
      {"template", &NodeMembers::templatePath}};
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    bool known = false;
    for (const auto& [name, slot] : kKeys)
      if (key == name) {
        // Points into the node's JSON without copying, so the members are usable only while that
        // document is alive.
        members.*slot = &it.value();
        known = true;
        break;
      }
    if (!known) members.unknown.push_back(&key);
  }

  if (!members.templatePath) {
    auto object = GameObject::NewDetached(MakeTransform(members), "GameObject");
    ApplyMembers(*object, members, false, depth);
    return object;
  }

  if (!members.templatePath->is_string()) {
    FailAt("template", "expected a template path");
    return nullptr;
  }
  const std::string& path = members.templatePath->get_ref<const std::string&>();
  // Only templates still open are checked. If a includes b and b includes a, the second a is
  // refused, while two siblings may both include b because the first is popped before the second
  // starts.
  for (const std::string_view open : templateStack_)
    if (open == path) {
      FailAt("template", "template \"" + TextExcerpt(path) + "\" includes itself");
      return nullptr;
    }
  // Load problems go to a separate list so that the error at the including node comes first and
  // the causes follow it.
  DataErrors problems;
  const Template* nested = assets_.Load<Template>(path, problems);
  if (!nested) {
    FailAt("template", "template \"" + TextExcerpt(path) + "\" could not be loaded");
    errors_.insert(errors_.end(), problems.begin(), problems.end());
    return nullptr;
  }
  // The nested template is built in its own file and resolves its own references from its own root.
  const size_t nestedScope = scopes_.size();
  scopes_.emplace_back();
  templateStack_.push_back(path);
  // From here until the three restores nothing may return early, or later errors and references
  // would be credited to the nested file. That is why the null check on object waits until after
  // them.
  std::string outerFile = std::exchange(ctx_.file, nested->path);
  std::string outerPointer = std::move(ctx_.pointer);
  ctx_.pointer.clear();
  const size_t outerScope = std::exchange(scope_, nestedScope);
  auto object = BuildNode(nested->root, depth + 1);
  scope_ = outerScope;
  ctx_.pointer = std::move(outerPointer);
  ctx_.file = std::move(outerFile);
  templateStack_.pop_back();
  if (!object) return nullptr;
  scopes_[nestedScope].root = object.get();
  // The transform object already exists by now, so a "type" is refused even when it names the type
  // the nested root has.
  if (members.rectTransform || (members.transform && members.transform->contains("type")))
    FailHere("an override cannot change the transform type of a nested template");
  // Runs after the outer file, pointer and scope are back, which is what makes references in
  // overrides resolve in the outer template.
  ApplyMembers(*object, members, true, depth);
  return object;
}

void TemplateBuilder::ApplyMembers(GameObject& object, const NodeMembers& members, bool isOverride, int depth) {
  for (const std::string* key : members.unknown) FailAt(*key, "unknown member \"" + TextExcerpt(*key) + "\" of an object");

  if (const json* name = members.name) {
    if (name->is_string()) object.SetName(name->get_ref<const std::string&>());
    else FailAt("name", "expected a string");
  }
  if (const json* tag = members.tag) {
    if (tag->is_string()) object.SetTag(tag->get_ref<const std::string&>());
    else FailAt("tag", "expected a string");
  }
  if (const json* it = members.layer) {
    // Stays -1 for values of other kinds, such as a boolean or 2.5, so the range check below
    // rejects them. Unsigned numbers are compared at 64 bits before narrowing; otherwise
    // 4294967296 could wrap to layer 0.
    int layer = -1;
    if (it->is_string()) layer = Layers::NameToLayer(it->get_ref<const std::string&>());
    else if (it->is_number_integer() && !it->is_number_unsigned() && std::in_range<int>(it->get<int64_t>())) layer = it->get<int>();
    else if (it->is_number_unsigned() && it->get<uint64_t>() <= 31) layer = it->get<int>();
    if (layer < 0 || layer > 31) FailAt("layer", "unknown layer " + detail::JsonExcerpt(*it));
    else object.SetLayer(layer);
  }
  if (const json* active = members.active) {
    if (active->is_boolean()) object.SetActive(active->get<bool>());  // detached: no lifecycle calls yet
    else FailAt("active", "expected a boolean");
  }

  const char* transformKey = members.rectTransform ? "rectTransform" : "transform";
  if (const json* transform = members.rectTransform ? members.rectTransform : members.transform) {
    const TypeInfo* info = TypeOf(*object.transform());
    DecodeContext::Scope s(ctx_, transformKey);
    if (info) info->DecodeObject(object.transform(), *transform, ctx_);
    else ctx_.Fail("transform type is not registered");
  }
  if (const json* components = members.components) {
    DecodeContext::Scope s(ctx_, "components");
    ApplyComponents(object, *components, isOverride);
  }
  if (const json* children = members.children) {
    DecodeContext::Scope s(ctx_, "children");
    if (!children->is_array()) {
      FailHere("expected an array of objects");
      return;
    }
    for (size_t i = 0; i < children->size(); ++i) {
      DecodeContext::Scope at(ctx_, i);
      auto child = BuildNode((*children)[i], depth);
      if (child) object.AdoptDetachedChild(std::move(child));
    }
  }
}

void TemplateBuilder::ApplyComponents(GameObject& object, const json& list, bool isOverride) {
  if (!list.is_array()) {
    FailHere("expected an array of components");
    return;
  }
  // Sharing one member list is sound because components are finished before children are built, so
  // no two calls overlap.
  std::vector<std::pair<const TypeInfo*, int>>& seen = seenTypes_;  // entries of each type so far, for overrides
  seen.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    DecodeContext::Scope at(ctx_, i);
    const json& entry = list[i];
    const json* typeValue = nullptr;
    if (entry.is_object())
      if (auto it = entry.find("type"); it != entry.end() && it->is_string()) typeValue = &*it;
    if (!typeValue) {
      FailHere("expected a component {\"type\": \"Name\", ...}");
      continue;
    }
    const std::string& typeName = typeValue->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info) {
      FailAt("type", "unknown component type \"" + TextExcerpt(typeName) + "\"");
      continue;
    }
    // Zero-based position among entries of the same type. The first finds nothing and pushes a
    // count of 0; the second raises it to 1, the third to 2.
    int ordinal = 0;
    for (auto& [t, n] : seen)
      if (t == info) ordinal = ++n;
    if (ordinal == 0) seen.push_back({info, 0});

    Component* target = nullptr;
    if (isOverride) {
      int match = 0;
      // Matches the exact type, so a subclass is not taken for its base. If the nested root has
      // one component of a type and the override lists two, the first entry edits it and the
      // second, with ordinal 1, finds no match and is added.
      for (const auto& c : object.components())
        if (std::type_index(typeid(*c)) == info->type && match++ == ordinal) {
          target = c.get();
          break;
        }
    }
    if (!target) {
      if (!info->makeComponent) {
        FailAt("type", "\"" + typeName + "\" is not a component that can be added");
        continue;
      }
      if (info->IsA(TransformInfo())) {
        FailAt("type", "the transform is set with \"transform\", not as a component");
        continue;
      }
      target = object.AddComponentInstance(info->makeComponent());
    }
    info->DecodeObject(target, entry, ctx_);
  }
}

GameObject* TemplateBuilder::Resolve(const RefScope& scope, const std::string& path) const {
  if (scope.root) {
    if (path.empty() || path == ".") return scope.root;
    Transform* found = scope.root->transform()->Find(path);
    return found ? found->gameObject() : nullptr;
  }
  // For "A/B/C" the root named A is searched for "B/C"; with no slash the whole path is the root's
  // name. Among roots sharing a name the first decides the result, even when the rest of the path
  // is not found under it.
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
  // Errors use the file and pointer saved with the reference, since ctx_ is back at the outermost
  // document. A failure does not stop the loop, so the remaining references are still checked.
  for (PendingRef& ref : pending_) {
    GameObject* object = Resolve(scopes_[ref.scope], ref.path);
    if (!object) Fail(ref.file, ref.pointer, "dangling reference: no object \"" + TextExcerpt(ref.path) + "\"");
    else if (!ref.take(object)) Fail(ref.file, ref.pointer, "object \"" + TextExcerpt(ref.path) + "\" has no component of the referenced type");
  }
  pending_.clear();
}

}  // namespace engine
