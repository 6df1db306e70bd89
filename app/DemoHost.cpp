#include "app/DemoScene.h"
#include "app/GameHost.h"

namespace app {

namespace {

class DemoHost : public GameHost {
 public:
  bool Start(std::string&) override {
    runtime_ = std::make_unique<engine::Runtime>();
    BuildDemoScene();
    return true;
  }
  void Step(float realSeconds) override { runtime_->Step(realSeconds); }
  engine::Runtime& runtime() override { return *runtime_; }

  ~DemoHost() override {
    if (runtime_) runtime_->DestroyAllImmediate();
  }

 private:
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace

std::unique_ptr<GameHost> MakeDemoHost() { return std::make_unique<DemoHost>(); }

}  // namespace app
