#pragma once
// A sound: 16-bit PCM samples, mono or stereo, interleaved, at a sample rate. Loaded from WAV files
// under assets/sounds by {"asset": "sounds/x.wav"}; 8-, 24- and 32-bit integer and 32-bit float files
// are converted to 16 bits when read (see WavReader).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/DataError.h"

namespace engine {

class AudioClip {
 public:
  // Interleaved samples (frames x channels).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                std::vector<int16_t> samples);
  // Reads a WAV file; returns null after appending an error for `displayPath`.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, const std::string& displayPath,
                                            DataErrors& errors);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }       // samples a second, per channel
  int samples() const { return frames_; }            // sample frames (per channel)
  float length() const { return frequency_ > 0 ? float(frames_) / float(frequency_) : 0.0f; }  // seconds
  const std::vector<int16_t>& data() const { return data_; }

 private:
  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
  std::vector<int16_t> data_;
};

}  // namespace engine
