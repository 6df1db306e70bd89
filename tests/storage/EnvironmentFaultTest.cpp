// Faults of the environment around a good save: the file must stay exactly as it was, the run
// plays on what it could read, and the writes it makes reach the file once the fault is gone.
// Each case runs in a child process, so it can drop root (root writes to read-only files) and
// mount a tiny file system in a mount namespace of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/storage/SqliteKeyValueStore.h"
#include "RawDatabase.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `body` in a child process; its text comes back: "" passes, "skip: why" skips, any other
// text is the failure.
std::string RunInChild(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    close(fds[0]);
    alarm(60);
    const std::string result = body();
    if (write(fds[1], result.data(), result.size()) < 0) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child died (status " + std::to_string(status) + "): " + result;
  return result;
}

// Root may write anything; a fault of permissions is only real for an ordinary user.
std::string BecomeOrdinaryUser(const fs::path& folder) {
  if (geteuid() != 0) return "";
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return "skip: cannot hand the files to an ordinary user";
  if (chown(folder.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
    return "skip: cannot drop root to an ordinary user, so a read-only file stays writable";
  return "";
}

// A file system of a few pages in a mount namespace of this process alone.
std::string MountTinyDisk(const fs::path& folder) {
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return "skip: no mount namespace here (" + std::string(std::strerror(errno)) + ")";
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
    return "skip: cannot mount a small tmpfs (" + std::string(std::strerror(errno)) + ")";
  return "";
}

// Fills the disk the folder is on, so the next write fails with no space left.
std::string FillDisk(const fs::path& folder) {
  const int fd = open((folder / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
  if (fd < 0) return "cannot make the filler";
  const std::string block(4096, 'x');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  const int full = errno;
  close(fd);
  return full == ENOSPC ? "" : "the filler stopped with " + std::string(std::strerror(full));
}

struct Fault {
  const char* name;
  bool tinyDisk;  // the store lives on a small tmpfs
  // Set up and cleared as the ordinary user, around the folder holding prefs.sqlite3.
  std::function<std::string(const fs::path&)> apply, clear;
};

// Another process's connection, kept while the fault lasts.
std::unique_ptr<tiptoe_test::RawDatabase> g_holder;

const Fault kFaults[] = {
    {"ReadOnlyFile", false,
     [](const fs::path& d) { return chmod((d / "prefs.sqlite3").c_str(), 0444) == 0 ? "" : "chmod failed"; },
     [](const fs::path& d) { return chmod((d / "prefs.sqlite3").c_str(), 0644) == 0 ? "" : "chmod failed"; }},
    {"ReadOnlyFolder", false, [](const fs::path& d) { return chmod(d.c_str(), 0555) == 0 ? "" : "chmod failed"; },
     [](const fs::path& d) { return chmod(d.c_str(), 0755) == 0 ? "" : "chmod failed"; }},
    {"FullDisk", true, FillDisk, [](const fs::path& d) { return fs::remove(d / "filler") ? "" : "remove failed"; }},
    {"LockedByAnotherProcess", false,
     [](const fs::path& d) {
       g_holder = std::make_unique<tiptoe_test::RawDatabase>(d / "prefs.sqlite3");
       return g_holder->Exec("BEGIN IMMEDIATE") ? "" : "could not take the lock: " + g_holder->Error();
     },
     [](const fs::path&) {
       const bool ok = g_holder->Exec("COMMIT");
       g_holder.reset();
       return ok ? "" : "could not release the lock";
     }},
};

class EnvironmentFault : public ::testing::TestWithParam<Fault> {
 protected:
  tiptoe_test::TempFolder folder;
};

#define CHECK_OR_RETURN(condition, what) \
  if (!(condition)) return std::string(what)

TEST_P(EnvironmentFault, LeavesTheFileUntouchedPlaysOnItsValuesAndSavesOnceItPasses) {
  const Fault& fault = GetParam();
  const fs::path dir = folder.path() / "store";
  fs::create_directories(dir);
  const std::string result = RunInChild([&]() -> std::string {
    if (fault.tinyDisk)
      if (std::string why = MountTinyDisk(dir); !why.empty()) return why;
    {
      SqliteKeyValueStore save(dir / "prefs.sqlite3");
      save.SetInt("GameLaunchCount", 5);
      save.SetInt("CurrentLevel", 3);
    }
    if (std::string why = BecomeOrdinaryUser(folder.path()); !why.empty()) return why;
    if (std::string why = fault.apply(dir); !why.empty()) return "setting up the fault: " + why;
    const std::string before = ReadBytes(dir / "prefs.sqlite3");

    auto store = std::make_unique<SqliteKeyValueStore>(dir / "prefs.sqlite3");
    store->SetRetryInterval(std::chrono::milliseconds(0));
    CHECK_OR_RETURN(store->setAsidePath().empty(), "the file was set aside as corrupt");
    CHECK_OR_RETURN(store->persistent(), "the store gave up on the file");
    CHECK_OR_RETURN(store->GetInt("CurrentLevel", 1) == 3, "the saved level was not read: the player starts over");
    store->SetInt("GameLaunchCount", store->GetInt("GameLaunchCount", 0) + 1);
    CHECK_OR_RETURN(!store->Commit(), "a commit reported success while the fault lasts");
    CHECK_OR_RETURN(store->GetInt("GameLaunchCount", 0) == 6, "a failed commit dropped the write");
    CHECK_OR_RETURN(ReadBytes(dir / "prefs.sqlite3") == before, "the file changed during the fault");
    for (const auto& entry : fs::directory_iterator(dir))
      CHECK_OR_RETURN(entry.path().filename().string().find("corrupt") == std::string::npos, "a file was set aside");

    if (std::string why = fault.clear(dir); !why.empty()) return "clearing the fault: " + why;
    CHECK_OR_RETURN(store->Commit(), "the write was not saved once the fault passed");
    store.reset();
    SqliteKeyValueStore reopened(dir / "prefs.sqlite3");
    CHECK_OR_RETURN(reopened.GetInt("GameLaunchCount", 0) == 6, "the retried write is not in the file");
    CHECK_OR_RETURN(reopened.GetInt("CurrentLevel", 0) == 3, "the saved level was lost");
    tiptoe_test::RawDatabase raw(dir / "prefs.sqlite3");
    CHECK_OR_RETURN(raw.Text("PRAGMA integrity_check") == "ok", "the file fails the integrity check");
    return "";
  });
  if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result.substr(6);
  EXPECT_EQ(result, "");
}

INSTANTIATE_TEST_SUITE_P(Faults, EnvironmentFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnvironmentFaults, TheCommitAtExitWaitsForALockAForBoundedTimeAndSaysWhenItGivesUp) {
  tiptoe_test::TempFolder folder;
  const fs::path file = folder.path() / "prefs.sqlite3";
  { SqliteKeyValueStore(file).SetInt("CurrentLevel", 3); }
  auto store = std::make_unique<SqliteKeyValueStore>(file);
  tiptoe_test::RawDatabase other(file);
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
  store->SetInt("CurrentLevel", 4);
  testing::internal::CaptureStderr();
  store.reset();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("gave up saving 1 writes"), std::string::npos) << log;
  ASSERT_TRUE(other.Exec("COMMIT"));
  EXPECT_EQ(SqliteKeyValueStore(file).GetInt("CurrentLevel", 0), 3) << "the file keeps its last good commit";
}

TEST(EnvironmentFaults, AFolderWhereTheFileBelongsIsLeftAloneAndTheRunStaysInMemory) {
  tiptoe_test::TempFolder folder;
  const fs::path file = folder.path() / "prefs.sqlite3";
  fs::create_directory(file);
  std::ofstream(file / "inside.txt") << "kept";
  {
    SqliteKeyValueStore store(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.setAsidePath().empty());
    store.SetInt("GameLaunchCount", 1);
    EXPECT_TRUE(store.Commit());
    EXPECT_EQ(store.GetInt("GameLaunchCount", 0), 1);
  }
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(ReadBytes(file / "inside.txt"), "kept");
}

}  // namespace
