/*
 * Feeds WAV bytes to ReadWav and checks the decoded samples, the clip's properties and the wording
 * of refusals. The first three tests stay in memory, going through the Read helper and the chunk
 * builders. The last one writes real files to a temporary folder and loads them through
 * AssetDatabase, to see how a read failure reaches a direct caller and a template that names the
 * broken sound.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/data/TemplateBuilder.h"
#include "engine/audio/WavReader.h"
#include "engine/data/AssetDatabase.h"
#include "tests/audio/WavBytes.h"

using namespace engine;

namespace {
// A refused input gives null with the reason in error. The span borrows the string's memory, so
// bytes must stay alive for the call.
std::shared_ptr<AudioClip> Read(const std::string& bytes, std::string& error) {
  return ReadWav(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "test", error);
}
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += char(v & 0xFF);
  return s;
}
}  // namespace

// Worked values: unsigned 8-bit 0xFF is (255 - 128) * 256 = 127 * 256, and 0x00 is -128 * 256 =
// -32768. The 24-bit bytes FF 34 12 are 0x1234FF, which loses its low byte. The 32-bit integer
// 0xC0000000 keeps its top half, -16384. The floats are 0.5, giving 16384, and -4.0, which is
// clamped to -1 and gives -32767, not -32768.
TEST(WavReader, ReadsEverySupportedSampleFormatAsSixteenBits) {
  struct Case {
    const char* what;
    WavSpec spec;
    std::string samples;
    std::vector<int16_t> expected;
  } cases[] = {
      {"16-bit mono", {1, 1, 8000, 16}, Bytes({0x34, 0x12, 0x00, 0x80}), {0x1234, -32768}},
      {"8-bit unsigned stereo", {1, 2, 8000, 8}, Bytes({0x80, 0xFF, 0x00, 0x80}), {0, 127 * 256, -32768, 0}},
      {"24-bit keeps the high bytes", {1, 1, 8000, 24}, Bytes({0xFF, 0x34, 0x12}), {0x1234}},
      {"32-bit integer", {1, 1, 8000, 32}, Bytes({0, 0, 0x00, 0xC0}), {-16384}},
      {"32-bit float, clamped", {3, 1, 8000, 32}, Bytes({0, 0, 0, 0x3F, 0, 0, 0x80, 0xC0}), {16384, -32767}},
      {"extensible PCM", {0xFFFE, 1, 8000, 16, 1}, Bytes({0x01, 0x00}), {1}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = Read(Riff(FmtChunk(c.spec) + DataChunk(c.samples)), error);
    ASSERT_NE(clip, nullptr) << c.what << ": " << error;
    EXPECT_EQ(clip->data(), c.expected) << c.what;
    EXPECT_EQ(clip->channels(), c.spec.channels) << c.what;
    EXPECT_EQ(clip->frequency(), 8000) << c.what;
  }
}

TEST(WavReader, KnowsTheLengthAndSkipsChunksItDoesNotUse) {
  WavSpec w;
  w.rate = 16000;
  std::string list = "LIST";
  // The stored size 3 leaves out the padding byte; a reader stepping over 3 bytes instead of 4
  // would look for the data chunk one byte too early.
  Put32(list, 3);
  list += "abc";
  list += '\0';  // padded to an even size
  std::string error;
  auto clip = Read(Riff(FmtChunk(w) + list + DataChunk(std::string(4000 * 2, '\0'))), error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->samples(), 4000);
  // 4000 frames / 16000 Hz = 0.25 s, so the rate must come from the file and not from a default.
  EXPECT_FLOAT_EQ(clip->length(), 0.25f);
}

TEST(WavReader, RefusesBrokenOrUnsupportedFilesSayingWhy) {
  const WavSpec mono;
  const std::string fmt = FmtChunk(mono);
  const std::string data = DataChunk(Bytes({1, 0, 2, 0}));
  std::string shortRiff = Riff(fmt + data);
  // The RIFF size was written before the cut, so it now promises 2 bytes more than there are.
  shortRiff.resize(shortRiff.size() - 2);
  std::string badAlign = fmt;
  // Offset 20 is the low byte of the block size: id 4 + size 4 + format 2 + channels 2 + rate 4 +
  // byte rate 4.
  badAlign[20] = 3;  // block size 3 for one 16-bit channel
  WavSpec adpcm = mono;
  adpcm.format = 2;
  WavSpec six = mono;
  six.channels = 6;
  WavSpec twelve = mono;
  twelve.bits = 12;
  WavSpec floatSub = mono;
  floatSub.format = 0xFFFE;
  floatSub.subFormat = 7;
  struct Case {
    const char* what;
    std::string bytes;
    const char* words;
  } cases[] = {
      {"text", "this is not audio at all", "not a WAVE file"},
      {"cut short", shortRiff, "truncated"},
      {"no format", Riff(data), "before the fmt chunk"},
      {"no data", Riff(fmt), "no data chunk"},
      {"empty data", Riff(fmt + DataChunk("")), "no samples"},
      {"half a sample", Riff(fmt + DataChunk(Bytes({1, 0, 2}))), "middle of a sample frame"},
      {"compressed", Riff(FmtChunk(adpcm) + data), "unsupported sample format 2"},
      {"six channels", Riff(FmtChunk(six) + data), "6 channels"},
      {"12 bits", Riff(FmtChunk(twelve) + data), "12 bits"},
      {"extensible, not PCM", Riff(FmtChunk(floatSub) + data), "unsupported sample format 7"},
      {"block size", Riff(badAlign + data), "block size 3"},
      {"chunk past the end", Riff(fmt + "data" + Bytes({100, 0, 0, 0}) + "ab"), "runs past the end"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Read(c.bytes, error), nullptr) << c.what;
    EXPECT_NE(error.find(c.words), std::string::npos) << c.what << ": " << error;
  }
}

TEST(WavReader, ClipsLoadAsAssetsWithTheFileNamedInTheError) {
  std::random_device rd;
  // The random suffix keeps test runs on the same machine out of each other's folders.
  const auto root = std::filesystem::temp_directory_path() / ("tiptoe-audio-" + std::to_string(rd()));
  std::filesystem::create_directories(root / "sounds");
  std::ofstream(root / "sounds/Caught.wav", std::ios::binary) << SilentWav(8000, 4000);
  std::ofstream(root / "sounds/Broken.wav", std::ios::binary) << "RIFF";
  AssetDatabase db(root);
  DataErrors errors;
  AudioClip* caught = db.Load<AudioClip>("sounds/Caught.wav", errors);
  ASSERT_NE(caught, nullptr) << (errors.empty() ? "" : errors[0].ToString());
  EXPECT_EQ(caught->name(), "Caught");
  EXPECT_FLOAT_EQ(caught->length(), 0.5f);
  EXPECT_EQ(db.Load<AudioClip>("sounds/Broken.wav", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, "sounds/Broken.wav");
  std::filesystem::create_directories(root / "sounds/Folder.wav");
  // Emptied so that the count of 1 below belongs to the folder alone.
  errors.clear();
  EXPECT_EQ(db.Load<AudioClip>("sounds/Folder.wav", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("is a folder"), std::string::npos) << errors[0].message;
  // Where a template names the broken sound, the source is left silent and the template still builds.
  std::ofstream(root / "beep.json") << R"({"components": [{"type": "AudioSource", "clip": {"asset": "sounds/Broken.wav"}}]})";
  const Template* beep = db.Load<Template>("beep.json", errors);
  ASSERT_NE(beep, nullptr);
  Runtime runtime;
  auto built = TemplateBuilder(db, errors).Build(*beep);
  ASSERT_TRUE(built);
  EXPECT_EQ(built->GetComponent<AudioSource>()->clip(), nullptr);
  EXPECT_FALSE(db.fallbacks().empty());
  std::filesystem::remove_all(root);
}
