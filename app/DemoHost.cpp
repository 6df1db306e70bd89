/*
 * Hosts the built-in test scene in a Runtime of its own and steps it by the frame time it is
 * handed.
 */
#include "app/DemoScene.h"
#include "app/GameHost.h"

namespace app {

namespace {

class DemoHost : public GameHost {
 public:
  explicit DemoHost(RuntimeReady runtimeReady) : runtimeReady_(std::move(runtimeReady)) {}
  bool Start(std::string&) override {
    runtime_ = std::make_unique<engine::Runtime>();
    // Order matters: the Runtime exists before the callback, and the callback finishes before the
    // scene is built.
    if (runtimeReady_) runtimeReady_();
    BuildDemoScene();
    return true;
  }
  void Step(float realSeconds) override { runtime_->Step(realSeconds); }
  engine::Runtime& runtime() override { return *runtime_; }

  ~DemoHost() override {
    // runtime_ is still null if Start never ran.
    if (runtime_) runtime_->DestroyAllImmediate();
  }

 private:
  RuntimeReady runtimeReady_;
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace

std::unique_ptr<GameHost> MakeDemoHost(RuntimeReady runtimeReady) {
  return std::make_unique<DemoHost>(std::move(runtimeReady));
}

}  // namespace app
