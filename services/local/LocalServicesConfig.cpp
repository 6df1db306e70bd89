/*
 * Turns the JSON services file into a LocalServicesConfig. Load reads the file and hands its text
 * to Parse, which starts from the default values and overwrites those the document names, section
 * by section. The helpers return true for an absent member, and false with error set for a bad
 * one. The first problem ends the parsing and the half-filled configuration is dropped, so a
 * caller gets a complete one or none. Members the parser does not look for are ignored.
 */
#include "services/local/LocalServicesConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace QuorvaneSDKSlim::local {

namespace {
using json = nlohmann::json;

// Reads the optional member `key` of `object` into `out` when it has the right type; a wrong
// type is an error naming the member.
template <class T>
bool Read(const json& object, const char* key, T& out, const std::string& where, std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  bool ok = false;
  // The checks do not convert between kinds: 1 is not taken for true, nor "2" for a number. A
  // number may be written as 2 or 2.5.
  if constexpr (std::is_same_v<T, bool>) ok = it->is_boolean();
  else if constexpr (std::is_same_v<T, std::string>) ok = it->is_string();
  else ok = it->is_number();
  if (!ok) {
    // Gives a path into the document, for instance "/ads/loadLatency: wrong type". An empty
    // `where` suits top-level members, as in "/crashReporter: wrong type".
    error = where + "/" + key + ": wrong type";
    return false;
  }
  out = it->get<T>();
  return true;
}

bool ReadAnalytics(const json& analytics, const char* name, LocalServicesConfig::Analytics& out, std::string& error) {
  auto it = analytics.find(name);
  if (it == analytics.end()) return true;
  const std::string where = std::string("/analytics/") + name;
  if (!it->is_object()) {
    error = where + ": expected an object";
    return false;
  }
  // The chain stops at the first wrong member, so error names that one.
  return Read(*it, "on", out.on, where, error) && Read(*it, "readyAfter", out.readyAfter, where, error) &&
         Read(*it, "status", out.status, where, error);
}

// Takes either one word for all loads or a list with an outcome per load. The single word becomes
// a list of one, which is enough because NextFill repeats the last entry. An empty list, an
// unknown word or another type ends at the last error.
bool ReadFill(const json& ads, LocalServicesConfig& config, std::string& error) {
  auto it = ads.find("fill");
  if (it == ads.end()) return true;
  auto outcome = [&](const json& v, LocalServicesConfig::Fill& out) {
    if (v == "fill" || v == "always") out = LocalServicesConfig::Fill::Fill;
    else if (v == "no-fill" || v == "never") out = LocalServicesConfig::Fill::NoFill;
    else return false;
    return true;
  };
  LocalServicesConfig::Fill one{};
  if (it->is_string() && outcome(*it, one)) {
    config.fill = {one};
    return true;
  }
  if (it->is_array() && !it->empty()) {
    // Drops the default outcomes, so that the list in the file stands alone. A bad entry leaves it
    // partly filled, which does not matter because Parse then returns nothing.
    config.fill.clear();
    for (const json& v : *it) {
      if (!v.is_string() || !outcome(v, one)) {
        error = "/ads/fill: each outcome is \"fill\" or \"no-fill\"";
        return false;
      }
      config.fill.push_back(one);
    }
    return true;
  }
  error = "/ads/fill: expected \"always\", \"never\" or a list of \"fill\" / \"no-fill\"";
  return false;
}
}  // namespace

std::optional<LocalServicesConfig> LocalServicesConfig::Parse(const std::string& text, std::string& error) {
  // Exceptions are off here, so malformed or empty text gives a discarded value and the same error
  // as a document of another kind.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  LocalServicesConfig config;
  if (auto a = doc.find("analytics"); a != doc.end()) {
    if (!a->is_object()) {
      error = "/analytics: expected an object";
      return std::nullopt;
    }
    if (!ReadAnalytics(*a, "Firebase", config.firebase, error) || !ReadAnalytics(*a, "GoogleAnalytics", config.googleAnalytics, error) ||
        !ReadAnalytics(*a, "Facebook", config.facebook, error))
      return std::nullopt;
    // ReadAnalytics handles the plain members, and the list of ids needs a pass of its own. By
    // this point a Facebook member, if present, is known to be an object.
    if (auto f = a->find("Facebook"); f != a->end())
      if (auto ids = f->find("appIds"); ids != f->end()) {
        if (!ids->is_array()) {
          error = "/analytics/Facebook/appIds: expected a list of strings";
          return std::nullopt;
        }
        for (const json& id : *ids) {
          if (!id.is_string()) {
            error = "/analytics/Facebook/appIds: expected a list of strings";
            return std::nullopt;
          }
          config.facebookAppIds.push_back(id.get<std::string>());
        }
      }
  }
  if (!Read(doc, "crashReporter", config.crashReporter, "", error)) return std::nullopt;
  if (auto r = doc.find("remoteConfig"); r != doc.end()) {
    if (!r->is_object()) {
      error = "/remoteConfig: expected an object";
      return std::nullopt;
    }
    if (!Read(*r, "url", config.remoteUrl, "/remoteConfig", error) || !Read(*r, "throttled", config.remoteThrottled, "/remoteConfig", error) ||
        !Read(*r, "timeoutSeconds", config.remoteTimeoutSeconds, "/remoteConfig", error))
      return std::nullopt;
  }
  if (auto ads = doc.find("ads"); ads != doc.end()) {
    if (!ads->is_object()) {
      error = "/ads: expected an object";
      return std::nullopt;
    }
    // The || chain evaluates from left to right and stops at the first failure, so a later read
    // cannot overwrite the error.
    if (!ReadFill(*ads, config, error) || !Read(*ads, "loadLatency", config.loadLatency, "/ads", error) ||
        !Read(*ads, "interstitialSeconds", config.interstitialSeconds, "/ads", error) ||
        !Read(*ads, "rewardedSeconds", config.rewardedSeconds, "/ads", error) ||
        !Read(*ads, "rewardedWatchedToEnd", config.rewardedWatchedToEnd, "/ads", error) ||
        !Read(*ads, "actByItself", config.actByItself, "/ads", error))
      return std::nullopt;
  }
  if (auto cross = doc.find("crossPromotion"); cross != doc.end()) {
    if (!cross->is_object()) {
      error = "/crossPromotion: expected an object";
      return std::nullopt;
    }
    if (!Read(*cross, "videoUrl", config.crossPromotionVideoUrl, "/crossPromotion", error)) return std::nullopt;
  }
  // Reached once the sections that are present have passed their checks; the document {} gives the
  // plain defaults.
  return config;
}

std::optional<LocalServicesConfig> LocalServicesConfig::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, which Parse then refuses.
  text << in.rdbuf();
  auto config = Parse(text.str(), error);
  // Puts the path in front of Parse's message, as in "services.json: /ads: expected an object".
  if (!config) error = path + ": " + error;
  return config;
}

}  // namespace QuorvaneSDKSlim::local
