/*
 * Keeps a random identifier in one small file. LoadOrCreate reads the first line and returns it
 * when IsWellFormed accepts it; otherwise it makes a new id with Generate, tries to write it and
 * returns it. The caller gets an id whether or not the file could be read.
 */
#include "engine/platform/DeviceIdentifier.h"

#include <fmt/format.h>

#include <fstream>
#include <random>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, which IsWellFormed refuses by its length.
std::string ReadFirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// Writes next to the target and renames, so a crash never leaves half an id behind.
bool WriteAtomically(const fs::path& file, const std::string& text) {
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << text << '\n';
    // Flushing brings buffered write errors out where the test below can see them. The end of the
    // block then closes the stream before the rename.
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

}  // namespace

std::string DeviceIdentifier::Generate() {
  // Not the game's seeded generator: the id must differ between devices and must not
  // disturb the sequence of the game's draws.
  std::random_device entropy;
  std::uniform_int_distribution<unsigned> byte(0, 255);
  unsigned char b[16];
  for (unsigned char& v : b) v = static_cast<unsigned char>(byte(entropy));
  // The masks overwrite only the fixed bits: 0xff becomes 0x4f in byte 6 and 0xbf in byte 8.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  return fmt::format("{:02x}{:02x}{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}{:02x}{:02x}{:02x}{:02x}",
                     b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                     b[15]);
}

// Checks the layout alone, not the version and variant bits, and refuses upper-case hex digits.
bool DeviceIdentifier::IsWellFormed(const std::string& id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string DeviceIdentifier::LoadOrCreate(const fs::path& folder) {
  const fs::path file = folder / kFileName;
  std::error_code ec;
  if (fs::exists(file, ec)) {
    std::string id = ReadFirstLine(file);
    if (IsWellFormed(id)) return id;
    Log::Warning("device id: {} does not hold a valid id; replacing it with a new one", file.string());
  }
  std::string id = Generate();
  // The error is not looked at here: without the folder, the write below cannot open its file and
  // the warning follows.
  fs::create_directories(folder, ec);
  if (!WriteAtomically(file, id))
    Log::Warning("device id: could not write {}; the id of this run will not be kept", file.string());
  return id;
}

}  // namespace engine
