#pragma once
// Module and node objects written as JSON, for tests that build small levels from templates the
// way the shipped module templates are written.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

using json = nlohmann::json;

// A plain path node at a local position, with its trigger capsule.
inline json Node(const std::string& name, float z, float x = 0) {
  return {{"name", name},
          {"transform", {{"position", {x, 0, z}}}},
          {"components", json::array({{{"type", "NodePosition"}}, {{"type", "CapsuleCollider"}, {"isTrigger", true}}})}};
}
// A node that is an attack point.
inline json AttackNode(const std::string& name, float z) {
  json node = Node(name, z);
  node["components"].push_back({{"type", "AttackArea"}});
  return node;
}
// A fork node leading to two branch nodes.
inline json Fork(const std::string& name, float z, const std::string& left, const std::string& right) {
  return {{"name", name},
          {"transform", {{"position", {0, 0, z}}}},
          {"components", json::array({{{"type", "DualNodePosition"}, {"GetNodeType", "DUAL"},
                                       {"m_LeftNode", {{"ref", left}}}, {"m_Right", {{"ref", right}}}},
                                      {{"type", "CapsuleCollider"}, {"isTrigger", true}}})}};
}
inline json GuardObject(const std::string& name, float z) {
  return {{"name", name}, {"transform", {{"position", {2, 0, z}}}}, {"components", json::array({{{"type", "Guard"}}})}};
}
inline json SpawnerObject(const std::string& name, float z, float x = 3) {
  return {{"name", name}, {"transform", {{"position", {x, 0, z}}}}, {"components", json::array({{{"type", "WeaponSpawner"}}})}};
}
inline json Refs(const std::vector<std::string>& names) {
  json list = json::array();
  for (const auto& n : names) list.push_back({{"ref", n}});
  return list;
}
// One variant of a module: node, guard and spawner names.
inline json Variant(const std::vector<std::string>& nodes, const std::vector<std::string>& guards = {}, const std::vector<std::string>& spawners = {}) {
  return {{"NodePositions", Refs(nodes)}, {"Guards", Refs(guards)}, {"Destroyers", Refs(spawners)}};
}
// A module object: its variants, an optional fork, and its children.
inline json Module(const std::string& name, const json& variants, const json& children, const std::string& fork = "") {
  json modifier = {{"type", "ModuleModifier"}, {"ModuleDatas", variants}};
  if (!fork.empty()) modifier["m_DualNodePosition"] = {{"ref", fork}};
  return {{"name", name}, {"components", json::array({modifier})}, {"children", children}};
}
// A straight module of plain nodes named <prefix>1, <prefix>2 ..., `spacing` apart from z = spacing.
inline json StraightModule(const std::string& name, const std::string& prefix, int nodes, float spacing = 8.0f) {
  std::vector<std::string> names;
  json children = json::array();
  for (int i = 1; i <= nodes; ++i) {
    names.push_back(prefix + std::to_string(i));
    children.push_back(Node(names.back(), spacing * static_cast<float>(i)));
  }
  return Module(name, json::array({Variant(names)}), children);
}

}  // namespace testsupport
