// The simulator's input scripts.
#include "fuzz/FuzzAssets.h"
#include "tools/sim/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Receives the parser's message; rejected scripts are an ordinary outcome and end normally too.
  std::string error;
  auto script = sim::InputScript::Parse(std::string(fuzz::Text(data, size)), "fuzz.txt", error);
  (void)script;
  return 0;
}
