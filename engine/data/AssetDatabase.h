#pragma once
// Loads assets by path under the assets folder, once each, and keeps them for the life of the
// program. Loaders are registered per type (data assets, templates, materials, clips...).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"

namespace engine {

class AssetDatabase;

struct AssetLoadRequest {
  AssetDatabase& database;
  std::string path;                // as written in data, relative to the assets folder
  std::filesystem::path fullPath;  // on disk
  DataErrors& errors;              // problems go here, with `path` as the file
};
// Returns the loaded asset, or null after adding at least one error.
using AssetLoader = std::function<std::shared_ptr<void>(const AssetLoadRequest&)>;

class AssetDatabase {
 public:
  explicit AssetDatabase(std::filesystem::path root);

  // The program's database. Its folder is $TIPTOE_ASSETS, else the source tree's assets/.
  static AssetDatabase& Default();
  static void SetDefaultRoot(const std::filesystem::path& root);
  // Registers how assets of a type are loaded (from static initialisers).
  static void RegisterLoader(std::type_index type, AssetLoader loader);

  // Assets of an optional type (sprites, sounds) are not needed for the game to run: a field whose
  // asset fails to load is left empty (drawn blank, played silent) and the problem is logged once
  // and kept in fallbacks() for the validator, instead of failing the whole template.
  static void MarkOptional(std::type_index type);
  static bool IsOptional(std::type_index type);
  void NoteFallback(const std::string& path, const DataErrors& problems);
  const DataErrors& fallbacks() const { return fallbacks_; }

  const std::filesystem::path& root() const { return root_; }

  // Loads (or returns the cached) asset; on failure returns null and appends the problems.
  // A failed load is remembered, so asking again reports the same problems without rereading.
  void* Load(std::type_index type, const std::string& path, DataErrors& errors);
  template <class T> T* Load(const std::string& path, DataErrors& errors) {
    return static_cast<T*>(Load(typeid(T), path, errors));
  }
  // Same, logging the problems.
  template <class T> T* Load(const std::string& path) {
    DataErrors errors;
    T* asset = Load<T>(path, errors);
    LogErrors(errors);
    return asset;
  }
  // Forgets every loaded asset (tests only: pointers handed out before become dangling).
  void Clear();

  // An asset path stays inside the assets folder: relative, no "..", no empty segments.
  static bool IsSafePath(const std::string& path);
  static void LogErrors(const DataErrors& errors);

 private:
  struct Entry {
    std::shared_ptr<void> asset;
    DataErrors errors;
  };
  struct Key {
    std::type_index type;
    std::string path;
    bool operator==(const Key& o) const { return type == o.type && path == o.path; }
  };
  // Looked up by type and path without copying the path; hashed by the path alone (a path is
  // rarely loaded as two types), so no type name is hashed on each lookup.
  struct KeyView {
    std::type_index type;
    std::string_view path;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const Key& k) const { return std::hash<std::string_view>()(k.path); }
    size_t operator()(const KeyView& k) const { return std::hash<std::string_view>()(k.path); }
  };
  struct KeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const { return a.type == b.type && std::string_view(a.path) == std::string_view(b.path); }
  };
  std::filesystem::path root_;
  std::unordered_map<Key, Entry, KeyHash, KeyEqual> cache_;
  static constexpr size_t kMaxLoadDepth = 64;  // assets loading assets (templates naming templates)
  std::vector<Key> loading_;  // asset paths being loaded, to report cycles
  std::vector<std::string> fellBack_;  // paths of optional assets already reported
  DataErrors fallbacks_;
};

// How deep arrays and objects may nest in a data file. Deeper documents are refused at parse
// time, so nothing that walks a document (copies, comparisons, printing) can run out of stack.
constexpr int kMaxJsonDepth = 128;

// Reads a whole file; a missing file, a folder or a read error becomes an error of `displayPath`.
std::optional<std::vector<uint8_t>> ReadAssetBytes(const std::filesystem::path& fullPath, const std::string& displayPath,
                                                   DataErrors& errors);
// Parses JSON text; a syntax error, a number out of range or nesting deeper than kMaxJsonDepth
// becomes an error of `displayPath` (with the byte offset where the parser stopped).
std::optional<nlohmann::json> ParseJsonText(std::string_view text, const std::string& displayPath, DataErrors& errors);
// Reads and parses a JSON file: ReadAssetBytes, then ParseJsonText.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& fullPath, const std::string& displayPath,
                                           DataErrors& errors);

}  // namespace engine
