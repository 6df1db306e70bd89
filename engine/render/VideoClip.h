#pragma once
// A video file under assets/ (promotional clips), named by {"asset": "videos/x.mp4"}. The engine
// does not decode video: a clip is its file, checked to exist when loaded.
#include <filesystem>
#include <string>

namespace engine {

struct VideoClip {
  std::string name;
  std::string path;                // relative to the assets folder
  std::filesystem::path fullPath;  // on disk
};

}  // namespace engine
