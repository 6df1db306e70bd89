/*
 * Takes a VideoPlayer through preparing, playing and stopping, and checks the errors for sources
 * it cannot use. Preparing finishes in a later frame, so the tests step the runtime between a
 * request and its result. The callbacks set in SetUp count finished preparations and keep the last
 * error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/VideoPlayer.h"
#include "tests/render/TempAssets.h"

using namespace engine;

namespace {
class Videos : public ::testing::Test {
 protected:
  Runtime runtime;
  TempAssets files;
  VideoPlayer* player = nullptr;
  int prepared = 0;
  std::string error;

  void SetUp() override {
    // The switch is global, so TearDown turns logging on again for the tests that follow.
    Log::SetEnabled(false);
    // Not a video at all, and still accepted as a source below: these tests need the file to
    // exist, not to decode.
    files.Write("VideoAd.mp4", "not really a video");
    GameObject* go = GameObject::Create("Promo");
    go->SetActive(false);
    player = go->AddComponent<VideoPlayer>();
    player->playOnAwake = false;
    go->SetActive(true);
    player->prepareCompleted.AddCallback<VideoPlayer>(nullptr, [this](VideoPlayer*) { ++prepared; });
    player->errorReceived.AddCallback<VideoPlayer>(nullptr, [this](VideoPlayer*, const std::string& e) { error = e; });
    runtime.Step(0.02f);
  }
  void TearDown() override { Log::SetEnabled(true); }
  std::string FileUrl(const std::string& name) const { return "file://" + (files.root() / name).string(); }
};
}  // namespace

TEST_F(Videos, AnExistingFileIsPreparedAfterAFrame) {
  player->SetUrl(FileUrl("VideoAd.mp4"));
  player->Prepare();
  EXPECT_FALSE(player->isPrepared()) << "never in the frame it was asked";
  runtime.Step(0.02f);
  EXPECT_TRUE(player->isPrepared());
  EXPECT_EQ(prepared, 1);
  EXPECT_FALSE(player->isPlaying());
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  runtime.Advance(0.5f, 0.1f);
  EXPECT_NEAR(player->time(), 0.5, 1e-5);
  // Stop drops the preparation as well as the playback.
  player->Stop();
  EXPECT_FALSE(player->isPrepared());
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(Videos, SourcesThatCannotPlayReportAnErrorAndStayUnprepared) {
  struct Case {
    std::string url;
    const char* words;
  } cases[] = {{FileUrl("missing.mp4"), "not found"},
               {"https://example.invalid/video.b64", "only local files"},
               {"", "no URL"}};
  for (const Case& c : cases) {
    // Cleared for each case, so the message of the previous source cannot satisfy this check.
    error.clear();
    player->SetUrl(c.url);
    player->Prepare();
    runtime.Step(0.02f);
    // One frame more than a good source needs to become prepared.
    runtime.Step(0.02f);
    EXPECT_FALSE(player->isPrepared()) << c.url;
    EXPECT_NE(error.find(c.words), std::string::npos) << c.url << ": " << error;
  }
  EXPECT_EQ(prepared, 0);
}

TEST_F(Videos, PlayPreparesFirstAndANewSourceStopsThePlayer) {
  player->SetUrl((files.root() / "VideoAd.mp4").string());  // a plain path works too
  // Nothing is prepared yet, so this call starts the preparation and playback follows in the next
  // frame without a second Play.
  player->Play();
  EXPECT_FALSE(player->isPlaying());
  runtime.Step(0.02f);
  EXPECT_TRUE(player->isPlaying());
  // This URL leads to the same file as the plain path, and setting it still stops the player and
  // discards the preparation.
  player->SetUrl(FileUrl("VideoAd.mp4"));
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(player->isPrepared());
}
