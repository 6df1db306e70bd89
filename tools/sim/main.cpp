// tiptoe-sim: runs the real scene headless on a virtual clock, driven by an input script, and
// writes what happened as a JSON-lines trace. With --validate it checks the game's data instead.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sim/Autoplay.h"
#include "tools/sim/NavMeshBakeRun.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimRun.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = sim::SimOptions::Parse(args, error);
  if (!options) {
    std::fprintf(stderr, "tiptoe-sim: %s\n%s", error.c_str(), sim::SimOptions::Usage());
    return 2;
  }
  if (options->help) {
    std::fputs(sim::SimOptions::Usage(), stdout);
    return 0;
  }
  if (options->autoplay) return sim::RunAutoplay(*options);
  if (!options->bakeNavMeshesTo.empty()) return sim::RunNavMeshBake(*options);
  if (options->checkNavMeshBake) return sim::RunNavMeshBakeCheck(*options);
  return options->validate ? sim::RunValidation(*options) : sim::RunSimulation(*options);
}
