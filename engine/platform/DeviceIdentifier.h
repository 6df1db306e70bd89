#pragma once
// The device's identifier: a random id made on first use and kept in a small file in the data
// folder, so it stays the same from launch to launch. A file that does not hold a well-formed
// id is replaced by a new one, with a warning.
#include <filesystem>
#include <string>

namespace engine {

class DeviceIdentifier {
 public:
  static constexpr const char* kFileName = "device-id";

  // The id kept in `folder`, made and written there when missing or unreadable. When the file
  // cannot be written the id is still returned (and logged as not kept), so callers always get one.
  static std::string LoadOrCreate(const std::filesystem::path& folder);
  // A new random id: 32 lowercase hex digits in the 8-4-4-4-12 layout of a version-4 UUID.
  static std::string Generate();
  static bool IsWellFormed(const std::string& id);
};

}  // namespace engine
