#pragma once
// Small helpers of the service layer: calls that tolerate an absent callback, list access that
// tolerates a bad index, and the search for a descendant by name.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"

namespace QuorvaneSDKSlim {

class ExtensionMethods {
 public:
  static void InvokeSafe(const std::function<void()>& i_Action) {
    if (i_Action) i_Action();
  }
  template <class A>
  static void InvokeSafe(const std::function<void(A)>& i_Action, A i_Argument) {
    if (i_Action) i_Action(i_Argument);
  }

  // The element at the index, or an empty value when the index is outside the list.
  template <class T>
  static T GetItem(const std::vector<T>& i_List, int i_Index) {
    if (i_Index < 0 || i_Index >= static_cast<int>(i_List.size())) return T{};
    return i_List[static_cast<size_t>(i_Index)];
  }

  // The descendant of `aParent` named `aName`: a direct child wins; otherwise each child's
  // subtree is searched in child order and the first find is returned. `aParent` itself never
  // matches. Null when nothing below it has the name.
  static engine::Transform* FindDeepChild(const engine::Transform* aParent, const std::string& aName);

  // The T on the descendant found by name, or null when no descendant has the name (or it has
  // no T).
  template <class T>
  static T* FindDeepChild(const engine::Transform* aParent, const std::string& aName) {
    engine::Transform* found = FindDeepChild(aParent, aName);
    return found ? found->GetComponent<T>() : nullptr;
  }
};

}  // namespace QuorvaneSDKSlim
