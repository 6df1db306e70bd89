#pragma once
// Opening web and store pages for the game with the desktop's own handler. Only addresses of the
// kinds the game opens (web pages and store pages) are handed on: an address from data or a remote
// setting never gets to open a local file or start another program's URL handler.
#include <string>

namespace app {

bool IsOpenableUrl(const std::string& url);
// Installs the opener into the engine's Application.
void InstallUrlOpener();

}  // namespace app
