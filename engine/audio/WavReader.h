#pragma once
// A strict reader of RIFF/WAVE files: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, mono or
// stereo, in plain or extensible format chunks. Anything else, and any file whose chunk sizes do not
// add up, is refused with a message saying what is wrong.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Returns the clip, or null with `error` set.
std::shared_ptr<AudioClip> ReadWav(std::span<const uint8_t> bytes, const std::string& name, std::string& error);

}  // namespace engine
