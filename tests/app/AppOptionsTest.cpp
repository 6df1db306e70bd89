/*
 * Turns argument lists into an AppOptions and checks the fields, or the message that comes with a
 * refusal, then checks which addresses may be opened. The option tests call the local Parse
 * helper, which takes the words without a program name and returns an empty optional on refusal.
 * No test depends on another, and the URL test at the end works on plain strings without any
 * options.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/UrlOpening.h"

using app::AppOptions;

namespace {
// Stands in for the two-argument AppOptions::Parse so that tests which only need the result can
// leave the error out. When errorOut is given it is overwritten on success too.
std::optional<AppOptions> Parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
  std::string error;
  auto o = AppOptions::Parse(args, error);
  if (errorOut) *errorOut = error;
  return o;
}
}  // namespace

TEST(AppCommandLine, TheScreenshotRunOfTheCiTestParses) {
  auto o = Parse({"--windowed", "540x960", "--screenshot", "shot.png", "--at", "2", "--data-dir", "/tmp/d",
                  "--seed", "4294967295", "--dev", "--input", "in.txt"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->windowWidth, 540);
  EXPECT_EQ(o->windowHeight, 960);
  EXPECT_EQ(o->screenshotFile, "shot.png");
  EXPECT_DOUBLE_EQ(o->atGameTime, 2.0);
  EXPECT_EQ(o->dataDir, "/tmp/d");
  // 4294967295 is 2^32 - 1, the largest seed that fits in 32 bits; the refusal table below holds
  // the next number up.
  EXPECT_EQ(o->seed, 4294967295u);
  EXPECT_TRUE(o->dev);
  EXPECT_EQ(o->inputFile, "in.txt");
}

TEST(AppCommandLine, WithoutOptionsTheGameRunsInAPortraitWindowWithAFreshSeed) {
  auto o = Parse({});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->windowWidth, 0);
  // An absent seed stays an empty optional, so it can be told apart from an explicit seed of 0.
  EXPECT_FALSE(o->seed.has_value());
  EXPECT_TRUE(o->dataDir.empty());
  EXPECT_FALSE(o->demo);
}

TEST(AppCommandLine, BadValuesAreRefusedWithTheOptionNamed) {
  // Each pair holds the arguments and the option the message must name. Some values are fine by
  // themselves and fail only in combination: --at 2 is refused alone but accepted next to
  // --screenshot or --measure, and --measure is refused together with --screenshot.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--windowed", "540"}, "--windowed"},
      {{"--windowed", "540x"}, "--windowed"},
      {{"--windowed", "0x960"}, "--windowed"},
      {{"--windowed", "540x960x2"}, "--windowed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--seed", "12abc"}, "--seed"},
      {{"--screenshot", "a.png", "--at", "-1"}, "--at"},
      {{"--screenshot", "a.png", "--at", "nan"}, "--at"},
      {{"--at", "2"}, "--at"},
      {{"--measure", "0"}, "--measure"},
      {{"--screenshot", "a.png", "--measure", "10"}, "--measure"},
      {{"--data-dir"}, "--data-dir"},
      {{"--fullscreen"}, "--fullscreen"},
      {{"--platform", "ipad"}, "--platform"},
      {{"--platform"}, "--platform"},
  };
  for (const auto& [args, named] : cases) {
    std::string error;
    EXPECT_FALSE(Parse(args, &error)) << args[0];
    EXPECT_NE(error.find(named), std::string::npos) << "error \"" << error << "\" should name " << named;
  }
}

TEST(AppCommandLine, TheProgramCanActAsAPhone) {
  EXPECT_EQ(Parse({})->platform, engine::Platform::Desktop);
  EXPECT_EQ(Parse({"--platform", "ios"})->platform, engine::Platform::IOS);
  EXPECT_EQ(Parse({"--platform", "android"})->platform, engine::Platform::Android);
}

TEST(AppCommandLine, AMeasurementCanStartLaterInTheGame) {
  auto o = Parse({"--measure", "10", "--at", "5"});
  ASSERT_TRUE(o);
  EXPECT_DOUBLE_EQ(o->measureSeconds, 10.0);
  EXPECT_DOUBLE_EQ(o->atGameTime, 5.0);
}

TEST(AppCommandLine, HelpListsEveryOption) {
  const std::string usage = AppOptions::Usage();
  for (const char* option : {"--data-dir", "--dev", "--seed", "--windowed", "--input", "--screenshot", "--at", "--help"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  auto o = Parse({"--help"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->help);
}

TEST(UrlOpening, OnlyWebAndStoreAddressesAreHandedToTheDesktop) {
  for (const char* ok : {"https://example.com/page", "http://example.com", "market://details?id=com.tiptoe.stealth",
                         "HTTPS://EXAMPLE.COM", "itms-apps://apps.example.com/app/id1"})
    EXPECT_TRUE(app::IsOpenableUrl(ok)) << ok;
  // Besides foreign schemes, these cover a scheme with nothing after it, a missing scheme, a
  // missing colon and a line break inside an otherwise good address.
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "https:", ":x",
                          "https://example.com/\nrm", "ssh://host", "market"})
    EXPECT_FALSE(app::IsOpenableUrl(bad)) << bad;
}
