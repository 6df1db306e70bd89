#pragma once
// Navigation meshes already built, by their exact build input: a level that loads again (a retry,
// a replay, the tour back to it) gets its mesh in well under a millisecond instead of a Recast
// build. The input is compared byte for byte, so a hit gives exactly the mesh a build would.
// Holds the packed tiles of the most recently used inputs, for the life of the program, and the
// meshes baked ahead of time (UseBakedFile): the shipped levels' meshes, made by the same builder
// when the program is built, so a level's first load needs no build either.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBakeFile.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class NavMeshBuildCache {
 public:
  static constexpr size_t kCapacity = 16;

  static NavMeshBuildCache& Shared();

  // As NavMeshBuilder::Build; failures are not kept.
  std::unique_ptr<NavMeshData> Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                     std::string& error);
  // Replaces the baked meshes with the file's. A file that is missing, damaged or from another
  // builder leaves none (every mesh is then built) and returns false with the reason. The file
  // named last is read once: asking for it again gives the same answer.
  bool UseBakedFile(const std::string& path, std::string& error);
  void UseBaked(std::vector<NavMeshBakeEntry> entries);
  // The built meshes held now, as bake entries.
  std::vector<NavMeshBakeEntry> BuiltEntries() const;

  // The exact key of a build: the settings and the input, laid out flat.
  static std::vector<unsigned char> Key(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings);
  // The build a key stands for; false when the bytes are not a whole key.
  static bool ReadKey(const std::vector<unsigned char>& key, NavMeshBuildInput& input,
                      NavMeshBuildSettings& settings);

  size_t hits() const { return hits_; }
  size_t bakedHits() const { return bakedHits_; }
  size_t builds() const { return builds_; }
  size_t bakedCount() const { return baked_.size(); }
  // Forgets the built meshes (the baked ones stay).
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    uint64_t hash = 0;
    std::vector<unsigned char> key;
    std::vector<unsigned char> tile;
    uint64_t lastUse = 0;
  };
  static Entry* Find(std::vector<Entry>& entries, uint64_t hash, const std::vector<unsigned char>& key);

  std::vector<Entry> entries_;
  std::vector<Entry> baked_;
  std::string bakedPath_, bakedError_;  // the file the baked meshes came from, or why they did not
  std::vector<unsigned char> key_;  // scratch: the key being looked up
  uint64_t useCounter_ = 0;
  size_t hits_ = 0;
  size_t bakedHits_ = 0;
  size_t builds_ = 0;
};

}  // namespace engine
