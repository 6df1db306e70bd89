/*
 * Silences and restores the playing sounds through one shared list of remembered sources, and
 * builds and opens store links. The two public methods that open a page differ only in the event
 * name they pass to OpenStorePage.
 */
#include "services/Utils.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "services/AnalyticsManagerBase.h"
#include "services/Managers.h"

namespace QuorvaneSDKSlim {

void Utils::MuteAllAudioSources() {
  // Calls must alternate with UnMuteAllAudioSources: a second mute in a row finds the sources
  // already muted, so it forgets them and they stay silent.
  m_AudioSources.clear();
  for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
    if (source->isPlaying() && !source->mute()) m_AudioSources.emplace_back(source);
  for (const auto& source : m_AudioSources) source->SetMute(true);
}

void Utils::UnMuteAllAudioSources() {
  for (const auto& source : m_AudioSources)
    if (source) source->SetMute(false);
}

void Utils::OpenUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId) {
  OpenStorePage(i_GooglePlayId, "OpenStoreURL");
}

void Utils::OpenCrossPromoUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId) {
  OpenStorePage(i_GooglePlayId, "OpenCrossPromoUrlStore");
}

std::string Utils::GetUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId) {
  return i_GooglePlayId.empty() ? std::string() : "market://details?id=" + i_GooglePlayId;
}

void Utils::OpenStorePage(const std::string& i_GooglePlayId, const std::string& i_EventName) {
  if (i_GooglePlayId.empty()) return;
  engine::Application::OpenURL(fmt::format("market://details?id={0}", i_GooglePlayId));
  // The page is opened whether or not there is an analytics manager; only the report depends on
  // one.
  if (AnalyticsManager* analytics = Managers::Instance()->Analytics.Get()) analytics->LogEvent(i_EventName, i_GooglePlayId, "None");
}

}  // namespace QuorvaneSDKSlim
