// A child process writes a frame's worth of settings per frame through the real frame loop
// and is killed with SIGKILL at some moment of its run, often in the middle of a commit. The
// file it leaves must open cleanly and hold exactly the last frame it finished, or the one
// after it when the kill came between the commit and the report.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "RawDatabase.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

constexpr int kKeysPerFrame = 50;

std::string Key(int i) { return "counter" + std::to_string(i); }

// Runs in the child: frame after frame, every key takes the frame's number; after each frame
// (and so after its commit) the number goes down the pipe.
[[noreturn]] void WriteFramesUntilKilled(const std::filesystem::path& folder, int reportFd) {
  alarm(30);  // never outlive a broken parent
  Runtime runtime;
  Prefs::Use(SqliteKeyValueStore::OpenInFolder(folder));
  for (int frame = Prefs::GetInt("frame", 0) + 1;; ++frame) {
    for (int i = 0; i < kKeysPerFrame; ++i) Prefs::SetInt(Key(i), frame);
    Prefs::SetString("stamp", "frame " + std::to_string(frame));
    Prefs::SetInt("frame", frame);
    runtime.Step(1.0f / 60.0f);
    if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(2);
  }
}

TEST(StoreCrash, AKillMidRunLosesAtMostTheFrameInProgressAndLeavesAReadableFile) {
  tiptoe_test::TempFolder folder;
  std::mt19937 random(12345);
  int previous = 0;
  for (int round = 0; round < 6; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      WriteFramesUntilKilled(folder.path(), pipeFds[1]);
    }
    close(pipeFds[1]);

    // Let it run a while, then kill it at an arbitrary moment of a frame.
    int reported = previous, frame = 0;
    const int runFrames = 20 + static_cast<int>(random() % 40);
    while (reported < previous + runFrames && read(pipeFds[0], &frame, sizeof frame) == sizeof frame)
      reported = frame;
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";
    while (read(pipeFds[0], &frame, sizeof frame) == sizeof frame) reported = frame;
    close(pipeFds[0]);

    {
      tiptoe_test::RawDatabase raw(folder.path() / "prefs.sqlite3");
      ASSERT_TRUE(raw.ok());
      EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
    }
    SqliteKeyValueStore store(folder.path() / "prefs.sqlite3");
    ASSERT_TRUE(store.setAsidePath().empty()) << "the file was taken for corrupt";
    const int saved = store.GetInt("frame", -1);
    EXPECT_TRUE(saved == reported || saved == reported + 1) << "saved " << saved << ", reported " << reported;
    for (int i = 0; i < kKeysPerFrame; ++i) ASSERT_EQ(store.GetInt(Key(i), -1), saved) << Key(i);
    EXPECT_EQ(store.GetString("stamp", ""), "frame " + std::to_string(saved));
    previous = saved;
  }
}

// Each child is a launch: it counts itself, then plays frames until it is killed, at any moment
// from opening the file to the middle of a commit. Hundreds of launches later the file is whole
// and the launch counter has only ever gone up.
[[noreturn]] void LaunchAndPlayUntilKilled(const std::filesystem::path& folder, int countedFd) {
  alarm(30);
  signal(SIGPIPE, SIG_IGN);  // nobody may be listening for the first commit
  Runtime runtime;
  Prefs::Use(SqliteKeyValueStore::OpenInFolder(folder));
  Prefs::SetInt("GameLaunchCount", Prefs::GetInt("GameLaunchCount", 0) + 1);
  for (int frame = 0;; ++frame) {
    for (int i = 0; i < kKeysPerFrame; ++i) Prefs::SetInt(Key(i), frame);
    Prefs::SetString("stamp", std::string(size_t(frame % 200), 's'));
    runtime.Step(1.0f / 60.0f);
    if (frame == 0) {  // the first frame's commit holds the launch count
      const char counted = 1;
      (void)!write(countedFd, &counted, 1);
    }
  }
}

TEST(StoreCrash, HundredsOfKillsAtRandomMomentsLeaveAWholeFileAndALaunchCounterThatNeverGoesDown) {
  tiptoe_test::TempFolder folder;
  std::mt19937 random(2024);
  int previous = 0, rounds = 0, countedLaunches = 0;
  for (; rounds < 300; ++rounds) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      LaunchAndPlayUntilKilled(folder.path(), pipeFds[1]);
    }
    close(pipeFds[1]);
    // Every other launch is let through its first commit before the random wait, so the counter
    // is known to climb however slow the machine is; the others may die anywhere, opening included.
    if (rounds % 2 == 1) {
      char counted = 0;
      if (read(pipeFds[0], &counted, 1) == 1) ++countedLaunches;
    }
    close(pipeFds[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 25000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";
    tiptoe_test::RawDatabase raw(folder.path() / "prefs.sqlite3");
    ASSERT_TRUE(raw.ok());
    const std::string check = raw.Text("PRAGMA integrity_check");
    ASSERT_EQ(check, "ok") << "round " << rounds;
    if (raw.Text("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'") == "0") continue;  // killed before it had a table
    const std::string count = raw.Text("SELECT value FROM prefs WHERE key = 'GameLaunchCount'");
    const int launches = count == "<none>" ? 0 : std::stoi(count);
    ASSERT_GE(launches, previous) << "round " << rounds << ": the launch counter went down";
    previous = launches;
  }
  EXPECT_GE(previous, countedLaunches) << "a launch that committed its count was lost";
  EXPECT_GE(countedLaunches, rounds / 4) << "too few launches got through their first commit";
  SqliteKeyValueStore store(folder.path() / "prefs.sqlite3");
  EXPECT_TRUE(store.setAsidePath().empty()) << "the file was taken for corrupt";
}

}  // namespace
