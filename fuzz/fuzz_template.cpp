// A template as the loader reads it: parsed, its named templates loaded, then built.
#include "engine/data/TemplateBuilder.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::AssetDatabase& assets = fuzz::Assets();
  fuzz::World();
  engine::DataErrors errors;
  auto document = engine::ParseJsonText(fuzz::Text(data, size), "templates/fuzz.json", errors);
  if (!document || !document->is_object()) return 0;
  engine::Template t{"templates/fuzz.json", std::move(*document)};
  auto built = engine::TemplateBuilder(assets, errors).Build(t);
  for (const auto& e : errors) (void)e.ToString();
  return 0;
}
