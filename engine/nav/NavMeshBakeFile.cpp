/*
 * Stores built navigation tiles in one binary file and loads them back, each with the key bytes it
 * was saved under. Write puts a header in front (magic, byte order mark, format and Detour
 * versions, builder id, entry count), then each entry as two sizes, a checksum, the key and the
 * tile. Read takes the same fields in the same order and refuses the whole file at the first
 * mismatch, so any change to the layout has to be made in both.
 */
#include "engine/nav/NavMeshBakeFile.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#ifndef TIPTOE_NAVMESH_BUILDER_ID
#define TIPTOE_NAVMESH_BUILDER_ID "unversioned"
#endif
#ifndef TIPTOE_NAVMESH_BAKE_FILE
#define TIPTOE_NAVMESH_BAKE_FILE ""
#endif

namespace engine {

namespace {

constexpr char kMagic[8] = {'T', 'I', 'P', 'T', 'O', 'E', 'N', 'B'};
// Written in the machine's own byte order; a machine of the other order reads 0x04030201 and
// refuses the file.
constexpr uint32_t kByteOrderMark = 0x01020304;
constexpr size_t kIdBytes = 32;

// Runs over the key and then the tile as one stream. Write and Read share it, so changing it makes
// existing files read as damaged.
uint64_t Checksum(const std::vector<unsigned char>& key, const std::vector<unsigned char>& tile) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const auto* part : {&key, &tile})
    for (unsigned char b : *part) h = (h ^ b) * 1099511628211ull;
  return h;
}

void Id(char (&id)[kIdBytes]) {
  std::memset(id, 0, kIdBytes);
  // Shorter ids are padded with zeros; one of 32 characters or more fills the array with no
  // terminator. Compare ids with memcmp over kIdBytes, not as C strings.
  std::strncpy(id, NavMeshBakeFile::BuilderId(), kIdBytes);
}

template <class T>
void Put(std::string& out, const T& value) {
  // Copies the value's raw memory, so T must be a plain type, and its size must equal that of the
  // type Read takes for the field.
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Reads forward through the file's bytes; every read checks what is left.
struct Reader {
  const std::string& bytes;
  size_t at = 0;
  bool Take(void* out, size_t n) {
    // at never passes the size, so the subtraction cannot wrap, whereas at + n could overflow for
    // a huge n.
    if (bytes.size() - at < n) return false;
    std::memcpy(out, bytes.data() + at, n);
    at += n;
    return true;
  }
  template <class T>
  bool Take(T& value) {
    return Take(&value, sizeof(T));
  }
  bool Take(std::vector<unsigned char>& out, size_t n) {
    if (bytes.size() - at < n) return false;
    out.assign(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + n));
    at += n;
    return true;
  }
};

}  // namespace

const char* NavMeshBakeFile::BuilderId() { return TIPTOE_NAVMESH_BUILDER_ID; }
const char* NavMeshBakeFile::BuiltPath() { return TIPTOE_NAVMESH_BAKE_FILE; }

bool NavMeshBakeFile::ValidTile(const std::vector<unsigned char>& tile) {
  if (tile.size() < sizeof(dtMeshHeader)) return false;
  dtMeshHeader h;
  // Copied out because a byte vector promises no alignment fit for the header struct.
  std::memcpy(&h, tile.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
  const int counts[] = {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                        h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
  // The limit keeps every part's size within the int that dtAlign4 takes: 2^24 vertices of 12
  // bytes are about 201 million bytes.
  for (int c : counts)
    if (c < 0 || c > (1 << 24)) return false;
  // The parts Detour lays out after the header, each padded to four bytes.
  const size_t parts[] = {sizeof(dtMeshHeader),
                          sizeof(float) * 3 * size_t(h.vertCount),
                          sizeof(dtPoly) * size_t(h.polyCount),
                          sizeof(dtLink) * size_t(h.maxLinkCount),
                          sizeof(dtPolyDetail) * size_t(h.detailMeshCount),
                          sizeof(float) * 3 * size_t(h.detailVertCount),
                          4 * size_t(h.detailTriCount),
                          sizeof(dtBVNode) * size_t(h.bvNodeCount),
                          sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount)};
  size_t expected = 0;
  for (size_t p : parts) expected += size_t(dtAlign4(int(p)));
  // Must match exactly, so both a short tile and one with extra bytes are refused.
  return expected == tile.size();
}

bool NavMeshBakeFile::Write(const std::string& path, const std::vector<NavMeshBakeEntry>& entries,
                            std::string& error) {
  std::string out(kMagic, sizeof kMagic);
  Put(out, kByteOrderMark);
  Put(out, kFormatVersion);
  Put(out, uint32_t(DT_NAVMESH_VERSION));
  char id[kIdBytes];
  Id(id);
  out.append(id, kIdBytes);
  Put(out, uint32_t(entries.size()));
  for (const auto& e : entries) {
    // Sizes and checksum take 4 + 4 + 8 = 16 bytes, so a 20-byte key with a 400-byte tile adds 436
    // bytes.
    Put(out, uint32_t(e.key.size()));
    Put(out, uint32_t(e.tile.size()));
    Put(out, Checksum(e.key, e.tile));
    out.append(e.key.begin(), e.key.end());
    out.append(e.tile.begin(), e.tile.end());
  }
  // Written beside the target and renamed over it, so a reader never sees half a file.
  const std::string partial = path + ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    // Flushing pushes buffered bytes out, so a failed open or write shows here, before the old
    // file is replaced. The block closes the stream ahead of the rename.
    if (!file.flush()) {
      error = "cannot write " + partial;
      return false;
    }
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    error = "cannot replace " + path;
    return false;
  }
  return true;
}

bool NavMeshBakeFile::Read(const std::string& path, std::vector<NavMeshBakeEntry>& entries, std::string& error) {
  // A folder or a device in the file's place is no bake (reading one throws).
  std::error_code ec;
  const auto size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  if (ec || size == 0) {
    error = "no bake file " + path;
    return false;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFileBytes) {
    error = path + " is too large for a navigation bake";
    return false;
  }
  std::string bytes(size_t(size), '\0');
  std::ifstream file(path, std::ios::binary);
  if (!file.read(bytes.data(), std::streamsize(bytes.size())) || file.gcount() != std::streamsize(size)) {
    error = "cannot read " + path;
    return false;
  }
  Reader in{bytes};
  char magic[sizeof kMagic];
  uint32_t mark = 0, format = 0, detour = 0, count = 0;
  char id[kIdBytes], ours[kIdBytes];
  Id(ours);
  // Comes first because the numbers that follow mean nothing in the wrong byte order.
  if (!in.Take(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !in.Take(mark) ||
      mark != kByteOrderMark) {
    error = path + " is not a navigation bake of this machine";
    return false;
  }
  if (!in.Take(format) || format != kFormatVersion || !in.Take(detour) || detour != uint32_t(DT_NAVMESH_VERSION) ||
      !in.Take(id, kIdBytes) || std::memcmp(id, ours, kIdBytes) != 0) {
    error = path + " was baked by another version of the navigation builder";
    return false;
  }
  // Limits the count before the vector is sized from it.
  if (!in.Take(count) || count > kMaxEntries) {
    error = path + ": bad entry count";
    return false;
  }
  std::vector<NavMeshBakeEntry> read(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t keySize = 0, tileSize = 0;
    uint64_t sum = 0;
    NavMeshBakeEntry& e = read[i];
    // The order matters: both sizes are held to kMaxPartBytes before Take allocates anything for
    // them.
    if (!in.Take(keySize) || !in.Take(tileSize) || !in.Take(sum) || keySize > kMaxPartBytes ||
        tileSize > kMaxPartBytes || !in.Take(e.key, keySize) || !in.Take(e.tile, tileSize)) {
      error = path + ": entry " + std::to_string(i) + " is cut short";
      return false;
    }
    // The checksum finds changed bytes; ValidTile then checks that the tile's header and length
    // fit the Detour in use.
    if (Checksum(e.key, e.tile) != sum || !ValidTile(e.tile)) {
      error = path + ": entry " + std::to_string(i) + " is damaged";
      return false;
    }
  }
  if (in.at != bytes.size()) {
    error = path + ": unexpected bytes after the last entry";
    return false;
  }
  // Entries are handed over only once the whole file has passed, so after a failure the caller's
  // vector is unchanged.
  entries = std::move(read);
  return true;
}

}  // namespace engine
