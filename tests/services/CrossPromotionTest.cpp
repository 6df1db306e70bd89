// The cross-promotion panel's show rule over launches, and the promotional video's download,
// check and cache.
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/render/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "services/Base64.h"
#include "services/CrossPromoVid.h"
#include "services/VideoAdPlayer.h"
#include "tests/services/OutsideWorld.h"
#include "tests/support/TempFolder.h"

using namespace servicetest;
using QuorvaneSDKSlim::Base64;
using QuorvaneSDKSlim::CrossPromoVid;
using QuorvaneSDKSlim::VideoAdPlayer;

namespace {
// Checks when the promotion panel shows itself and how its video gets from an address to the
// screen. For the panel, Launch rebuilds all objects while the stored data carries over, and Level
// reports whole levels; the panel decides at a level load and hides at a level start. For the
// video, a second fixture serves text files through file addresses, runs the player until it plays
// or reports an error, and compares the cached file. The Base64 cases between them cover the
// decoding that a download goes through.
class CrossPromotion : public OutsideWorld {
 protected:
  // A launch: storage bookkeeping, the service game manager and the panel.
  void Launch() {
    // Only the objects go. What storage has kept stays, and that is what makes a second call count
    // as a second launch.
    runtime.DestroyAllImmediate();
    managers = Bootstrap();
    closeButton = engine::GameObject::Create("Close")->AddComponent<engine::Button>();
    engine::GameObject* holder = engine::GameObject::Create("CrossPromo");
    holder->SetActive(false);  // scene data first, then creation
    panel = holder->AddComponent<CrossPromoVid>();
    panel->m_CloseBtn = closeButton;
    holder->SetActive(true);
    Frame();
  }
  bool Shown() const { return panel->gameObject()->activeSelf(); }
  // The load comes first, so the panel judges by the levels finished before this one. A test has
  // to report another load to see what the last level changed.
  void Level(bool won) {
    managers->GameManager->LevelLoaded();
    managers->GameManager->LevelStarted();
    if (won) managers->GameManager->LevelCompleted();
    else managers->GameManager->LevelFailedNoContinue();
  }
  QuorvaneSDKSlim::Managers* managers = nullptr;
  CrossPromoVid* panel = nullptr;
  engine::Button* closeButton = nullptr;
};
}  // namespace

TEST_F(CrossPromotion, OnTheFirstLaunchOnlyTheCountersBringThePanel) {
  Launch();
  EXPECT_FALSE(Shown());
  managers->GameManager->LevelLoaded();
  EXPECT_FALSE(Shown());
  // Two completions and one failure make three finished levels, but the panel stays hidden until
  // the third completion.
  for (int i = 0; i < 2; ++i) Level(true);
  Level(false);
  managers->GameManager->LevelLoaded();
  EXPECT_FALSE(Shown());
  Level(true);  // the third completion
  managers->GameManager->LevelLoaded();
  EXPECT_TRUE(Shown());
  managers->GameManager->LevelStarted();
  EXPECT_FALSE(Shown());
}

TEST_F(CrossPromotion, FromTheSecondLaunchItShowsAtEveryLoadUntilClosedThenAfterThreeLevels) {
  Launch();
  Launch();
  EXPECT_TRUE(Shown());
  managers->GameManager->LevelStarted();
  managers->GameManager->LevelLoaded();
  EXPECT_TRUE(Shown());
  // Until this click a load was enough to bring the panel back; from here on it has to be earned
  // by finished levels.
  closeButton->onClick.Invoke();
  EXPECT_FALSE(Shown());
  // Four levels are finished here and the panel still stays away, so completions and failures are
  // not added together. The fifth level is the third completion and brings it.
  for (int i = 0; i < 2; ++i) Level(true);
  for (int i = 0; i < 2; ++i) Level(false);
  managers->GameManager->LevelLoaded();
  EXPECT_FALSE(Shown());
  Level(true);
  managers->GameManager->LevelLoaded();
  EXPECT_TRUE(Shown());
}

TEST_F(CrossPromotion, Base64TextIsDecodedOrRefusedWithTheReason) {
  struct Case {
    const char* text;
    bool ok;
    std::string bytes;
  };
  const Case cases[] = {
      {"", true, ""},
      {"TWFu", true, "Man"},
      {"TWE=", true, "Ma"},
      {"TQ==", true, "M"},
      {"TW\nFu\r\nTQ==\n", true, "ManM"},  // line breaks of a text file
      {"TWF", false, ""},                   // ends inside a group
      {"TQ=", false, ""},                   // short padding
      {"T===", false, ""},
      {"TQ==TWFu", false, ""},              // text after the padding
      {"TW-u", false, ""},                  // not the standard alphabet
      {"TWFu!", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out, error;
    EXPECT_EQ(Base64::Decode(c.text, out, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(out, c.bytes);
    }
    else EXPECT_FALSE(error.empty());
  }
  const std::string all = [] {
    std::string s;
    // All 256 byte values, so zero bytes and bytes above 127 have to survive the round trip too.
    for (int i = 0; i < 256; ++i) s.push_back(char(i));
    return s;
  }();
  // The lengths reach each padding: 1 byte gives two signs, 2 give one, 3 give none. 256 bytes are
  // 85 full groups and one byte over, so 344 characters ending in two signs.
  for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(256)}) {
    std::string back, error;
    ASSERT_TRUE(Base64::Decode(Base64::Encode(all.substr(0, n)), back, error));
    EXPECT_EQ(back, all.substr(0, n));
  }
}

namespace {
// The start of an MP4 file: its file-type box.
const std::string kMp4Start = std::string("\0\0\0\x18", 4) + "ftypisom" + std::string(12, '\0');

class PromoVideo : public OutsideWorld {
 protected:
  void SetUp() override {
    OutsideWorld::SetUp();
    // Files the application keeps now land in this test's own folder, away from those of other
    // tests.
    engine::Application::SetPersistentDataPath(folder.path().string());
  }
  std::string Serve(const std::string& text) {
    // Each call gets a new name, because a table of cases serves several files before the first
    // one is played.
    const std::string path = (folder.path() / ("video" + std::to_string(++served) + ".txt")).string();
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // address is returned.
    std::ofstream(path, std::ios::binary) << text;
    return "file://" + path;
  }
  // Runs a player against `url` until its download is handled.
  VideoAdPlayer* Play(const std::string& url) {
    engine::GameObject* holder = engine::GameObject::Create("VideoAd");
    holder->SetActive(false);
    player = holder->AddComponent<VideoAdPlayer>();
    engine::GameObject* screen = engine::GameObject::Create("Screen", holder->transform());
    // Starts switched off, so finding it active later proves that the player turned it on.
    screen->SetActive(false);
    video = holder->AddComponent<engine::VideoPlayer>();
    // With this off, isPlaying can only become true because the player started the video.
    video->playOnAwake = false;
    player->VideoPlayer = video;
    player->VideoAdUrlBase64 = url;
    holder->SetActive(true);
    // The download needs real time, not just frames, so each pass also sleeps 2 ms, at least 0.6 s
    // over 300 passes. If neither playback nor an error comes, the loop simply ends and the
    // caller's checks fail.
    for (int i = 0; i < 300 && !video->isPlaying() && player->lastError().empty(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return player;
  }
  std::string Cached() const {
    std::ifstream in(VideoAdPlayer::CachedVideoPath(), std::ios::binary);
    // The marker tells a missing cache file from an empty one.
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(none)");
  }
  tiptoe_test::TempFolder folder;
  int served = 0;
  VideoAdPlayer* player = nullptr;
  engine::VideoPlayer* video = nullptr;
};
}  // namespace

TEST_F(PromoVideo, AGoodDownloadIsCachedWholeAndPlays) {
  const std::string clip = kMp4Start + "rest of the clip";
  Play(Serve(Base64::Encode(clip)));
  EXPECT_EQ(player->lastError(), "");
  EXPECT_TRUE(video->isPlaying());
  // Playback comes from the cached copy, not from the address that was served.
  EXPECT_EQ(video->url(), "file://" + VideoAdPlayer::CachedVideoPath());
  EXPECT_EQ(Cached(), clip);
  EXPECT_TRUE(player->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_FALSE(std::filesystem::exists(VideoAdPlayer::CachedVideoPath() + ".part"));
}

TEST_F(PromoVideo, ABadDownloadKeepsTheEarlierCacheAndPlaysNothing) {
  struct Case {
    const char* name;
    std::string url;
    const char* reason;
  };
  const std::string earlier = kMp4Start + "earlier clip";
  // One earlier clip is planted for all the cases, so it has to survive every failure in turn.
  std::ofstream(VideoAdPlayer::CachedVideoPath(), std::ios::binary) << earlier;
  const Case cases[] = {
      {"not Base64", Serve("this is *not* base64"), "not Base64"},
      {"not a video", Serve(Base64::Encode("just some text, no video here")), "not an MP4"},
      {"empty", Serve(""), "empty"},
      {"missing", "file://" + (folder.path() / "nothing-here.txt").string(), "download failed"},
      {"no address", "", "no address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runtime.DestroyAllImmediate();
    Play(c.url);
    EXPECT_NE(player->lastError().find(c.reason), std::string::npos) << player->lastError();
    // The earlier clip stays on disk but is not played in place of the failed download.
    EXPECT_FALSE(video->isPrepared());
    EXPECT_EQ(Cached(), earlier);
  }
}
