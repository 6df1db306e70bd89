// Configuration assets decoded as the data-asset loader does: the first byte picks the type
// (game configuration, general settings, physics settings, material), the rest is the file.
#include "engine/data/Reflection.h"
#include "fuzz/FuzzAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kTypes[] = {"GameConfiguration", "GeneralSettings", "PhysicsSettings", "Material"};
  if (size < 1) return 0;
  engine::AssetDatabase& assets = fuzz::Assets();
  const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(kTypes[data[0] % 4]);
  if (!info || !info->makeStruct) return 0;
  engine::DataErrors errors;
  auto document = engine::ParseJsonText(fuzz::Text(data + 1, size - 1), "config/fuzz.json", errors);
  if (!document) return 0;
  void* object = info->makeStruct();
  engine::DecodeContext ctx{"config/fuzz.json", "", &errors, &assets, nullptr};
  info->DecodeObject(object, *document, ctx);
  info->destroyStruct(object);
  return 0;
}
