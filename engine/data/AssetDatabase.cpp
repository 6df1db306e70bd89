#include "engine/data/AssetDatabase.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::unordered_map<std::type_index, AssetLoader>& Loaders() {
  static std::unordered_map<std::type_index, AssetLoader> loaders;
  return loaders;
}
std::filesystem::path DefaultRoot() {
  if (const char* env = std::getenv("TIPTOE_ASSETS"); env && *env) return env;
  return std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets";
}
std::unique_ptr<AssetDatabase>& DefaultDatabase() {
  static std::unique_ptr<AssetDatabase> db;
  return db;
}
}  // namespace

AssetDatabase::AssetDatabase(std::filesystem::path root) : root_(std::move(root)) {}

AssetDatabase& AssetDatabase::Default() {
  auto& db = DefaultDatabase();
  if (!db) db = std::make_unique<AssetDatabase>(DefaultRoot());
  return *db;
}

void AssetDatabase::SetDefaultRoot(const std::filesystem::path& root) {
  DefaultDatabase() = std::make_unique<AssetDatabase>(root);
}

void AssetDatabase::RegisterLoader(std::type_index type, AssetLoader loader) { Loaders()[type] = std::move(loader); }

bool AssetDatabase::IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
    return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

void* AssetDatabase::Load(std::type_index type, const std::string& path, DataErrors& errors) {
  Key key{type, path};
  if (auto it = cache_.find(key); it != cache_.end()) {
    errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
    return it->second.asset.get();
  }
  if (!IsSafePath(path)) {
    errors.push_back({path, "", "asset paths are relative to the assets folder and may not leave it"});
    return nullptr;
  }
  for (const Key& k : loading_)
    if (k == key) {
      errors.push_back({path, "", "the asset includes itself"});
      return nullptr;
    }
  auto loader = Loaders().find(type);
  if (loader == Loaders().end()) {
    errors.push_back({path, "", std::string("no loader for assets of type ") + type.name()});
    return nullptr;
  }
  Entry entry;
  loading_.push_back(key);
  AssetLoadRequest request{*this, path, root_ / path, entry.errors};
  entry.asset = loader->second(request);
  loading_.pop_back();
  if (!entry.errors.empty()) entry.asset.reset();  // a half-good asset is not handed out
  else if (!entry.asset) entry.errors.push_back({path, "", "the asset could not be loaded"});
  errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
  void* raw = entry.asset.get();
  cache_.emplace(std::move(key), std::move(entry));
  return raw;
}

void AssetDatabase::Clear() { cache_.clear(); }

void AssetDatabase::LogErrors(const DataErrors& errors) {
  for (const DataError& e : errors) Log::Error("{}", e.ToString());
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& fullPath, const std::string& displayPath,
                                           DataErrors& errors) {
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    errors.push_back({displayPath, "", "file not found"});
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    return nlohmann::json::parse(buffer.str());
  } catch (const nlohmann::json::parse_error& e) {
    errors.push_back({displayPath, "", std::string("not valid JSON: ") + e.what()});
    return std::nullopt;
  }
}

}  // namespace engine
