/*
 * Creates a randomly named folder under the system's temp directory, writes files into it and
 * deletes it all on destruction.
 */
#pragma once
// A throw-away assets folder for tests that load files.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class TempAssets {
 public:
  TempAssets() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("tiptoe-render-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  ~TempAssets() {
    // Taking the error code keeps a failed removal from throwing, which in a destructor would end
    // the program.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  void Write(const std::string& path, const std::string& bytes) const {
    const auto full = root_ / path;
    // Lets a path name folders that do not exist yet.
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path root_;
};
