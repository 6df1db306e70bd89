/*
 * Loads assets by type and relative path through registered loaders, and reads the bytes and JSON
 * behind them. Load answers from the cache, or checks the path, the chain of loads in progress and
 * the loader before running it; a loader may call Load again for assets it refers to. Problems are
 * appended to the caller's error list rather than thrown, and finished loads are cached whether
 * they succeed or fail. Loaders and optional types are shared by all databases, while cache and
 * fallback notes belong to one.
 */
#include "engine/data/AssetDatabase.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Created on the first call, so loaders can be registered during static initialisation whatever
// the order of the source files.
std::unordered_map<std::type_index, AssetLoader>& Loaders() {
  static std::unordered_map<std::type_index, AssetLoader> loaders;
  return loaders;
}
std::filesystem::path DefaultRoot() {
  // An environment variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TIPTOE_ASSETS"); env && *env) return env;
  return std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets";
}
std::vector<std::type_index>& OptionalTypes() {
  static std::vector<std::type_index> types;
  return types;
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
  // Replaces the whole database, cache included: references from an earlier Default() and assets
  // owned by its cache must not be used afterwards.
  DefaultDatabase() = std::make_unique<AssetDatabase>(root);
}

void AssetDatabase::MarkOptional(std::type_index type) {
  if (!IsOptional(type)) OptionalTypes().push_back(type);
}

bool AssetDatabase::IsOptional(std::type_index type) {
  for (const std::type_index& t : OptionalTypes())
    if (t == type) return true;
  return false;
}

// Only the first report for a path is logged and kept; later ones are dropped until Clear, so a
// repeated fallback does not flood the log.
void AssetDatabase::NoteFallback(const std::string& path, const DataErrors& problems) {
  for (const std::string& p : fellBack_)
    if (p == path) return;
  fellBack_.push_back(path);
  LogErrors(problems);
  fallbacks_.insert(fallbacks_.end(), problems.begin(), problems.end());
}

void AssetDatabase::RegisterLoader(std::type_index type, AssetLoader loader) { Loaders()[type] = std::move(loader); }

bool AssetDatabase::IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos)
    return false;
  size_t start = 0;
  // The <= lets a trailing slash yield one last empty segment, so "a/" is refused, as are "a//b"
  // and "a/../b". For "a" the start moves to 2, past the size of 1, and the loop ends.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

// Returns a pointer owned by the cache entry, or null with at least one error added. The caller
// must treat it as the given type, since the void pointer carries none.
void* AssetDatabase::Load(std::type_index type, const std::string& path, DataErrors& errors) {
  // A cached failure repeats its errors to each new caller and returns null without running the
  // loader again.
  if (auto it = cache_.find(KeyView{type, path}); it != cache_.end()) {
    errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
    return it->second.asset.get();
  }
  Key key{type, path};
  if (!IsSafePath(path)) {
    errors.push_back({path, "", "asset paths are relative to the assets folder and may not leave it"});
    return nullptr;
  }
  // loading_ is the stack of loads in progress. If A loads B and B asks for A, the match is at
  // index 0 and the message reads "A -> B -> A". Type and path must both match. This refusal is
  // not cached under the key, as the outer load of it is still running.
  for (size_t i = 0; i < loading_.size(); ++i)
    if (loading_[i] == key) {
      std::string loop;
      for (size_t k = i; k < loading_.size(); ++k) loop += loading_[k].path + " -> ";
      errors.push_back({path, "", "the asset refers back to itself: " + loop + path});
      return nullptr;
    }
  if (loading_.size() >= kMaxLoadDepth) {
    errors.push_back({path, "", "assets refer to one another more than " + std::to_string(kMaxLoadDepth) + " deep"});
    return nullptr;
  }
  auto loader = Loaders().find(type);
  if (loader == Loaders().end()) {
    errors.push_back({path, "", std::string("no loader for assets of type ") + type.name()});
    return nullptr;
  }
  Entry entry;
  loading_.push_back(key);
  // The loader writes its problems into entry.errors through this request, which keeps them apart
  // from whatever the caller's list already holds.
  AssetLoadRequest request{*this, path, root_ / path, entry.errors};
  entry.asset = loader->second(request);
  loading_.pop_back();
  if (!entry.errors.empty()) entry.asset.reset();  // a half-good asset is not handed out
  else if (!entry.asset) entry.errors.push_back({path, "", "the asset could not be loaded"});
  // Copied out before the entry is moved into the cache. The raw pointer stays valid because
  // moving the entry hands over ownership without moving the asset.
  errors.insert(errors.end(), entry.errors.begin(), entry.errors.end());
  void* raw = entry.asset.get();
  cache_.emplace(std::move(key), std::move(entry));
  return raw;
}

// Drops the cached assets, so pointers Load returned earlier must not be used after this.
// Registered loaders stay.
void AssetDatabase::Clear() {
  cache_.clear();
  fellBack_.clear();
  fallbacks_.clear();
}

void AssetDatabase::LogErrors(const DataErrors& errors) {
  for (const DataError& e : errors) Log::Error("{}", e.ToString());
}

std::optional<std::vector<uint8_t>> ReadAssetBytes(const std::filesystem::path& fullPath, const std::string& displayPath,
                                                   DataErrors& errors) {
  std::error_code ec;
  const auto status = std::filesystem::status(fullPath, ec);
  // Tested before ec, which a missing file can set as well, so the plain message wins.
  if (status.type() == std::filesystem::file_type::not_found) {
    errors.push_back({displayPath, "", "file not found"});
    return std::nullopt;
  }
  if (status.type() == std::filesystem::file_type::directory) {
    errors.push_back({displayPath, "", "is a folder, not a file"});
    return std::nullopt;
  }
  if (ec || status.type() != std::filesystem::file_type::regular) {
    errors.push_back({displayPath, "", ec ? "cannot be read: " + ec.message() : std::string("is not a regular file")});
    return std::nullopt;
  }
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    errors.push_back({displayPath, "", "cannot be opened for reading"});
    return std::nullopt;
  }
  // Read in blocks (a character iterator costs tens of instructions a byte), to the end of the
  // file whatever size it had when asked.
  std::vector<uint8_t> bytes;
  // The size is only a hint for the reservation; if it cannot be read, the loop still works.
  if (const auto expected = std::filesystem::file_size(fullPath, ec); !ec) bytes.reserve(size_t(expected));
  char block[16384];
  // The last short block makes read fail but still has bytes to keep. A 20000-byte file gives
  // 16384, then 3616 with a failed read, then 0, which ends the loop.
  while (in.read(block, sizeof block) || in.gcount() > 0)
    bytes.insert(bytes.end(), block, block + in.gcount());
  // Reaching the end of the file sets eof and fail but not bad, so this catches only real read
  // errors.
  if (in.bad()) {
    errors.push_back({displayPath, "", "a read error stopped the file half way"});
    return std::nullopt;
  }
  return bytes;
}

namespace {
// The byte offset where arrays and objects first nest deeper than `limit`, or npos. Brackets
// inside strings do not count; the text need not be valid JSON (the parser judges that).
size_t FirstTooDeep(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With limit 2, "[[[" returns 2, the offset of the third bracket.
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}
}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, const std::string& displayPath, DataErrors& errors) {
  // Checked before parsing, so nothing deep is ever built.
  if (const size_t at = FirstTooDeep(text, kMaxJsonDepth); at != std::string_view::npos) {
    errors.push_back({displayPath, "", "arrays and objects nest more than " + std::to_string(kMaxJsonDepth) +
                                           " deep (at byte " + std::to_string(at) + ")"});
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // parse_error carries the byte offset; out_of_range (a number beyond double) its own text.
    errors.push_back({displayPath, "", std::string("not valid JSON: ") + e.what()});
  }
  return std::nullopt;
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& fullPath, const std::string& displayPath,
                                           DataErrors& errors) {
  auto bytes = ReadAssetBytes(fullPath, displayPath, errors);
  if (!bytes) return std::nullopt;
  // The view borrows bytes only for this call, and the parsed result holds its own copies. An
  // empty file ends as a parse error.
  return ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), displayPath, errors);
}
}  // namespace engine
