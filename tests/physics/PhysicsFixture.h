#pragma once
// A headless world for physics tests: a Runtime with a 0.02 s fixed step, the layers the tests
// use, and helpers that build bodies and colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

constexpr int kPlayerLayer = 8;
constexpr int kGuardLayer = 9;
constexpr int kObstacleLayer = 10;

// Writes every trigger call as "<event> <own object> <- <other object>".
struct TriggerLog : Behaviour {
  std::vector<std::string>* log = nullptr;
  void Write(const char* what, Collider& other) { log->push_back(std::string(what) + " " + name() + " <- " + other.name()); }
  void OnTriggerEnter(Collider& other) override { Write("Enter", other); }
  void OnTriggerStay(Collider& other) override { Write("Stay", other); }
  void OnTriggerExit(Collider& other) override { Write("Exit", other); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    Layers::Define(kPlayerLayer, "Player");
    Layers::Define(kGuardLayer, "Guard");
    Layers::Define(kObstacleLayer, "Obstacle");
    runtime.time().fixedDeltaTime = 0.02f;
  }

  // One frame holding exactly one fixed step.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(0.02f);
  }

  GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0,
                  bool trigger = false) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
  }
  GameObject* Sphere(const std::string& name, const Vector3& position, float radius, int layer = 0,
                     bool trigger = false) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(position);
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return o;
  }
  // An upright capsule (radius 0.5, height 2) with a kinematic body, as an agent-driven character.
  GameObject* Walker(const std::string& name, const Vector3& position, int layer = kPlayerLayer) {
    GameObject* o = GameObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(position);
    o->AddComponent<CapsuleCollider>();
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    return o;
  }
  TriggerLog* Listen(GameObject* o) {
    auto* l = o->AddComponent<TriggerLog>();
    l->log = &log;
    return l;
  }

  Runtime runtime;
  std::vector<std::string> log;
};

}  // namespace physics_test
