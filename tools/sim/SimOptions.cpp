/*
 * Turns the command line into a SimOptions value or an error message. Parse makes one pass over
 * the arguments, storing and checking each option as it meets it, then tests the combinations that
 * depend on several options. Any failure returns nullopt, so a caller never sees a half-filled
 * result. Numbers go through the strict parsers of OptionNumbers. Nothing is opened or run here:
 * file names are only stored.
 */
#include "tools/sim/SimOptions.h"

#include "tools/sim/OptionNumbers.h"

namespace sim {

// The pieces join into one string literal, which lives as long as the program and must not be
// freed. The text is separate from the parser, so a new option needs a line here and a branch in
// Parse, and a changed default or limit must be updated by hand.
const char* SimOptions::Usage() {
  return "usage: tiptoe-sim [options]\n"
         "  --data-dir DIR        persistent data folder (default: a fresh temporary folder)\n"
         "  --assets DIR          assets folder (default: the project's assets/)\n"
         "  --seed N              random seed (default 1)\n"
         "  --now \"yyyy-MM-dd HH:mm:ss\"  local date and time the run starts at\n"
         "  --dev                 act as the development environment\n"
         "  --platform NAME       act as a desktop, android or ios device (default desktop)\n"
         "  --services FILE       how the stand-ins of the outside services behave (docs/services.md)\n"
         "  --seconds S           game seconds to run (default 30, or until --until)\n"
         "  --until EVENT         stop at complete, failed or loaded\n"
         "  --input FILE          timed actions, one a line: <s> down [DEFAULT|LEFT|RIGHT|<x> <y>],\n"
         "                        <s> up, <s> click <object path>, <s> call <operation> [argument],\n"
         "                        <s> ui (a UI record of every active UI object)\n"
         "  --trace FILE          JSON-lines trace of every event (- for standard output)\n"
         "  --sample-every N      add the player's position to the trace every N frames\n"
         "  --closest-cone        report the closest a guard's cone came to seeing the character,\n"
         "                        when and whose (the solver's margin in distance)\n"
         "  --validate            check the configuration, every level and template, then exit\n"
         "  --autoplay            search an input that clears --level: at each stop waits of 0-8 s,\n"
         "                        both sides of a fork, a tap at an attack point; each try goes on\n"
         "                        from the state saved at its stop (a copy of the process). Reports\n"
         "                        the effort, the margin in distance (the closest a cone came to\n"
         "                        seeing the character) and the margin in time: how far any one press\n"
         "                        of the winning input can move, in 1/30 s steps up to 0.5 s later or\n"
         "                        earlier (not before its shortest wait), with the rest played from\n"
         "                        each stop as it is reached, and the level still be cleared (the\n"
         "                        largest such move of the least tolerant press)\n"
         "  --level N             the level --autoplay plays (default 1)\n"
         "  --replay-out FILE     where --autoplay writes the winning input (default: standard output)\n"
         "  --search-from WHERE   saved (default) or launch: replay every try from a fresh launch\n"
         "  --navmesh-bake FILE   navigation meshes baked ahead of time (default: the build's; none: build them)\n"
         "  --bake-navmeshes FILE walk every level, build its navigation mesh and bake them all into FILE\n"
         "  --check-navmesh-bake  walk every level: each mesh must load from the bake, as a build makes it\n"
         "  --help                this text\n";
}

// When an option is repeated, the last value wins. --help is just another flag and does not end
// the pass, so a bad option after it still gives an error.
std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  SimOptions o;
  // Level and search mode have defaults, so their values cannot show whether the user set them:
  // --level 1 without --autoplay must be refused although 1 is the default.
  bool levelGiven = false, searchGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and moves i past it, so the loop does not read it as an
    // option. It is taken whatever it looks like: "--trace --dev" names a trace file "--dev" and
    // leaves development mode off. As the last argument, an option that needs a value fails here.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // Shared by the whole-number options and read only after ParseWhole has returned true.
    long long n = 0;
    if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
    else if (a == "--assets") { if (!value(o.assetsDir)) return std::nullopt; }
    else if (a == "--seed") {
      std::string v;
      if (!value(v)) return std::nullopt;
      // The upper limit is the largest uint32_t, so the cast below keeps every accepted seed as
      // typed; 4294967296 would wrap to 0.
      if (!ParseWhole(v, 0, 4294967295LL, n)) {
        error = "--seed: expected a whole number from 0 to 4294967295, got \"" + v + "\"";
        return std::nullopt;
      }
      o.seed = uint32_t(n);
    }
    else if (a == "--now") { if (!value(o.now)) return std::nullopt; }
    else if (a == "--dev") o.dev = true;
    else if (a == "--services") { if (!value(o.servicesFile)) return std::nullopt; }
    else if (a == "--platform") {
      std::string name;
      if (!value(name)) return std::nullopt;
      // An unknown name gives no platform and stops the parse, rather than falling back to the
      // default one.
      const auto platform = engine::ParsePlatform(name);
      if (!platform) {
        error = "--platform takes desktop, android or ios";
        return std::nullopt;
      }
      o.platform = *platform;
    }
    else if (a == "--seconds") {
      std::string v;
      if (!value(v)) return std::nullopt;
      // A day of game time is far beyond any level; more is a typo that would run for days.
      if (!ParseSeconds(v, o.seconds) || o.seconds > 86400) {
        error = "--seconds: expected seconds of game time from 0 to 86400, got \"" + v + "\"";
        return std::nullopt;
      }
    }
    else if (a == "--until") {
      if (!value(o.until)) return std::nullopt;
      // Stored first and checked after; the words must match exactly, case included.
      if (o.until != "complete" && o.until != "failed" && o.until != "loaded") {
        error = "--until takes complete, failed or loaded";
        return std::nullopt;
      }
    }
    else if (a == "--input") { if (!value(o.inputFile)) return std::nullopt; }
    else if (a == "--trace") { if (!value(o.traceFile)) return std::nullopt; }
    else if (a == "--sample-every") {
      std::string v;
      if (!value(v)) return std::nullopt;
      // Sampling every N frames needs N to be at least 1, so 0 is refused. The upper limit keeps
      // the cast to int exact.
      if (!ParseWhole(v, 1, 1000000, n)) {
        error = "--sample-every: expected a whole number of frames from 1, got \"" + v + "\"";
        return std::nullopt;
      }
      o.sampleEvery = int(n);
    }
    else if (a == "--validate") o.validate = true;
    else if (a == "--closest-cone") o.closestCone = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--level") {
      std::string v;
      if (!value(v)) return std::nullopt;
      // Only the form and range are checked; whether the game has such a level is not known at
      // this point.
      if (!ParseWhole(v, 1, 1000, n)) {
        error = "--level: expected a level number from 1 to 1000, got \"" + v + "\"";
        return std::nullopt;
      }
      o.level = int(n);
      levelGiven = true;
    }
    else if (a == "--replay-out") { if (!value(o.replayOut)) return std::nullopt; }
    else if (a == "--search-from") {
      std::string where;
      if (!value(where)) return std::nullopt;
      if (where != "saved" && where != "launch") {
        error = "--search-from takes saved or launch";
        return std::nullopt;
      }
      // "saved" leaves the same value as giving no option at all, so searchGiven records that the
      // option was used.
      o.searchFromLaunch = where == "launch";
      searchGiven = true;
    }
    else if (a == "--navmesh-bake") {
      if (!value(o.navMeshBake)) return std::nullopt;
      // An empty path means that meshes are built at load. The word is therefore reserved: a file
      // really called none has to be given as ./none.
      if (o.navMeshBake == "none") o.navMeshBake.clear();
    }
    else if (a == "--bake-navmeshes") { if (!value(o.bakeNavMeshesTo)) return std::nullopt; }
    else if (a == "--check-navmesh-bake") o.checkNavMeshBake = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else {
      // Arguments that are not options end up here as well, such as a stray file name or a second
      // value after an option that takes one.
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  // The solver starts every try from a fresh launch and makes its own input.
  if (o.autoplay && (!o.dataDir.empty() || !o.inputFile.empty())) {
    error = "--autoplay plays from fresh launches and makes its own input: drop --data-dir and --input";
    return std::nullopt;
  }
  // Tested after the loop so that order does not matter: "--level 3 --autoplay" is as good as the
  // reverse. --replay-out needs no flag of its own because a stored path shows that it was given.
  if (!o.autoplay && (levelGiven || !o.replayOut.empty() || searchGiven)) {
    error = "--level, --replay-out and --search-from need --autoplay";
    return std::nullopt;
  }
  return o;
}

}  // namespace sim
