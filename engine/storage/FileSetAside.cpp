/*
 * Renames a file to a free, timestamped name and takes its journal companions along. The main file
 * moves first, and its rename alone decides the result.
 */
#include "engine/storage/FileSetAside.h"

#include <ctime>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string TimestampNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path Companion(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

// symlink_status doesn't follow links, so a dangling link still counts as present.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

fs::path SetFileAside(const fs::path& file) {
  if (!Exists(file)) return {};
  const std::string base = file.string() + ".corrupt-" + TimestampNow();
  fs::path target = base;
  // The stamp has one-second resolution, so a second file within the same second gets "-1" and the
  // next "-2"; a leftover "-wal" also makes a name taken.
  for (int n = 1; Exists(target) || Exists(Companion(target, "-wal")); ++n) target = base + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(file, target, ec);
  // The companions haven't moved yet, so file and journal stay together.
  if (ec) {
    Log::Error("could not move {} aside to {}: {}", file.string(), target.string(), ec.message());
    return {};
  }
  // The journal belongs with its database: a later fresh file must not pick it up.
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path from = Companion(file, suffix);
    if (!Exists(from)) continue;
    fs::rename(from, Companion(target, suffix), ec);
    if (ec) Log::Error("could not move {} aside: {}", from.string(), ec.message());
  }
  return target;
}

}  // namespace engine
