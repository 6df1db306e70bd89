/*
 * Turns the program's argument list into one AppOptions value and holds the help text. Parse walks
 * the arguments once, left to right: an option either sets a flag or also consumes the argument
 * after it, and numbers and platform names are checked on the spot. Rules that join two options
 * run after the walk, so they hold whatever the order on the command line. The first problem ends
 * the parse with nullopt and a message; paths are stored as given, without looking at the disk.
 */
#include "app/AppOptions.h"

#include <cmath>

#include "tools/sim/OptionNumbers.h"

namespace app {

const char* AppOptions::Usage() {
  return "usage: tiptoe [options]\n"
         "  --data-dir DIR        folder for saves and logs (default: the user's preference folder)\n"
         "  --assets DIR          assets folder (default: the project's assets/)\n"
         "  --dev                 act as the development environment\n"
         "  --services FILE       how the stand-ins of the outside services behave (docs/services.md)\n"
         "  --overlay             open with the developer overlay (F1) shown\n"
         "  --platform NAME       act as a desktop, android or ios device (default desktop)\n"
         "  --seed N              random seed (default: a new one each launch)\n"
         "  --windowed WxH        window size in points, e.g. 540x960 (default: portrait 9:16)\n"
         "  --input FILE          timed actions, one a line, played against the real clock:\n"
         "                        <s> down [DEFAULT|LEFT|RIGHT|<x> <y>], <s> up, <s> click <object path>,\n"
         "                        <s> call <operation> [argument]\n"
         "  --screenshot FILE.png write the frame shown at game time --at as PNG, then quit\n"
         "                        (the game steps 1/60 s a frame, as in tiptoe-sim)\n"
         "  --at SECONDS          game time of the screenshot, or where measuring starts (default 0)\n"
         "  --measure SECONDS     print the median frame rate over that many seconds, then quit\n"
         "  --demo                draw the built-in test scene instead of the game\n"
         "  --no-shadows          draw without shadows (faster on slow graphics)\n"
         "  --help                this text\n"
         "keys: F1 developer overlay, F11 full screen, Esc quit\n";
}

using sim::ParseSeconds;
using sim::ParseWhole;

namespace {

// "540x960" -> 540, 960. Sizes are kept within what a window can sensibly be.
bool ParseSize(const std::string& text, int& width, int& height) {
  // Splits at the first x of either case: "540x960" gives "540" and "960".
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  long long w = 0, h = 0;
  if (!ParseWhole(text.substr(0, x), 16, 16384, w) || !ParseWhole(text.substr(x + 1), 16, 16384, h)) return false;
  // Written only once both halves have passed, so a failed call leaves the caller's width and
  // height as they were.
  width = int(w);
  height = int(h);
  return true;
}

}  // namespace

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  bool atGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    // Takes the argument after the current option and moves i onto it, so the loop's own ++i lands
    // on the next option. With "--seed 7 --dev", i goes from 0 to 1 here and then to 2. The next
    // argument is taken whatever it looks like, leading dashes included.
    auto value = [&]() {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    if (a == "--data-dir") {
      if (!value()) return std::nullopt;
      o.dataDir = v;
    } else if (a == "--assets") {
      if (!value()) return std::nullopt;
      o.assetsDir = v;
    } else if (a == "--dev") {
      o.dev = true;
    } else if (a == "--overlay") {
      o.overlay = true;
    } else if (a == "--services") {
      if (!value()) return std::nullopt;
      o.servicesFile = v;
    } else if (a == "--platform") {
      if (!value()) return std::nullopt;
      const auto platform = engine::ParsePlatform(v);
      if (!platform) {
        error = "--platform takes desktop, android or ios, got \"" + v + "\"";
        return std::nullopt;
      }
      o.platform = *platform;
    } else if (a == "--seed") {
      long long n = 0;
      if (!value()) return std::nullopt;
      // The upper bound is the largest uint32_t, so the cast below keeps the number. Seed 0 is a
      // real seed, distinct from the empty optional that asks for a fresh one.
      if (!ParseWhole(v, 0, 4294967295LL, n)) {
        error = "--seed: expected a whole number from 0 to 4294967295, got \"" + v + "\"";
        return std::nullopt;
      }
      o.seed = uint32_t(n);
    } else if (a == "--windowed") {
      if (!value()) return std::nullopt;
      if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
        error = "--windowed: expected WIDTHxHEIGHT such as 540x960 (16 to 16384 each), got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--input") {
      if (!value()) return std::nullopt;
      o.inputFile = v;
    } else if (a == "--screenshot") {
      if (!value()) return std::nullopt;
      o.screenshotFile = v;
    } else if (a == "--at") {
      if (!value()) return std::nullopt;
      if (!ParseSeconds(v, o.atGameTime)) {
        error = "--at: expected seconds of game time (0 or more), got \"" + v + "\"";
        return std::nullopt;
      }
      // The time alone cannot tell "--at 0" from no --at, as both leave it 0.
      atGiven = true;
    } else if (a == "--measure") {
      if (!value()) return std::nullopt;
      // Zero is refused because a measureSeconds of 0 means "no measurement" to the checks below
      // and to the main loop.
      if (!ParseSeconds(v, o.measureSeconds) || o.measureSeconds <= 0) {
        error = "--measure: expected a number of seconds above 0, got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--no-shadows") {
      o.shadows = false;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a bad argument later in the line still gives an error.
      o.help = true;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  if (atGiven && o.screenshotFile.empty() && o.measureSeconds <= 0) {
    error = "--at only goes with --screenshot FILE.png or --measure SECONDS";
    return std::nullopt;
  }
  // A screenshot run steps a fixed 1/60 s a frame and stops at its picture, while a measurement
  // needs real frame lengths.
  if (!o.screenshotFile.empty() && o.measureSeconds > 0) {
    error = "--screenshot and --measure cannot be combined";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
