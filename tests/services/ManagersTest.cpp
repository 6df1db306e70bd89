// The bootstrap: its references, its developer commands and the log switch.
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "services/ActiveScene.h"
#include "tests/services/ServiceWorld.h"

using namespace servicetest;
using namespace QuorvaneSDKSlim;

namespace {
// A scratch assets folder, the program's asset folder for the test's length.
class ScratchAssets {
 public:
  // The root in use is saved in previous_ before SetDefaultRoot replaces it, so the destructor can
  // put it back. The process id in the folder name keeps test programs running side by side out of
  // each other's files. Both subfolders are made here because Write creates none.
  ScratchAssets()
      : previous_(engine::AssetDatabase::Default().root()),
        root_(std::filesystem::temp_directory_path() / ("tiptoe-managers-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_ / "config");
    std::filesystem::create_directories(root_ / "scenes");
    engine::AssetDatabase::SetDefaultRoot(root_);
  }
  // The old root goes back first, so the default database no longer points into the folder when it
  // is deleted.
  ~ScratchAssets() {
    engine::AssetDatabase::SetDefaultRoot(previous_);
    std::filesystem::remove_all(root_);
  }
  // The path is relative to the scratch root and must lie in a folder that exists. The stream is a
  // temporary, so the text is flushed and closed by the end of the statement and can be loaded on
  // the next line.
  void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};
}  // namespace

using Bootstrapping = ServiceWorld;

// The three managers sit at different depths: storage on the root itself, haptics one level down
// and remote settings two levels down. Ads and analytics are nowhere in the tree, so their
// references must stay empty.
TEST_F(Bootstrapping, ResetTakesEachManagerFromTheBootstrapOrItsChildren) {
  engine::GameObject* root = engine::GameObject::Create("Managers");
  auto* managers = root->AddComponent<Managers>();
  auto* storage = root->AddComponent<StorageManager>();
  engine::GameObject* services = engine::GameObject::Create("Services", root->transform());
  auto* remote = engine::GameObject::Create("Remote", services->transform())->AddComponent<RemoteSettingsManager>();
  auto* haptics = engine::GameObject::Create("Haptics", root->transform())->AddComponent<HapticManager>();
  managers->Reset();
  EXPECT_EQ(managers->Storage.Get(), storage);
  EXPECT_EQ(managers->RemoteSettings.Get(), remote);
  EXPECT_EQ(managers->HapticManager.Get(), haptics);
  EXPECT_FALSE(managers->Ads);
  EXPECT_FALSE(managers->Analytics);
}

TEST_F(Bootstrapping, SimulatingAFailedLevelCountsOneMoreAttempt) {
  Managers* managers = Bootstrap();
  managers->SimulateLevelFailed();
  managers->SimulateLevelFailed();
  EXPECT_EQ(managers->Storage->GameOverSessionAttempts(), 2);
  EXPECT_EQ(managers->Storage->TotalAttempts(), 2);
}

// The same settings path is written twice, first with the flag off and then on, so the second
// round shows that the log also comes back on.
TEST_F(Bootstrapping, TheDebugFlagOfTheGeneralSettingsSwitchesTheLogAsAWhole) {
  ScratchAssets assets;
  const bool before = engine::Log::Enabled();
  for (bool debug : {false, true}) {
    assets.Write("config/general_settings.json",
                 std::string(R"({"type": "GeneralSettings", "IsDebugEnabled": )") + (debug ? "true" : "false") + "}");
    // The file has changed under an unchanged path, so whatever the database holds from the round
    // before must go before the next bootstrap asks for it.
    engine::AssetDatabase::Default().Clear();
    // The bootstrap of the previous round has to be gone, or the new one would count as a
    // duplicate.
    runtime.DestroyAllImmediate();
    engine::GameObject::Create("Managers")->AddComponent<Managers>();
    EXPECT_EQ(engine::Log::Enabled(), debug);
  }
  // The log switch outlives the test. The checks above are non-fatal, so a failed one still gets
  // here.
  engine::Log::SetEnabled(before);
}

TEST_F(Bootstrapping, ReloadingTheSceneRebuildsItAndKeepsWhatSurvivesLoads) {
  ScratchAssets assets;
  assets.Write("config/general_settings.json", R"({"type": "GeneralSettings", "IsDebugEnabled": true})");
  assets.Write("scenes/s.json", R"({"roots": [
      {"name": "Managers", "components": [{"type": "QuorvaneSDKSlim.Managers", "DontDestroyLoad": true,
                                           "Storage": {"ref": "Managers/Storage"}}],
       "children": [{"name": "Storage", "components": [{"type": "QuorvaneSDKSlim.StorageManager"}]}]},
      {"name": "Level"}]})");
  engine::DataErrors errors;
  ASSERT_TRUE(ActiveScene::Load("scenes/s.json", errors)) << (errors.empty() ? "" : errors[0].ToString());
  EXPECT_EQ(ActiveScene::name(), "scenes/s.json");
  Managers* managers = Managers::Instance();
  EXPECT_TRUE(managers->gameObject()->dontDestroyOnLoad());
  // A Ref turns false once its object is destroyed, which lets the test ask about the old level
  // after the reload. A raw pointer would dangle there.
  engine::Ref<engine::GameObject> level = runtime.scene().Find("Level");
  ASSERT_TRUE(level);

  managers->ReloadScene();
  Frame();  // the scene loads at the end of this frame
  Frame();  // and the new bootstrap, a duplicate, is gone at the end of the next
  EXPECT_FALSE(level);                   // rebuilt from the file
  EXPECT_TRUE(runtime.scene().Find("Level"));
  EXPECT_EQ(Managers::Instance(), managers);  // the surviving bootstrap stays the instance
  EXPECT_EQ(managers->Storage->GameLaunchCount(), 1);  // the new copy destroyed itself: no second launch
  // Counting over the scene roots would reveal a second bootstrap that Instance() alone would not
  // show.
  int bootstraps = 0;
  for (const auto& root : runtime.scene().roots())
    if (root->GetComponent<Managers>()) ++bootstraps;
  EXPECT_EQ(bootstraps, 1);
}
