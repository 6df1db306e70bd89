/*
 * Checks the process-wide Application settings and the device id that Application keeps in the
 * data folder. Application's state is static, so the fixture resets it before and after each test,
 * and a reset in the middle of a test plays the part of a new launch. The device id tests also
 * read the stored file directly from disk, so the returned value and the saved one are compared
 * with each other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/DeviceIdentifier.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class App : public ::testing::Test {
 protected:
  void SetUp() override { Application::Reset(); }
  void TearDown() override { Application::Reset(); }
  // Reads the first line only, so a trailing newline in the file does not matter. A missing file
  // reads as an empty string.
  std::string IdFileText() const {
    std::ifstream in(folder.path() / "device-id");
    std::string line;
    std::getline(in, line);
    return line;
  }
  tiptoe_test::TempFolder folder;
};

TEST_F(App, StartsAsTheDesktopGameOutsideTheEditor) {
  EXPECT_EQ(Application::identifier(), "com.tiptoe.stealth");
  EXPECT_EQ(Application::platform(), Platform::Desktop);
  EXPECT_FALSE(Application::IsEditor());
  EXPECT_FALSE(Application::version().empty());
  EXPECT_EQ(Application::persistentDataPath(), "");
  Application::SetPlatform(Platform::IOS);
  Application::SetEditor(true);
  EXPECT_EQ(Application::platform(), Platform::IOS);
  EXPECT_TRUE(Application::IsEditor());
}

TEST_F(App, PlatformNamesReadInAnyCase) {
  EXPECT_EQ(ParsePlatform("android"), Platform::Android);
  EXPECT_EQ(ParsePlatform("iOS"), Platform::IOS);
  EXPECT_EQ(ParsePlatform("DESKTOP"), Platform::Desktop);
  EXPECT_EQ(ParsePlatform("iphone"), std::nullopt);
  EXPECT_EQ(ParsePlatform(""), std::nullopt);
  // Each platform's own name has to parse back to the same value.
  for (Platform p : {Platform::Desktop, Platform::Android, Platform::IOS}) EXPECT_EQ(ParsePlatform(PlatformName(p)), p);
}

TEST_F(App, SettingTheDataFolderMakesIt) {
  // Two levels deep, so the setter has to create the parent folder as well.
  const fs::path data = folder.path() / "nested" / "data";
  Application::SetPersistentDataPath(data.string());
  EXPECT_EQ(Application::persistentDataPath(), data.string());
  EXPECT_TRUE(fs::is_directory(data));
}

TEST_F(App, TheDeviceIdIsMadeOnceAndKeptInTheDataFolder) {
  Application::SetPersistentDataPath(folder.path().string());
  const std::string id = Application::DeviceUniqueIdentifier();
  EXPECT_TRUE(DeviceIdentifier::IsWellFormed(id)) << id;
  EXPECT_EQ(IdFileText(), id);
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);

  Application::Reset();  // a later launch
  Application::SetPersistentDataPath(folder.path().string());
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);

  // No reset this time: changing the folder is enough by itself to give a different id.
  tiptoe_test::TempFolder otherDevice;
  Application::SetPersistentDataPath(otherDevice.path().string());
  EXPECT_NE(Application::DeviceUniqueIdentifier(), id);
}

TEST_F(App, ADeviceIdFileThatIsNotAnIdIsReplaced) {
  // In order: empty, plain words, hex digits without hyphens, a first group one digit short,
  // uppercase with the first two groups run together, and 5000 bytes that are not text.
  const std::vector<std::string> broken = {"", "not an id", "0123456789abcdef0123456789abcdef",
                                           "0123456-89ab-4def-8123-456789abcdef", "0123456789AB-4DEF-8123-456789ABCDEF",
                                           std::string(5000, '\xff')};
  for (const std::string& content : broken) {
    { std::ofstream(folder.path() / "device-id", std::ios::trunc) << content; }
    // Without the reset, the id from the previous round could be returned without the file being
    // read again.
    Application::Reset();
    Application::SetPersistentDataPath(folder.path().string());
    const std::string id = Application::DeviceUniqueIdentifier();
    EXPECT_TRUE(DeviceIdentifier::IsWellFormed(id)) << content.substr(0, 40);
    EXPECT_EQ(IdFileText(), id);
  }
}

TEST_F(App, WithoutADataFolderTheDeviceIdLastsForTheRun) {
  const std::string id = Application::DeviceUniqueIdentifier();
  EXPECT_TRUE(DeviceIdentifier::IsWellFormed(id));
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);
}

TEST_F(App, GeneratedIdsAreVersionFourAndDistinct) {
  std::set<std::string> ids;
  for (int i = 0; i < 200; ++i) {
    const std::string id = DeviceIdentifier::Generate();
    ASSERT_TRUE(DeviceIdentifier::IsWellFormed(id)) << id;
    // The groups are 8-4-4-4-12 digits, so index 14 (8+1+4+1) starts the third group, which holds
    // the version. Index 19 starts the fourth, whose top two bits are fixed at 10, leaving 8, 9, a
    // or b.
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    ids.insert(id);
  }
  // The set drops duplicates, so 200 entries mean that no two ids were equal.
  EXPECT_EQ(ids.size(), 200u);
}

TEST_F(App, OpenUrlGoesToTheInstalledOpenerOrIsRecorded) {
  Application::OpenURL("market://details?id=com.tiptoe.stealth");
  EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"market://details?id=com.tiptoe.stealth"});
  std::vector<std::string> opened;
  Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  Application::OpenURL("file:///data");
  EXPECT_EQ(opened, std::vector<std::string>{"file:///data"});
  // Still one: a URL handed to an installed opener is not recorded too.
  EXPECT_EQ(Application::OpenedUrls().size(), 1u);
}

}  // namespace
