#pragma once
#include "services/StorageManagerBase.h"

namespace QuorvaneSDKSlim {

// The game's storage, with two extension slots nothing uses yet.
class StorageManager : public StorageManagerBase {
 public:
  int ExtendedVariableNonPersistent = 0;
  int ExtendedVariablePersistent() const;
  void SetExtendedVariablePersistent(int value);
};

}  // namespace QuorvaneSDKSlim
