/*
 * Draws the developer window with Dear ImGui over the finished frame, and lets its buttons drive
 * the game and the local ad network. Init has to succeed first; after that the main loop offers
 * each event to HandleEvent before using it itself, and calls Draw once a frame after the scene
 * and the UI. The game, remote value and ad panels read their managers afresh on each draw.
 * Analytics events come by another way: a trace sink set in Init pushes them into events_, which
 * the last panel lists.
 */
#include "app/DevOverlay.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <nlohmann/json.hpp>

#include "engine/data/Reflection.h"
#include "game/GameManager.h"
#include "services/Managers.h"
#include "services/local/LocalAdMediation.h"
#include "services/local/LocalRecorder.h"

namespace app {

namespace {
// When a fifteenth event arrives, the oldest one is dropped.
constexpr size_t kKeptEvents = 14;

template <class E>
const char* EnumText(E value) {
  // Looks the value up by its integer in the names registered for the enum type. The returned text
  // belongs to the registry, and an unregistered type or value gives "?".
  if (const auto* names = engine::EnumRegistry::Instance().Find(typeid(E)))
    for (const auto& [name, v] : *names)
      if (v == int(value)) return name.c_str();
  return "?";
}
}  // namespace

DevOverlay::~DevOverlay() {
  // False when Init was not run or failed; a failed Init has already destroyed its context.
  if (!ready_) return;
  // The sink holds this object's pointer, so it is taken out before events_ is destroyed. The
  // backends then shut down while the ImGui context they use still exists.
  QuorvaneSDKSlim::local::SetTraceSink({});
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DevOverlay::Init(SDL_Window* window, void* glContext) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the program
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    ImGui::DestroyContext();
    return false;
  }
  // Set only when both backends are up; the destructor, HandleEvent and Draw all rely on it before
  // touching ImGui.
  ready_ = true;
  // The analytics events the stand-ins receive, for the last-events list.
  QuorvaneSDKSlim::local::SetTraceSink([this](const std::string& event, const nlohmann::json& args) {
    for (const char* service : {"Outside.Firebase.LogEvent", "Outside.GoogleAnalytics.LogEvent", "Outside.Facebook.LogAppEvent"})
      if (event == service) {
        // Dropping 8 characters removes "Outside.", so "Outside.Firebase.LogEvent" is listed as
        // "Firebase.LogEvent". The arguments are cut at 160 characters, and new events go to the
        // front.
        events_.push_front(event.substr(8) + " " + args.dump().substr(0, 160));
        if (events_.size() > kKeptEvents) events_.pop_back();
      }
  });
  return true;
}

bool DevOverlay::HandleEvent(const SDL_Event& event) {
  if (!ready_) return false;
  // Tested before visible_, or a hidden overlay could not be opened. Key repeats are skipped so
  // that holding F1 does not flip it back and forth. Returning true tells the main loop the event
  // is used up.
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
    visible_ = !visible_;
    return true;
  }
  if (!visible_) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      // ImGui wants the mouse when it is over or dragging one of its windows; otherwise the game
      // gets the event as well.
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      // Quit, window and touch events still go on to the main loop, even though ImGui has seen
      // them.
      return false;
  }
}

void DevOverlay::Draw(float frameSeconds) {
  // A running average that gives the newest frame a tenth of the weight: from 16 ms, one frame of
  // 50 ms moves it to 14.4 + 5 = 19.4 ms. It is kept up while the overlay is hidden, so the figure
  // is current when it opens.
  frameMs_ = frameMs_ * 0.9f + frameSeconds * 1000.0f * 0.1f;
  if (!ready_ || !visible_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  // Position and size apply only the first time the window appears; with no ini file, a window
  // moved by hand goes back to them on the next launch.
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(430, 560), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.88f);
  if (ImGui::Begin("Developer (F1)")) {
    ImGui::Text("frame %.2f ms (%.0f fps)", frameMs_, frameMs_ > 0 ? 1000.0f / frameMs_ : 0.0f);
    if (ImGui::CollapsingHeader("Game", ImGuiTreeNodeFlags_DefaultOpen)) DrawGame();
    if (ImGui::CollapsingHeader("Remote values", ImGuiTreeNodeFlags_DefaultOpen)) DrawRemoteValues();
    if (ImGui::CollapsingHeader("Ads", ImGuiTreeNodeFlags_DefaultOpen)) DrawAds();
    if (ImGui::CollapsingHeader("Analytics", ImGuiTreeNodeFlags_DefaultOpen)) DrawAnalytics();
  }
  // ImGui requires End after every Begin, even when Begin returns false for a collapsed window.
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevOverlay::DrawGame() {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    ImGui::TextUnformatted("no game manager");
    return;
  }
  const Specifications spec = gm->Specification();
  ImGui::Text("state %s   level %d (counter %d)   continues %d", EnumText(gm->GameState()), gm->GetLevelRank(),
              gm->GetLevelRank() - 1, gm->MaxContinueCounter());
  ImGui::Text("specification %d: theme %s, difficulty %s, %zu modules", gm->CurrentIndex(), EnumText(spec.LevelTheme),
              EnumText(spec.Difficulty), spec.ModulePrefabs.size());
  ImGui::SetNextItemWidth(120);
  ImGui::InputInt("##level", &pickedLevel_);
  if (pickedLevel_ < 1) pickedLevel_ = 1;
  ImGui::SameLine();
  // The distance is read once, before the first step. From level 3, picking 5 gives d = 2, 1 and
  // two NextLevel calls; picking 1 gives -2, -1 and two PreviousLevel calls; picking 3 does
  // nothing.
  if (ImGui::Button("Go to level")) {
    // The game moves one level at a time, so the picker steps there.
    for (int d = pickedLevel_ - gm->GetLevelRank(); d != 0; d += d > 0 ? -1 : 1) {
      if (d > 0) gm->NextLevel();
      else gm->PreviousLevel();
    }
  }
}

void DevOverlay::DrawRemoteValues() {
  using QuorvaneSDKSlim::RemoteSettingsManager;
  RemoteSettingsManager* remote = QuorvaneSDKSlim::Managers::Instance()->RemoteSettings.Get();
  const QuorvaneSDKSlim::FirebaseRemoteConfig& record = QuorvaneSDKSlim::RemoteConfigRecord();
  // Unlike Begin and End, EndTable may be called only when BeginTable returned true.
  if (ImGui::BeginTable("remote", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
    ImGui::TableSetupColumn("key");
    ImGui::TableSetupColumn("value");
    ImGui::TableSetupColumn("source");
    ImGui::TableHeadersRow();
    for (const auto& entry : record.Entries()) {
      // Without a manager to ask, the record's own cached flag decides, so "fetched" cannot appear
      // then.
      const RemoteSettingsManager::Source source = remote ? remote->SourceOf(entry.key)
                                                          : (entry.isCached ? RemoteSettingsManager::Source::Cached
                                                                            : RemoteSettingsManager::Source::Default);
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(entry.key.c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(entry.cached.c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(source == RemoteSettingsManager::Source::Fetched ? "fetched"
                             : source == RemoteSettingsManager::Source::Cached ? "cached"
                                                                                : "default");
    }
    ImGui::EndTable();
  }
}

void DevOverlay::DrawAds() {
  QuorvaneSDKSlim::AdsManager* ads = QuorvaneSDKSlim::Managers::Instance()->Ads.Get();
  if (ads)
    ImGui::Text("initialised %s   game-over counter %d   level-complete counter %d   pending %s", ads->IsInit ? "yes" : "no",
                ads->InterstitialGameOverCounterNow(), ads->InterstitialLevelCompleteCounterNow(),
                ads->IsInterstitialPendingToShow() ? "yes" : "no");
  QuorvaneSDKSlim::local::LocalAdMediation* network = QuorvaneSDKSlim::local::LocalAdMediation::Current();
  // The return also leaves out the test buttons at the end, which therefore need both a network
  // and an ads manager.
  if (!network) {
    ImGui::TextUnformatted("no local ad network");
    return;
  }
  using FullScreen = QuorvaneSDKSlim::local::LocalAdMediation::FullScreen;
  ImGui::Text("banner %s", network->bannerVisible() ? "shown" : "not shown");
  // The first match wins, so an ad on screen reads "open" whatever its loading state.
  ImGui::Text("interstitial %s", network->showing() == FullScreen::Interstitial ? "open"
                                 : network->interstitialReady()                ? "ready"
                                 : network->interstitialLoading()              ? "loading"
                                                                               : "none");
  ImGui::Text("rewarded video %s", network->showing() == FullScreen::RewardedVideo ? "open"
                                   : network->rewardedAvailable()                  ? "available"
                                                                                   : "none");
  const auto forced = network->forcedNextLoad();
  // Three states: empty leaves the outcome to the services file, true makes the next load fill and
  // false makes it fail. The third button below goes back to empty.
  ImGui::Text("next load: %s", !forced ? "as the services file says" : *forced ? "fills" : "fails");
  if (ImGui::Button("Next load fills")) network->ForceNextLoad(true);
  ImGui::SameLine();
  if (ImGui::Button("Next load fails")) network->ForceNextLoad(false);
  ImGui::SameLine();
  if (ImGui::Button("As the file says")) network->ForceNextLoad(std::nullopt);
  if (ads) {
    if (ImGui::Button("Load interstitial")) ads->TestLoadInterstitial();
    ImGui::SameLine();
    if (ImGui::Button("Show interstitial")) ads->TestShowInterstitial();
    ImGui::SameLine();
    if (ImGui::Button("Show rewarded")) ads->TestShowRewardVideo();
  }
}

void DevOverlay::DrawAnalytics() {
  if (events_.empty()) ImGui::TextUnformatted("no events yet");
  // Passed through "%s" because the event text may hold percent signs, which would otherwise be
  // read as format codes.
  for (const std::string& e : events_) ImGui::TextWrapped("%s", e.c_str());
}

}  // namespace app
