#pragma once
// A sound effect of the game, looked up by its description.
#include <string>

namespace engine {
class AudioClip;
}

struct SoundData {
  using TiptoeReflected = SoundData;
  std::string Description;
  engine::AudioClip* AudioClip = nullptr;
  // Volume factors: 1 plays at the source's own volume.
  float MaxValue = 0;
  float MinValue = 0;
};
