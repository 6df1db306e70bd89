#pragma once
// Installs the local stand-ins of every outside service as the services file describes them.
#include <string>

#include "services/local/LocalServicesConfig.h"

namespace QuorvaneSDKSlim::local {

void InstallLocalServices(const LocalServicesConfig& config);
// Reads `path` (empty: the built-in defaults) and installs; false with `error` set when the
// file is not usable (nothing is installed then).
bool InstallLocalServicesFrom(const std::string& path, std::string& error);

}  // namespace QuorvaneSDKSlim::local
