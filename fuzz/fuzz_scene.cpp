// A scene document: parsed and built into detached roots, then thrown away.
#include "engine/data/TemplateBuilder.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::AssetDatabase& assets = fuzz::Assets();
  fuzz::World();
  engine::DataErrors errors;
  auto document = engine::ParseJsonText(fuzz::Text(data, size), "scenes/fuzz.json", errors);
  if (!document) return 0;
  auto roots = engine::TemplateBuilder(assets, errors).BuildScene(*document, "scenes/fuzz.json");
  for (const auto& e : errors) (void)e.ToString();
  return 0;
}
