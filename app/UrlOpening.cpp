/*
 * Checks an address against a short list of schemes and passes it to SDL if it qualifies; the
 * engine's Application calls this through the function installed here.
 */
#include "app/UrlOpening.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace app {

bool IsOpenableUrl(const std::string& url) {
  const size_t colon = url.find(':');
  // No colon means no scheme, and a leading colon means an empty one.
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme = url.substr(0, colon);
  // Schemes ignore case, so "HTTPS:" counts as "https:".
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const bool known = scheme == "http" || scheme == "https" || scheme == "market" || scheme == "itms-apps";
  // Control characters have no place in an address and could confuse the handler.
  const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
  // Something must follow the colon: "http:" has size 5 and colon at 4, so it is refused.
  return known && clean && url.size() > colon + 1;
}

void InstallUrlOpener() {
  engine::Application::SetUrlOpener([](const std::string& url) {
    if (!IsOpenableUrl(url)) {
      engine::Log::Warning("not opening \"{}\": only web and store addresses are opened", url);
      return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) engine::Log::Warning("cannot open {}: {}", url, SDL_GetError());
  });
}

}  // namespace app
