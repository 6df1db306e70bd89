#pragma once
// Command line of tiptoe-sim.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBakeFile.h"
#include "engine/platform/Platform.h"

namespace sim {

struct SimOptions {
  std::string dataDir;          // the persistent data folder; empty: a fresh temporary folder
  std::string assetsDir;        // empty: the default assets folder
  uint32_t seed = 1;
  std::string now;              // "yyyy-MM-dd HH:mm:ss"; empty: the machine's clock
  bool dev = false;             // act as the development environment
  engine::Platform platform = engine::Platform::Desktop;  // the device to act as
  std::string servicesFile;     // stand-ins of the outside services (docs/services.md)
  double seconds = 0;           // run this long in game time (0: until --until, else 30 s)
  std::string until;            // complete | failed | loaded
  std::string inputFile;
  std::string traceFile;        // "-" for standard output
  int sampleEvery = 0;          // frames between position samples; 0: none
  bool closestCone = false;     // report when a cone came closest to seeing the character
  bool validate = false;
  bool autoplay = false;        // search an input that clears --level
  int level = 1;                // the level --autoplay plays
  std::string replayOut;        // where --autoplay writes the winning input
  bool searchFromLaunch = false;  // --autoplay replays every try from a fresh launch
  std::string navMeshBake = engine::NavMeshBakeFile::BuiltPath();  // "" (none): build every mesh
  std::string bakeNavMeshesTo;  // walk every level and bake their navigation meshes here
  bool checkNavMeshBake = false;  // walk every level: each mesh must come from navMeshBake as built
  bool help = false;

  // Parses argv; returns nullopt with `error` set on a bad command line.
  static std::optional<SimOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};

}  // namespace sim
