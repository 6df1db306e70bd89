#pragma once
// Navigation meshes built ahead of time: each entry is a build input (NavMeshBuildCache's exact
// key) and the Detour tile that building it gives. The file is read as outside input: any damage
// (size, marks, checksums, a tile Detour's layout does not account for) rejects the whole file, and
// a file made by another version of the builder is refused, so a caller only ever falls back to
// building.
//
// Layout (host byte order): "TIPTOENB", a byte-order mark, the format version, Detour's mesh
// version, the builder's identity (32 bytes), the entry count; then per entry the key size, the
// tile size, an FNV-1a checksum of key and tile, the key and the tile.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct NavMeshBakeEntry {
  std::vector<unsigned char> key;
  std::vector<unsigned char> tile;
};

class NavMeshBakeFile {
 public:
  static constexpr uint32_t kFormatVersion = 1;
  static constexpr size_t kMaxEntries = 4096;
  static constexpr size_t kMaxPartBytes = 64u << 20;   // a key or a tile
  static constexpr size_t kMaxFileBytes = 256u << 20;

  // Which builder made the meshes: changes whenever the build's code does (set by the build).
  static const char* BuilderId();
  // Where the build puts the shipped levels' bake ("" when the build names none).
  static const char* BuiltPath();

  static bool Write(const std::string& path, const std::vector<NavMeshBakeEntry>& entries, std::string& error);
  // Fills `entries` only when the whole file is sound; false with the reason otherwise (a missing
  // file included).
  static bool Read(const std::string& path, std::vector<NavMeshBakeEntry>& entries, std::string& error);
  // Whether `tile` is a Detour tile of this Detour version whose size is exactly what its header's
  // counts take.
  static bool ValidTile(const std::vector<unsigned char>& tile);
};

}  // namespace engine
