#pragma once
// The full name of a type with its namespaces joined by dots ("QuorvaneSDKSlim.PoolManager"),
// as the service layer names the objects it creates.
#include <string>
#include <typeinfo>

namespace QuorvaneSDKSlim {

std::string QualifiedTypeName(const std::type_info& type);

template <class T>
std::string QualifiedTypeName() {
  return QualifiedTypeName(typeid(T));
}

}  // namespace QuorvaneSDKSlim
