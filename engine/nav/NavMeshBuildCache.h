#pragma once
// Navigation meshes already built, by their exact build input: a level that loads again (a retry,
// a replay, the tour back to it) gets its mesh in well under a millisecond instead of a Recast
// build. The input is compared byte for byte, so a hit gives exactly the mesh a build would.
// Holds the packed tiles of the most recently used inputs, for the life of the program.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class NavMeshBuildCache {
 public:
  static constexpr size_t kCapacity = 16;

  static NavMeshBuildCache& Shared();

  // As NavMeshBuilder::Build; failures are not kept.
  std::unique_ptr<NavMeshData> Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                     std::string& error);
  size_t hits() const { return hits_; }
  size_t builds() const { return builds_; }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    uint64_t hash = 0;
    std::vector<unsigned char> key;
    std::vector<unsigned char> tile;
    uint64_t lastUse = 0;
  };
  std::vector<Entry> entries_;
  std::vector<unsigned char> key_;  // scratch: the key being looked up
  uint64_t useCounter_ = 0;
  size_t hits_ = 0;
  size_t builds_ = 0;
};

}  // namespace engine
