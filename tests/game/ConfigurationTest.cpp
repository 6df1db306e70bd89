// The configuration records: lookups of sounds and themes, and the shipped configuration asset.
#include <array>
#include <fstream>

#include "engine/data/AssetDatabase.h"
#include "tests/game/GameWorld.h"

using namespace testgame;

using Configuration = GameWorld;

namespace {
// Builds a theme that carries nothing but a description, which is enough to tell which entry a
// lookup returned.
ColorThemeData Theme(const char* name) {
  ColorThemeData t;
  t.Description = name;
  return t;
}
}  // namespace

TEST_F(Configuration, SoundsAreFoundByExactDescriptionAndAMissOrAnEmptyListIsSafe) {
  GameCalibration calibration;
  // "Caught" is listed twice with different maxima, so the 0.9 expected below shows that the first
  // of two duplicates wins over the 0.5 of the later one.
  calibration.SoundFX = {{"Caught", nullptr, 0.9f, 0.1f}, {"LevelSuccess", nullptr, 0.8f, 0.2f}, {"Caught", nullptr, 0.5f, 0.5f}};
  struct Case {
    const char* asked;
    float maxValue;  // tells the entries apart
  } cases[] = {{"LevelSuccess", 0.8f}, {"Caught", 0.9f}, {"caught", 0.9f}, {"Nope", 0.9f}, {"", 0.9f}};
  // "Nope" and the empty string match no entry and get the first one, hence their 0.9; only
  // "LevelSuccess" reaches past it to 0.8.
  for (const Case& c : cases) EXPECT_EQ(calibration.GetSoundData(c.asked).MaxValue, c.maxValue) << c.asked;

  GameCalibration empty;
  // With no first entry to fall back on, the lookup yields a record with an empty description.
  EXPECT_EQ(empty.GetSoundData("Caught").Description, "");
}

TEST_F(Configuration, ThemesArePickedByNumberOrEvenlyAtRandom) {
  GameCalibration calibration;
  calibration.ColorThemes = {Theme("A"), Theme("B"), Theme("C"), Theme("D")};
  EXPECT_EQ(calibration.GetColorTheme(LevelTheme::THEME01).Description, "A");
  EXPECT_EQ(calibration.GetColorTheme(LevelTheme::THEME02).Description, "B");
  EXPECT_EQ(calibration.GetColorTheme(LevelTheme::THEME04).Description, "D");

  std::array<int, 4> counts{};
  // The first letter of the description becomes the index, 'A' giving 0 and 'D' giving 3, so the
  // themes must keep descriptions that start with A to D.
  for (int i = 0; i < 4000; ++i) counts[static_cast<size_t>(calibration.GetColorTheme(LevelTheme::RANDOM).Description[0] - 'A')]++;
  // An even choice gives 4000 / 4 = 1000 per theme with a standard deviation of about 27, so 150
  // leaves ample room, and the fixed seed of the fixture makes the draws repeatable.
  for (int n : counts) EXPECT_NEAR(n, 1000, 150);

  calibration.ColorThemes.resize(2);
  EXPECT_EQ(calibration.GetColorTheme(LevelTheme::THEME03).Description, "");  // no such entry
  GameCalibration none;
  EXPECT_EQ(none.GetColorTheme(LevelTheme::RANDOM).Description, "");
}

TEST_F(Configuration, TheShippedConfigurationLoadsWithItsLevelListAndEveryLevelTemplate) {
  engine::DataErrors errors;
  auto* shipped = engine::AssetDatabase::Default().Load<GameConfiguration>("config/game_configuration.json", errors);
  ASSERT_TRUE(shipped) << (errors.empty() ? "" : errors[0].ToString());
  EXPECT_TRUE(errors.empty());
  const GameCalibration& c = shipped->GameCalibration;
  EXPECT_GE(shipped->LevelMaker.Specification.size(), 5u);
  for (const Specifications& s : shipped->LevelMaker.Specification) EXPECT_TRUE(s.LevelBasePrefab) << "level " << s.Level;
  EXPECT_EQ(c.ColorThemes.size(), 4u);  // one entry for every theme a level may name
  // A missing sound would be answered with the first entry, so only comparing the description
  // proves that the asset has it.
  for (const char* sound : {"Caught", "LevelSuccess"}) EXPECT_EQ(c.GetSoundData(sound).Description, sound);
}

TEST_F(Configuration, FieldsLeftOutOfTheAssetKeepTheirDefaults) {
  // The process id keeps test runs that share the temporary directory out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("tiptoe-config-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the load reads it.
  std::ofstream(folder / "c.json") << R"({"type": "GameConfiguration", "GameCalibration": {"MovementSpeed": 5}})";
  engine::AssetDatabase assets(folder);
  engine::DataErrors errors;
  auto* loaded = assets.Load<GameConfiguration>("c.json", errors);
  ASSERT_TRUE(loaded);
  const GameCalibration& c = loaded->GameCalibration;
  EXPECT_EQ(c.MovementSpeed, 5.0f);
  EXPECT_EQ(c.FootPrintSpeed, 6.0f);
  EXPECT_EQ(c.FootPrintTimeInterval, 0.13f);
  EXPECT_EQ(c.FootPrintMaxOpaque, 0.55f);
  EXPECT_EQ(c.ModuleDistance, 40.0f);
  EXPECT_EQ(c.TrailType, TrailType::FOOTPRINT);
  EXPECT_EQ(c.HapticType, HapticTypes::Selection);
  EXPECT_FALSE(loaded->StartLastLevel);
  EXPECT_TRUE(loaded->LevelMaker.Specification.empty());
  std::filesystem::remove_all(folder);
}
