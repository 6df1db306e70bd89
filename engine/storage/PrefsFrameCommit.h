#pragma once
// Commits the settings written during a frame at its end, and on shutdown. Installed in the
// running Runtime by the first Prefs write; the app and tools may also Require it up front.
#include "engine/core/Runtime.h"

namespace engine {

class PrefsFrameCommit final : public EngineModule {
 public:
  ~PrefsFrameCommit() override;
  void EndOfFrame() override;
  void Shutdown() override;
};

}  // namespace engine
