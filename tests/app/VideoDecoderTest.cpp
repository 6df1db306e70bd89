// Decoding the promotional clips for the panel, and a file that is not a video.
#include <gtest/gtest.h>

#include <fstream>

#include "app/VideoDecoder.h"
#include "tests/support/TempFolder.h"

namespace {
const std::string kClip = std::string(TIPTOE_SOURCE_DIR) + "/assets/videos/promo_sneak.mp4";
}

// Open already decodes the first picture, so the size and the pixels can be read before any
// Advance.
TEST(VideoDecoder, AShippedClipGivesPicturesInOrderAndLoops) {
  app::VideoDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(kClip, error)) << error;
  EXPECT_EQ(decoder.width(), 180);
  EXPECT_EQ(decoder.height(), 320);
  ASSERT_EQ(decoder.rgba().size(), size_t(180 * 320 * 4));
  // A copy, because the decoder's own picture changes as it advances.
  const std::vector<uint8_t> first = decoder.rgba();
  int changes = 0;
  // The time passed in is the running total, not a step. Advance returns true when the picture
  // changed, so this counts new pictures over about 300 calls.
  for (double t = 0.1; t < 30; t += 0.1) changes += decoder.Advance(t) ? 1 : 0;
  EXPECT_GT(changes, 50);  // the clip's frames came one after another, and again after the loop
  EXPECT_GT(decoder.duration(), 1.0);
  EXPECT_NE(decoder.rgba(), first);
}

TEST(VideoDecoder, AFileThatIsNotAVideoIsRefusedWithTheReason) {
  tiptoe_test::TempFolder folder;
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The length 12 is given because the bytes begin with zeros, which would end a plain C string.
  // The literal is split after \x18 since the f of "ftyp" would otherwise be read as another hex
  // digit.
  for (const Case& c : {Case{"text.mp4", "not a video at all"}, Case{"empty.mp4", ""},
                        Case{"cut.mp4", std::string("\0\0\0\x18" "ftypisom", 12) + std::string(64, '\0')}}) {
    SCOPED_TRACE(c.name);
    const std::string path = (folder / c.name).string();
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Open reads them.
    std::ofstream(path, std::ios::binary) << c.bytes;
    app::VideoDecoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.Open(path, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(decoder.Advance(1.0));
  }
  app::VideoDecoder decoder;
  std::string error;
  EXPECT_FALSE(decoder.Open((folder / "missing.mp4").string(), error));
}
