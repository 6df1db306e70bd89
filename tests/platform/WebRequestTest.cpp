/*
 * Runs WebRequest through whole transfers, from local files and from the loopback server, and
 * checks the response, the destination file and the moment the completion is called. Get starts a
 * request, a worker carries it out, and a stepped Runtime delivers the result on the test's own
 * thread, so most tests must step frames before anything finishes. Two tests switch on the static
 * wait-each-frame mode and switch it off again at their end. The last two cover a runtime that
 * ends in mid-transfer and a request made without one.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequests.h"
#include "LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// This name hides engine::WebRequests inside the tests, so the module has to be written with its
// namespace below.
class WebRequests : public ::testing::Test {
 protected:
  // A proxy set in the environment could otherwise take the loopback requests. The final 1
  // overwrites a value that is already there.
  void SetUp() override { setenv("no_proxy", "127.0.0.1,localhost", 1); }

  std::string FileUrl(const std::string& name) const { return "file://" + (folder.path() / name).string(); }
  // Steps frames until `done` holds; the limit only keeps a broken build from hanging.
  bool StepUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before the first step, so a request that is already done costs no
    // frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      runtime.Step(1.0f / 60.0f);
      // Leaves the worker some time to run between frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  WebResponse Fetch(const std::string& url, WebRequestOptions options = {}) {
    WebRequest request = WebRequest::Get(url, options);
    EXPECT_TRUE(StepUntil([&] { return request.isDone(); })) << url;
    return request.response();
  }

  // Declared before the runtime and so destroyed after it: the workers are gone before the folder
  // they may be using is removed.
  tiptoe_test::TempFolder folder;
  Runtime runtime;
};

TEST_F(WebRequests, AFileIsReadIntoMemoryAndDeliveredOnTheMainThreadInALaterFrame) {
  // The explicit length of 6 keeps the zero byte and the 0xff after it, where a plain C string
  // would end at the zero.
  WriteFile(folder.path() / "ad.txt", std::string("QUJD\0\xff", 6));
  int calls = 0;
  std::thread::id calledOn;
  int frameOfCall = -1;
  WebResponse seen;
  WebRequest request = WebRequest::Get(FileUrl("ad.txt"), {}, [&](const WebResponse& r) {
    ++calls;
    calledOn = std::this_thread::get_id();
    frameOfCall = runtime.time().frameCount;
    seen = r;
  });
  // Get itself must not call the completion, even for a local file: that is left to a later Step.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(request.isDone());
  ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_GE(frameOfCall, 1);
  EXPECT_TRUE(seen.Succeeded()) << seen.error;
  EXPECT_EQ(seen.bytes, std::string("QUJD\0\xff", 6));
  // A file has no HTTP status, so success here goes with status 0.
  EXPECT_EQ(seen.status, 0);
  EXPECT_EQ(request.response().bytes, seen.bytes);
  // One more frame, to show that the completion is not called a second time.
  runtime.Step(1.0f / 60.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(WebRequests, AMissingFileIsANetworkErrorWithItsReason) {
  const WebResponse r = Fetch(FileUrl("nothing-here.txt"));
  EXPECT_TRUE(r.networkError);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(r.bytes.empty());
}

TEST_F(WebRequests, ADownloadToAFileReplacesItOnlyWhenComplete) {
  const fs::path target = folder.path() / "VideoAd.mp4";
  WriteFile(target, "old video");
  WriteFile(folder.path() / "new.bin", "new video");

  WebRequestOptions options;
  options.destinationFile = target.string();
  // A failed download must leave the old content in place, so each failure below is followed by a
  // look at the target.
  WebResponse r = Fetch(FileUrl("missing.bin"), options);
  EXPECT_TRUE(r.networkError);
  EXPECT_EQ(ReadFile(target), "old video");

  // "new video" is 9 bytes, so a limit of 4 stops the transfer.
  options.maxBytes = 4;
  r = Fetch(FileUrl("new.bin"), options);
  EXPECT_TRUE(r.networkError);
  EXPECT_NE(r.error.find("larger"), std::string::npos) << r.error;
  EXPECT_EQ(ReadFile(target), "old video");

  options.maxBytes = 1 << 20;
  r = Fetch(FileUrl("new.bin"), options);
  EXPECT_TRUE(r.Succeeded()) << r.error;
  // The content went to the file, so none of it is held in memory.
  EXPECT_TRUE(r.bytes.empty());
  EXPECT_EQ(ReadFile(target), "new video");
  EXPECT_FALSE(fs::exists(target.string() + ".part"));
}

TEST_F(WebRequests, SchemesOtherThanHttpHttpsAndFileAreRefused) {
  // The addresses are all loopback, so the test needs no network.
  for (const char* url : {"ftp://127.0.0.1:9/x", "gopher://127.0.0.1:9/", "dict://127.0.0.1:9/d", "scp://127.0.0.1/x",
                          "smb://127.0.0.1/share", "telnet://127.0.0.1:9"}) {
    const WebResponse r = Fetch(url);
    EXPECT_TRUE(r.networkError) << url;
    EXPECT_FALSE(r.error.empty()) << url;
  }
}

TEST_F(WebRequests, AnAbortedRequestIsDoneAndFailedWithoutItsCompletion) {
  tiptoe_test::LoopbackHttpServer server;
  ASSERT_TRUE(server.ok());
  bool called = false;
  // This route never answers, so the request is certain to be unfinished when it is aborted.
  WebRequest request = WebRequest::Get(server.Url("/silent"), {}, [&](const WebResponse&) { called = true; });
  runtime.Step(1.0f / 60.0f);
  request.Abort();
  // Abort takes effect at once, with no further frame needed.
  EXPECT_TRUE(request.isDone());
  EXPECT_TRUE(request.response().networkError);
  // Waiting until the worker has ended gives a late completion its chance to run before `called`
  // is checked.
  ASSERT_TRUE(StepUntil([&] { return runtime.Module<engine::WebRequests>()->WorkerCount() == 0; }));
  EXPECT_FALSE(called);
}

TEST_F(WebRequests, HttpAnswersCarryTheirStatusAndBody) {
  tiptoe_test::LoopbackHttpServer server;
  ASSERT_TRUE(server.ok());
  WebResponse r = Fetch(server.Url("/hello"));
  EXPECT_TRUE(r.Succeeded()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.bytes, "hello world");

  r = Fetch(server.Url("/missing"));
  // A 404 is still an answer from the server: it counts as an HTTP error, not a network error, and
  // its body is kept.
  EXPECT_FALSE(r.networkError);
  EXPECT_TRUE(r.IsHttpError());
  EXPECT_FALSE(r.Succeeded());
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.bytes, "not here");
}

TEST_F(WebRequests, AnHttpErrorDoesNotReplaceTheDownloadedFile) {
  tiptoe_test::LoopbackHttpServer server;
  ASSERT_TRUE(server.ok());
  const fs::path target = folder.path() / "VideoAd.mp4";
  WriteFile(target, "old video");
  WebRequestOptions options;
  options.destinationFile = target.string();
  const WebResponse r = Fetch(server.Url("/missing"), options);
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(ReadFile(target), "old video");
  // The partial file must not be left behind after an HTTP error either.
  EXPECT_FALSE(fs::exists(target.string() + ".part"));
}

TEST_F(WebRequests, RedirectsNeverLeadToLocalFilesAndAreLimited) {
  tiptoe_test::LoopbackHttpServer server;
  ASSERT_TRUE(server.ok());
  // A file address is accepted when asked for directly, but not as the target of a redirect from a
  // server.
  WebResponse r = Fetch(server.Url("/to-file"));
  EXPECT_TRUE(r.networkError);
  EXPECT_TRUE(r.bytes.empty()) << "a redirect read a local file";

  WebRequestOptions options;
  // The route redirects to itself for ever, so the limit of 3 is what ends the request.
  options.maxRedirects = 3;
  r = Fetch(server.Url("/loop"), options);
  EXPECT_TRUE(r.networkError);
  EXPECT_NE(r.error.find("redirect"), std::string::npos) << r.error;
}

TEST_F(WebRequests, AServerThatNeverAnswersTimesOut) {
  tiptoe_test::LoopbackHttpServer server;
  ASSERT_TRUE(server.ok());
  WebRequestOptions options;
  options.timeout = std::chrono::milliseconds(300);
  const WebResponse r = Fetch(server.Url("/silent"), options);
  EXPECT_TRUE(r.networkError);
  // The first letter is left out so that "Timed out" and "timed out" both match.
  EXPECT_NE(r.error.find("imed out"), std::string::npos) << r.error;
}

// Headless runs: each frame waits for the transfers in flight before its completions run, so a
// result lands in the first frame after its request however fast or loaded the machine, and a
// silent server still ends at its time-out.
TEST_F(WebRequests, WithWaitEachFrameAResultLandsInTheNextFrame) {
  tiptoe_test::LoopbackHttpServer server;
  ASSERT_TRUE(server.ok());
  WriteFile(folder.path() / "remote.json", "{}");
  struct Case {
    std::string url;
    bool succeeds;
    int timeoutMs;  // generous where the answer comes, so a loaded machine cannot time it out
  };
  // Covers success and failure for both files and HTTP, a time-out, and a port where no server is
  // expected to listen.
  const Case cases[] = {{FileUrl("remote.json"), true, 10000},
                        {server.Url("/hello"), true, 10000},
                        {FileUrl("missing.json"), false, 10000},
                        {server.Url("/silent"), false, 300},
                        {"http://127.0.0.1:1/refused", false, 10000}};
  // The setting is static and outlives the fixture, so it must be switched off below. An ASSERT in
  // between would return early and leave it on for later tests.
  engine::WebRequests::SetWaitEachFrame(true);
  for (const Case& c : cases) {
    WebRequestOptions options;
    options.timeout = std::chrono::milliseconds(c.timeoutMs);
    int frameOfCall = -1;
    WebRequest request = WebRequest::Get(c.url, options, [&](const WebResponse&) { frameOfCall = runtime.time().frameCount; });
    const int frameOfRequest = runtime.time().frameCount;
    const auto start = std::chrono::steady_clock::now();
    // Asked between frames: the next frame waits for it before its completions run.
    runtime.Step(1.0f / 60.0f);
    // 12 s lies above the longest time-out of 10 s, so a slow machine still passes while a frame
    // that waits without limit does not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12)) << c.url;
    EXPECT_TRUE(request.isDone()) << c.url;
    // The completion must see the frame right after the one the request was made in, whether it
    // succeeded or failed.
    EXPECT_EQ(frameOfCall, frameOfRequest + 1) << c.url;
    EXPECT_EQ(request.response().Succeeded(), c.succeeds) << c.url << ": " << request.response().error;
  }
  engine::WebRequests::SetWaitEachFrame(false);
}

TEST_F(WebRequests, WithWaitEachFrameAReadThatBlocksEndsAsTimedOutInTheNextFrame) {
  // A pipe nobody writes to: curl blocks in the read itself, where its own time-out cannot act.
  const fs::path pipe = folder.path() / "pipe.json";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // As above, only EXPECT may be used until the mode is switched off again.
  engine::WebRequests::SetWaitEachFrame(true);
  WebRequestOptions options;
  options.timeout = std::chrono::milliseconds(200);
  bool called = false;
  WebRequest request = WebRequest::Get(FileUrl("pipe.json"), options, [&](const WebResponse&) { called = true; });
  const auto start = std::chrono::steady_clock::now();
  runtime.Step(1.0f / 60.0f);
  runtime.Step(1.0f / 60.0f);
  engine::WebRequests::SetWaitEachFrame(false);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Unlike an abort, a time-out does call the completion.
  EXPECT_TRUE(called);
  EXPECT_TRUE(request.response().networkError);
  EXPECT_NE(request.response().error.find("timed out"), std::string::npos) << request.response().error;
  // Lets the blocked worker return, so the runtime's end can join it.
  close(open(pipe.c_str(), O_WRONLY));
  // The request was reported as finished while its thread was still blocked, so the worker count
  // is what shows that the thread has returned.
  ASSERT_TRUE(StepUntil([&] { return runtime.Module<engine::WebRequests>()->WorkerCount() == 0; }));
}

// A plain TEST, because the fixture's own runtime would live until after the checks. It therefore
// sets no_proxy for itself.
TEST(WebRequestShutdown, EndingTheRuntimeAbortsRequestsInFlightWithoutWaitingForTheirTimeOut) {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  tiptoe_test::LoopbackHttpServer server;
  ASSERT_TRUE(server.ok());
  bool called = false;
  // Declared outside the block so that the handle outlives the runtime and can still be asked for
  // its response.
  WebRequest request;
  const auto start = std::chrono::steady_clock::now();
  {
    Runtime runtime;
    WebRequestOptions options;
    options.timeout = std::chrono::seconds(60);
    request = WebRequest::Get(server.Url("/silent"), options, [&](const WebResponse&) { called = true; });
    // Ten frames, at least 50 ms in all, give the worker time to connect and be waiting when the
    // runtime ends.
    for (int i = 0; i < 10; ++i) {
      runtime.Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Far below the 60 s time-out: the worker was woken, not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(request.isDone());
  EXPECT_TRUE(request.response().networkError);
  EXPECT_FALSE(called);
}

// With no Runtime there are no frames to deliver a result, so Get has to return a request that is
// already done and failed. It uses a plain TEST because the fixture would create a Runtime.
TEST(WebRequestWithoutRuntime, FailsAtOnceInsteadOfStartingAThread) {
  WebRequest request = WebRequest::Get("file:///etc/hostname");
  EXPECT_TRUE(request.isDone());
  EXPECT_TRUE(request.response().networkError);
}

}  // namespace
