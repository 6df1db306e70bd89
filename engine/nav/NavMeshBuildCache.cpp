/*
 * Serves navigation meshes by flattening settings and input into a byte key and looking it up,
 * first among tiles built in this process, then among baked ones, and runs the builder only when
 * both miss. Both lists hold packed tiles, not live meshes, so a successful call unpacks a fresh
 * mesh that the caller owns. Build changes the scratch key, the counters and the lists in place,
 * so calls on one cache must not overlap.
 */
#include "engine/nav/NavMeshBuildCache.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Lays a value out as raw bytes (boxes and vectors are plain floats).
struct KeyWriter {
  std::vector<unsigned char>& key;
  template <class T>
  bool Value(const T& value) {
    // Padding inside T would enter the key with arbitrary bytes and make equal inputs miss, so T
    // has to be free of it.
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    key.insert(key.end(), p, p + sizeof(T));
    return true;
  }
  template <class T>
  bool All(const std::vector<T>& values) {
    // The count goes first so that neighbouring lists cannot run together: one floor and no
    // obstacle differs from the reverse.
    Value(values.size());
    const auto* p = reinterpret_cast<const unsigned char*>(values.data());
    key.insert(key.end(), p, p + values.size() * sizeof(T));
    return true;
  }
};

// Reads a key back; every read checks what is left.
struct KeyReader {
  const std::vector<unsigned char>& key;
  size_t at = 0;
  template <class T>
  bool Value(T& value) {
    if (key.size() - at < sizeof(T)) return false;
    std::memcpy(&value, key.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
  template <class T>
  bool All(std::vector<T>& values) {
    size_t size = 0;
    // Dividing what is left, instead of multiplying size, cannot overflow: with 100 bytes left and
    // 12-byte elements, a count of 9 fails before anything is allocated.
    if (!Value(size) || size > (key.size() - at) / sizeof(T)) return false;
    values.resize(size);
    if (size) std::memcpy(values.data(), key.data() + at, size * sizeof(T));
    at += size * sizeof(T);
    return true;
  }
};

// Every field that shapes the build, in one order for writing and reading.
template <class Io, class Input, class Settings>
bool Visit(Io& io, Input& in, Settings& s) {
  // This order is the key's layout, so changing it orphans existing bakes. A setting that affects
  // the build but is missing here would let two different meshes share a key.
  return io.Value(s.agentRadius) && io.Value(s.agentHeight) && io.Value(s.agentMaxClimb) &&
         io.Value(s.agentMaxSlope) && io.Value(s.cellSize) && io.Value(s.cellHeight) && io.Value(s.edgeMaxLength) &&
         io.Value(s.edgeMaxError) && io.Value(s.minRegionArea) && io.Value(s.detailSampleDistance) &&
         io.Value(s.monotonePartitioning) && io.All(in.floors) && io.All(in.vertices) && io.All(in.triangles) &&
         io.All(in.obstacles);
}

void MakeKey(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings, std::vector<unsigned char>& key) {
  key.clear();
  KeyWriter writer{key};
  Visit(writer, input, settings);
}

uint64_t Hash(const std::vector<unsigned char>& bytes) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

}  // namespace

NavMeshBuildCache& NavMeshBuildCache::Shared() {
  static NavMeshBuildCache cache;
  return cache;
}

std::vector<unsigned char> NavMeshBuildCache::Key(const NavMeshBuildInput& input,
                                                  const NavMeshBuildSettings& settings) {
  std::vector<unsigned char> key;
  MakeKey(input, settings, key);
  return key;
}

bool NavMeshBuildCache::ReadKey(const std::vector<unsigned char>& key, NavMeshBuildInput& input,
                                NavMeshBuildSettings& settings) {
  KeyReader reader{key};
  // Trailing bytes also reject the key. After a false return the outputs may be partly filled.
  return Visit(reader, input, settings) && reader.at == key.size();
}

NavMeshBuildCache::Entry* NavMeshBuildCache::Find(std::vector<Entry>& entries, uint64_t hash,
                                                  const std::vector<unsigned char>& key) {
  // The hash only filters cheaply; the full comparison decides, so a collision cannot return
  // another level's mesh.
  for (Entry& e : entries)
    if (e.hash == hash && e.key == key) return &e;
  return nullptr;
}

std::unique_ptr<NavMeshData> NavMeshBuildCache::Build(const NavMeshBuildInput& input,
                                                      const NavMeshBuildSettings& settings, std::string& error) {
  MakeKey(input, settings, key_);
  const uint64_t hash = Hash(key_);
  if (Entry* e = Find(entries_, hash, key_)) {
    e->lastUse = ++useCounter_;
    ++hits_;
    return NavMeshBuilder::FromTile(e->tile, error);
  }
  if (const Entry* e = Find(baked_, hash, key_)) {
    ++bakedHits_;
    return NavMeshBuilder::FromTile(e->tile, error);
  }
  std::vector<unsigned char> tile;
  ++builds_;
  if (!NavMeshBuilder::BuildTile(input, settings, tile, error)) return nullptr;
  // Unpacking comes before storing, so a tile that Detour refuses never enters the cache.
  auto data = NavMeshBuilder::FromTile(tile, error);
  if (!data) return nullptr;
  // The smallest stamp is the least recent use: with 16 entries stamped 5 to 20, number 5 goes and
  // the new one gets 21.
  if (entries_.size() >= kCapacity)
    entries_.erase(std::min_element(entries_.begin(), entries_.end(),
                                    [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
  entries_.push_back({hash, key_, std::move(tile), ++useCounter_});
  return data;
}

bool NavMeshBuildCache::UseBakedFile(const std::string& path, std::string& error) {
  if (path.empty() || path != bakedPath_) {
    std::vector<NavMeshBakeEntry> entries;
    std::string why;
    NavMeshBakeFile::Read(path, entries, why);
    // This must precede the two assignments below, because UseBaked clears the path and the error.
    UseBaked(std::move(entries));
    bakedPath_ = path;
    bakedError_ = why;
  }
  error = bakedError_;
  return bakedError_.empty();
}

void NavMeshBuildCache::UseBaked(std::vector<NavMeshBakeEntry> entries) {
  baked_.clear();
  bakedPath_.clear();
  bakedError_.clear();
  for (auto& e : entries) {
    // The hash is taken before the next line moves the key away.
    const uint64_t hash = Hash(e.key);
    baked_.push_back({hash, std::move(e.key), std::move(e.tile), 0});
  }
}

std::vector<NavMeshBakeEntry> NavMeshBuildCache::BuiltEntries() const {
  std::vector<NavMeshBakeEntry> out;
  for (const Entry& e : entries_) out.push_back({e.key, e.tile});
  return out;
}

}  // namespace engine
