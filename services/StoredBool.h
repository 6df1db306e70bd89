#pragma once
// Booleans in the settings store, kept as the integers 1 and 0. Only 1 reads as true.
#include <string_view>

namespace QuorvaneSDKSlim {

class StoredBool {
 public:
  // The default when the key was never written; otherwise whether the stored integer is 1.
  static bool GetBool(std::string_view key, bool i_Default);
  static void SetBool(std::string_view key, bool state);
};

}  // namespace QuorvaneSDKSlim
