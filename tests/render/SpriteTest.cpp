/*
 * Loads small PNG files through AssetDatabase and checks the resulting sprites, their slicing
 * borders and the errors for bad files. Each loading test writes its files into a TempAssets
 * folder and opens a database on it. A direct load that fails returns null and fills the
 * DataErrors passed in, while a failure met when building a template leaves the sprite empty and
 * is recorded in the database's fallbacks. Another test makes a sprite from code to check its
 * bounds and lifetime.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TemplateBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/render/TempAssets.h"

using namespace engine;

namespace {
// A 2 x 3 image: red, green / blue, white / transparent black, half-grey.
std::string TestPng() {
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
                                     0,   0, 0, 0,   128, 128, 128, 255};
  std::string bytes;
  // stb hands over the encoded bytes through a plain C callback, so the lambda cannot capture and
  // gets the string as its context pointer. It appends, since the data may come in several pieces.
  // The last argument is the length of a row: 2 pixels of 4 bytes.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
      },
      &bytes, 2, 3, 4, rgba.data(), 2 * 4);
  return bytes;
}
}  // namespace

TEST(Sprites, LoadFromPngWithTheirPixelsInRowsFromTheTop) {
  TempAssets files;
  files.Write("sprites/foot.png", TestPng());
  AssetDatabase db(files.root());
  DataErrors errors;
  Sprite* sprite = db.Load<Sprite>("sprites/foot.png", errors);
  ASSERT_NE(sprite, nullptr) << (errors.empty() ? "" : errors[0].ToString());
  EXPECT_EQ(sprite->width(), 2);
  EXPECT_EQ(sprite->height(), 3);
  EXPECT_EQ(sprite->name(), "foot");
  ASSERT_EQ(sprite->pixels().size(), 24u);
  // Pixels are 4 bytes each, row by row. The top-right one has index 1 and starts at byte 4, and
  // its green channel is one further.
  EXPECT_EQ(sprite->pixels()[4 + 1], 255) << "top-right pixel is green";
  // Row 2, column 1 of a sprite 2 wide is pixel 2 * 2 + 1 = 5, which starts at byte 20.
  EXPECT_EQ(sprite->pixels()[5 * 4], 128) << "bottom-right pixel is grey";
  // 2 x 3 pixels become 0.02 x 0.03 units, that is 100 pixels to a unit.
  EXPECT_EQ(sprite->worldSize(), Vector2(0.02f, 0.03f));
}

TEST(Sprites, ReportFilesThatAreNotPngOrAreBroken) {
  TempAssets files;
  const std::string png = TestPng();
  files.Write("sprites/text.png", "hello, I am not an image");
  // The PNG signature and header chunk take 33 bytes, so 40 bytes still look like a PNG but hold
  // no complete image data.
  files.Write("sprites/cut.png", png.substr(0, 40));
  // Writing a file below it turns folder.png into a folder whose name looks like an image.
  files.Write("sprites/folder.png/inside", "");
  // A valid header that claims a 100000 x 1 image: refused before the decoder allocates.
  std::string wide = png;
  // Bytes 16 to 19 of a PNG hold the width, highest byte first: 0x000186A0 is 100000.
  wide[16] = 0; wide[17] = 1; wide[18] = char(0x86); wide[19] = char(0xA0);
  files.Write("sprites/wide.png", wide);
  AssetDatabase db(files.root());
  struct Case {
    const char* path;
    const char* words;
  } cases[] = {{"sprites/text.png", "not a PNG file"}, {"sprites/cut.png", "could not be decoded"},
               {"sprites/none.png", "file not found"}, {"sprites/folder.png", "is a folder"},
               {"sprites/wide.png", "larger than"}};
  for (const Case& c : cases) {
    DataErrors errors;
    EXPECT_EQ(db.Load<Sprite>(c.path, errors), nullptr) << c.path;
    ASSERT_EQ(errors.size(), 1u) << c.path;
    EXPECT_EQ(errors[0].file, c.path);
    EXPECT_NE(errors[0].message.find(c.words), std::string::npos) << errors[0].message;
  }
}

TEST(Sprites, ABrokenSpriteInATemplateIsLeftEmptyAndReportedOnce) {
  Runtime runtime;
  TempAssets files;
  files.Write("sprites/cut.png", TestPng().substr(0, 40));
  // Both templates name the same broken sprite, so the second one shows whether the failure is
  // reported again.
  const char* kMark = R"({"components": [{"type": "SpriteRenderer", "sprite": {"asset": "sprites/cut.png"}}]})";
  files.Write("templates/mark.json", kMark);
  files.Write("templates/other.json", kMark);
  AssetDatabase db(files.root());
  for (const char* path : {"templates/mark.json", "templates/other.json"}) {
    DataErrors errors;
    const Template* t = db.Load<Template>(path, errors);
    ASSERT_TRUE(t);
    auto built = TemplateBuilder(db, errors).Build(*t);
    ASSERT_TRUE(built) << "a broken sprite does not stop the template";
    // The failure does not go into the caller's errors, which stay empty for both load and build;
    // it is kept in db.fallbacks().
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(built->GetComponent<SpriteRenderer>()->sprite(), nullptr) << "drawn as nothing";
  }
  ASSERT_EQ(db.fallbacks().size(), 2u) << "where it is used, then why it failed; once for both templates";
  EXPECT_EQ(db.fallbacks()[0].file, "templates/mark.json");
  EXPECT_EQ(db.fallbacks()[1].file, "sprites/cut.png");
}

TEST(Sprites, ARendererSpansTheSpriteAroundItsPivot) {
  Runtime runtime;
  // No pixels are given, as the bounds need only the size: 200 x 100 pixels are 2 x 1 units.
  auto sprite = Sprite::FromPixels("line", 200, 100, {});
  sprite->SetPivot({0.5f, 0.0f});
  auto* r = GameObject::Create("Line")->AddComponent<SpriteRenderer>();
  r->transform()->SetPosition({1, 0, 4});
  r->SetSprite(sprite.get());
  // The pivot is the middle of the bottom edge and sits at (1, 0, 4). The box therefore reaches 1
  // unit to either side, from x = 0 to 2, and 1 unit up, with no depth.
  const AxisAlignedBox box = r->bounds();
  EXPECT_EQ(box.min, Vector3(0, 0, 4));
  EXPECT_EQ(box.max, Vector3(2, 1, 4));
  // A weak pointer watches the sprite without keeping it alive. After the reset below, only the
  // renderer's hold can keep it from expiring.
  std::weak_ptr<Sprite> tracked = sprite;
  sprite.reset();
  EXPECT_FALSE(tracked.expired()) << "a sprite made at run time lives while it is drawn";
}

TEST(Sprites, ReadTheirSlicingBorderFromTheFileBesideThePng) {
  TempAssets files;
  files.Write("sprites/plain.png", TestPng());
  files.Write("sprites/framed.png", TestPng());
  // The border file shares the image's name, with .border.json in place of .png. This border fits
  // exactly: 1 + 1 columns of 2 and 1 + 2 rows of 3.
  files.Write("sprites/framed.border.json", R"({"border": [1, 1, 1, 2]})");
  AssetDatabase db(files.root());
  DataErrors errors;
  Sprite* framed = db.Load<Sprite>("sprites/framed.png", errors);
  Sprite* plain = db.Load<Sprite>("sprites/plain.png", errors);
  ASSERT_TRUE(framed && plain) << (errors.empty() ? "" : errors[0].ToString());
  EXPECT_EQ(framed->border(), Vector4(1, 1, 1, 2));
  EXPECT_FALSE(plain->HasBorder());
}

TEST(Sprites, RefuseABorderThatIsBrokenOrDoesNotFit) {
  // Pairs the content of the border file with words the error has to contain.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"border": [1, 1, 1]})", "expected {\"border\""},
      {R"({"border": [1, "wide", 1, 1]})", "expected a number"},
      {R"({"border": [-1, 0, 0, 0]})", "does not fit the 2 x 3 sprite"},
      {R"({"border": [1, 2, 1, 2]})", "does not fit the 2 x 3 sprite"},  // 2 + 2 rows of 3
      {"not json", "expected {\"border\""},
  };
  for (const auto& [border, words] : cases) {
    SCOPED_TRACE(border);
    // A new folder and database for every case, so nothing loaded for an earlier border can answer
    // for this one.
    TempAssets files;
    files.Write("sprites/framed.png", TestPng());
    files.Write("sprites/framed.border.json", border);
    AssetDatabase db(files.root());
    DataErrors errors;
    EXPECT_EQ(db.Load<Sprite>("sprites/framed.png", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    // The PNG itself is fine and was the file asked for, yet the error has to name the border file
    // beside it.
    EXPECT_NE(errors[0].ToString().find("sprites/framed.border.json"), std::string::npos) << errors[0].ToString();
    EXPECT_NE(errors[0].ToString().find(words), std::string::npos) << errors[0].ToString();
  }
}
