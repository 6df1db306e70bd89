/*
 * Makes clips from interleaved samples or from WAV bytes, and registers the second way as the
 * asset loader for AudioClip during static initialisation. A failed read or parse gives a null
 * clip, with the reason added to the error list.
 */
#include "engine/audio/AudioClip.h"


#include "engine/audio/WavReader.h"
#include "engine/data/AssetDatabase.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<int16_t> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels < 1 ? 1 : channels;
  clip->frequency_ = frequency;
  // Integer division drops an incomplete last frame: 7 stereo samples give 3 frames, and the
  // resize below keeps 6 samples.
  clip->frames_ = int(samples.size() / size_t(clip->channels_));
  samples.resize(size_t(clip->frames_) * size_t(clip->channels_));  // no partial frame
  clip->data_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, const std::string& displayPath,
                                              DataErrors& errors) {
  const auto bytes = ReadAssetBytes(file, displayPath, errors);
  if (!bytes) return nullptr;
  std::string error;
  auto clip = ReadWav(*bytes, file.stem().string(), error);
  // ReadWav reports through a plain string, so the failure is tied to the asset's path here.
  if (!clip) errors.push_back({displayPath, "", error});
  return clip;
}

namespace {
const bool g_clipLoader = [] {
  // A sound that cannot be loaded stays silent.
  AssetDatabase::MarkOptional(typeid(AudioClip));
  AssetDatabase::RegisterLoader(typeid(AudioClip), [](const AssetLoadRequest& request) -> std::shared_ptr<void> {
    return AudioClip::LoadWav(request.fullPath, request.path, request.errors);
  });
  return true;
}();
}  // namespace

}  // namespace engine
