// Font files, rasterised into the atlas and laid out as the desktop program does.
#include <vector>

#include "app/FontAtlas.h"
#include "app/TextLayout.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::FontAtlas font;
  std::string error;
  if (!font.LoadFromMemory(std::vector<uint8_t>(data, data + size), "fuzz.ttf", error)) return 0;
  app::TextLayout layout;
  layout.Layout(font, "Level 12 Cleared! AVAVA Tiptoe \xc3\xa9", 72, engine::TextAnchor::MiddleCenter, {0, 0}, {400, 400});
  return 0;
}
