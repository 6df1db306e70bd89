// Sound files.
#include <span>

#include "engine/audio/WavReader.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto clip = engine::ReadWav(std::span<const uint8_t>(data, size), "fuzz", error);
  // A rejected file gives no clip, and back() needs at least one sample, so both are checked
  // first.
  if (clip && !clip->data().empty()) {
    volatile int16_t last = clip->data().back();  // every sample is readable
    (void)last;
  }
  return 0;
}
