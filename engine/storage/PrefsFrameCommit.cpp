#include "engine/storage/PrefsFrameCommit.h"

#include "engine/storage/Prefs.h"

namespace engine {

PrefsFrameCommit::~PrefsFrameCommit() { Prefs::Unhook(); }

void PrefsFrameCommit::EndOfFrame() { Prefs::Save(); }

void PrefsFrameCommit::Shutdown() {
  Prefs::Save();
  // The runtime is going away; a later runtime is hooked again by its first write.
  Prefs::Unhook();
}

}  // namespace engine
