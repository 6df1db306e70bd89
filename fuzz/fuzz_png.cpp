// Sprite images.
#include <vector>

#include "engine/render/Sprite.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Called for its effect: the first call turns logging off.
  fuzz::Assets();
  engine::DataErrors errors;
  auto sprite = engine::Sprite::DecodePng(std::vector<uint8_t>(data, data + size), "fuzz", "sprites/fuzz.png", errors);
  if (sprite && !sprite->pixels().empty()) {
    // The volatile copy keeps the compiler from dropping this read.
    volatile uint8_t last = sprite->pixels().back();
    (void)last;
  }
  return 0;
}
