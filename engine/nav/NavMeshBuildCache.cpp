#include "engine/nav/NavMeshBuildCache.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

template <class T>
void Append(std::vector<unsigned char>& key, const T& value) {
  const auto* p = reinterpret_cast<const unsigned char*>(&value);
  key.insert(key.end(), p, p + sizeof(T));
}

template <class T>
void AppendAll(std::vector<unsigned char>& key, const std::vector<T>& values) {
  Append(key, values.size());
  if (values.empty()) return;
  const auto* p = reinterpret_cast<const unsigned char*>(values.data());
  key.insert(key.end(), p, p + values.size() * sizeof(T));
}

// Every field that shapes the build, as raw bytes (boxes and vectors are plain floats).
void MakeKey(const NavMeshBuildInput& in, const NavMeshBuildSettings& s, std::vector<unsigned char>& key) {
  key.clear();
  Append(key, s.agentRadius);
  Append(key, s.agentHeight);
  Append(key, s.agentMaxClimb);
  Append(key, s.agentMaxSlope);
  Append(key, s.cellSize);
  Append(key, s.cellHeight);
  Append(key, s.edgeMaxLength);
  Append(key, s.edgeMaxError);
  Append(key, s.minRegionArea);
  Append(key, s.detailSampleDistance);
  Append(key, s.monotonePartitioning);
  AppendAll(key, in.floors);
  AppendAll(key, in.vertices);
  AppendAll(key, in.triangles);
  AppendAll(key, in.obstacles);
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

std::unique_ptr<NavMeshData> NavMeshBuildCache::Build(const NavMeshBuildInput& input,
                                                      const NavMeshBuildSettings& settings, std::string& error) {
  MakeKey(input, settings, key_);
  const uint64_t hash = Hash(key_);
  for (Entry& e : entries_)
    if (e.hash == hash && e.key == key_) {
      e.lastUse = ++useCounter_;
      ++hits_;
      return NavMeshBuilder::FromTile(e.tile, error);
    }
  std::vector<unsigned char> tile;
  ++builds_;
  if (!NavMeshBuilder::BuildTile(input, settings, tile, error)) return nullptr;
  auto data = NavMeshBuilder::FromTile(tile, error);
  if (!data) return nullptr;
  if (entries_.size() >= kCapacity)
    entries_.erase(std::min_element(entries_.begin(), entries_.end(),
                                    [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
  entries_.push_back({hash, key_, std::move(tile), ++useCounter_});
  return data;
}

}  // namespace engine
