/*
 * Adapts a sim::GameSession to the GameHost interface. The constructor turns the app's options
 * into session settings and attaches the callbacks, Start loads the optional input script and then
 * starts the session, and Step and runtime pass straight through. MakeSessionHost hands the class
 * out as a GameHost, which keeps the type itself inside the unnamed namespace.
 */
#include <cstdio>
#include <random>

#include "app/GameHost.h"
#include "tools/sim/GameHooks.h"
#include "tools/sim/GameSession.h"

namespace app {

namespace {

class SessionHost : public GameHost {
 public:
  SessionHost(const AppOptions& options, const std::string& dataDir, RuntimeReady runtimeReady)
      : inputFile_(options.inputFile), session_(Settings(options, dataDir)) {
    // The callbacks are attached here so that they are in place before Start can run anything.
    session_.onCall = sim::CallGameOperation;
    session_.onActionProblem = [](const std::string& problem) { std::fprintf(stderr, "tiptoe: %s\n", problem.c_str()); };
    session_.beforeScene = std::move(runtimeReady);
  }

  bool Start(std::string& error) override {
    if (!inputFile_.empty()) {
      auto script = sim::InputScript::Load(inputFile_, error);
      // A script that does not load ends the start here, before the session has begun.
      if (!script) return false;
      session_.SetInput(std::move(*script));
    }
    return session_.Start(error);
  }
  void Step(float realSeconds) override { session_.Step(realSeconds); }
  engine::Runtime& runtime() override { return session_.runtime(); }

 private:
  // Static because it runs in the initialiser list, before session_ exists.
  static sim::SessionSettings Settings(const AppOptions& options, const std::string& dataDir) {
    sim::SessionSettings s;
    s.dataDir = dataDir;
    s.assetsDir = options.assetsDir;
    // A player gets a new game each launch; a given seed repeats one.
    s.seed = options.seed ? *options.seed : std::random_device{}();
    s.dev = options.dev;
    s.servicesFile = options.servicesFile;
    s.platform = options.platform;
    s.playerActsOnAds = true;
    return s;
  }

  std::string inputFile_;
  sim::GameSession session_;
};

}  // namespace

std::unique_ptr<GameHost> MakeSessionHost(const AppOptions& options, const std::string& dataDir,
                                          RuntimeReady runtimeReady) {
  // The host comes back unstarted; the caller still has to call Start and check its result.
  return std::make_unique<SessionHost>(options, dataDir, std::move(runtimeReady));
}

}  // namespace app
