/*
 * Looks for the key before reading it, so a stored 0 gives false even when the default is true.
 */
#include "services/StoredBool.h"

#include "engine/storage/Prefs.h"

namespace QuorvaneSDKSlim {

bool StoredBool::GetBool(std::string_view key, bool i_Default) {
  if (!engine::Prefs::HasKey(key)) return i_Default;
  return engine::Prefs::GetInt(key, 0) == 1;
}

void StoredBool::SetBool(std::string_view key, bool state) { engine::Prefs::SetInt(key, state ? 1 : 0); }

}  // namespace QuorvaneSDKSlim
