#pragma once
// Command line of the desktop program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace app {

struct AppOptions {
  std::string dataDir;          // empty: the user's preference folder
  std::string assetsDir;        // empty: the project's assets/
  bool dev = false;             // act as the development environment
  std::string servicesFile;     // stand-ins of the outside services (docs/services.md)
  bool overlay = false;         // open with the developer overlay shown
  engine::Platform platform = engine::Platform::Desktop;  // the device to act as
  std::optional<uint32_t> seed; // empty: a fresh seed each launch
  int windowWidth = 0;          // window size in screen points; 0: portrait 9:16 fitted to the display
  int windowHeight = 0;
  std::string inputFile;        // timed actions played against the real clock
  std::string screenshotFile;   // write the frame at `atGameTime` game seconds as PNG, then quit
  double atGameTime = 0;        // the screenshot's game time, or where a measurement starts
  double measureSeconds = 0;    // report the median frame rate over this many seconds, then quit
  bool demo = false;            // draw the built-in test scene instead of the game
  bool shadows = true;          // shadow mapping in the 3D pass
  bool help = false;

  // Parses the arguments after the program name; nullopt with `error` set on a bad command line.
  static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};

}  // namespace app
