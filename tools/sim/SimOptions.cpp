#include "tools/sim/SimOptions.h"

#include <cmath>
#include <stdexcept>

namespace sim {

const char* SimOptions::Usage() {
  return "usage: tiptoe-sim [options]\n"
         "  --data-dir DIR        persistent data folder (default: a fresh temporary folder)\n"
         "  --assets DIR          assets folder (default: the project's assets/)\n"
         "  --seed N              random seed (default 1)\n"
         "  --now \"yyyy-MM-dd HH:mm:ss\"  local date and time the run starts at\n"
         "  --dev                 act as the development environment\n"
         "  --services FILE       how the stand-ins of the outside services behave (docs/services.md)\n"
         "  --seconds S           game seconds to run (default 30, or until --until)\n"
         "  --until EVENT         stop at complete, failed or loaded\n"
         "  --input FILE          timed actions, one a line: <s> down [DEFAULT|LEFT|RIGHT|<x> <y>],\n"
         "                        <s> up, <s> click <object path>, <s> call <operation> [argument]\n"
         "  --trace FILE          JSON-lines trace of every event (- for standard output)\n"
         "  --sample-every N      add the player's position to the trace every N frames\n"
         "  --validate            check the configuration, every level and template, then exit\n"
         "  --help                this text\n";
}

std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  SimOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](double& out, double min) {
      std::string text;
      if (!value(text)) return false;
      try {
        size_t used = 0;
        out = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(out) || out < min) throw std::invalid_argument(text);
      } catch (...) {
        error = a + ": not a valid number: " + text;
        return false;
      }
      return true;
    };
    double n = 0;
    if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
    else if (a == "--assets") { if (!value(o.assetsDir)) return std::nullopt; }
    else if (a == "--seed") {
      if (!number(n, 0) || n > 4294967295.0 || n != std::floor(n)) {
        if (error.empty()) error = "--seed: expected a whole number";
        return std::nullopt;
      }
      o.seed = uint32_t(n);
    }
    else if (a == "--now") { if (!value(o.now)) return std::nullopt; }
    else if (a == "--dev") o.dev = true;
    else if (a == "--services") { if (!value(o.servicesFile)) return std::nullopt; }
    else if (a == "--seconds") { if (!number(o.seconds, 0)) return std::nullopt; }
    else if (a == "--until") {
      if (!value(o.until)) return std::nullopt;
      if (o.until != "complete" && o.until != "failed" && o.until != "loaded") {
        error = "--until takes complete, failed or loaded";
        return std::nullopt;
      }
    }
    else if (a == "--input") { if (!value(o.inputFile)) return std::nullopt; }
    else if (a == "--trace") { if (!value(o.traceFile)) return std::nullopt; }
    else if (a == "--sample-every") {
      if (!number(n, 1) || n != std::floor(n)) {
        if (error.empty()) error = "--sample-every: expected a whole number of frames";
        return std::nullopt;
      }
      o.sampleEvery = int(n);
    }
    else if (a == "--validate") o.validate = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace sim
