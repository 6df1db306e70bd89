/*
 * Turns the bytes of a WAVE file into a clip of 16-bit samples. ReadWav walks the chunks once,
 * lets ParseFormat check the fmt chunk, notes where the data chunk lies, and converts only after
 * the walk, so chunks behind the samples are checked too. The first failure sets the error and
 * ends the read with null. ReadWav's divisions and pointer steps rely on the limits that
 * ParseFormat enforces.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, so neither the alignment of p nor the host's byte order matters: 0x44 0xAC
// gives 0xAC44, or 44100.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
bool Id(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  uint32_t rate = 0;
  uint32_t byteRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

bool ParseFormat(const uint8_t* p, uint32_t size, Format& f, std::string& error) {
  if (size < 16) {
    error = "the fmt chunk is " + std::to_string(size) + " bytes, shorter than the 16 it needs";
    return false;
  }
  f.tag = U16(p);
  f.channels = U16(p + 2);
  f.rate = U32(p + 4);
  f.byteRate = U32(p + 8);
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  // The tag is replaced by the real one, so the checks below and ToInt16 meet only PCM or float.
  if (f.tag == kFormatExtensible) {
    // cbSize, valid bits, channel mask, then a GUID whose first two bytes are the real format tag.
    if (size < 40) {
      error = "the extensible fmt chunk is " + std::to_string(size) + " bytes, shorter than the 40 it needs";
      return false;
    }
    // The tag sits after the 16 basic bytes, cbSize (2), the valid bits (2) and the channel mask
    // (4): 16 + 2 + 2 + 4 = 24.
    f.tag = U16(p + 24);
  }
  if (f.tag != kFormatPcm && f.tag != kFormatFloat) {
    error = "unsupported sample format " + std::to_string(f.tag) + " (only PCM and 32-bit float)";
    return false;
  }
  if (f.channels != 1 && f.channels != 2) {
    error = std::to_string(f.channels) + " channels (only mono and stereo)";
    return false;
  }
  const bool bitsOk = f.tag == kFormatFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  if (!bitsOk) {
    error = "unsupported sample size of " + std::to_string(f.bits) + " bits";
    return false;
  }
  if (f.rate == 0 || f.rate > 384000) {
    error = "sample rate " + std::to_string(f.rate) + " Hz is out of range";
    return false;
  }
  // For 16-bit stereo this must be 2 * 16 / 8 = 4. It also proves blockAlign nonzero, which
  // ReadWav needs when it divides by it.
  if (f.blockAlign != f.channels * f.bits / 8) {
    error = "block size " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
            " channels of " + std::to_string(f.bits) + " bits";
    return false;
  }
  if (f.byteRate != f.rate * uint32_t(f.blockAlign)) {
    error = "byte rate " + std::to_string(f.byteRate) + " does not match the sample rate and block size";
    return false;
  }
  return true;
}

// Integer samples wider than 16 bits keep their two high bytes, so they are truncated, not
// rounded. Float and 32-bit PCM share a size and are told apart by the tag after the switch.
int16_t ToInt16(const uint8_t* p, const Format& f) {
  switch (f.bits) {
    case 8: return int16_t((int(p[0]) - 128) << 8);  // 8-bit WAV is unsigned
    case 16: return int16_t(U16(p));
    case 24: return int16_t(U16(p + 1));             // the two high bytes
    default: break;
  }
  if (f.tag == kFormatFloat) {
    float v;
    std::memcpy(&v, p, 4);
    // Clamp would let a NaN through to lround; infinities become silence too, not full scale.
    if (!std::isfinite(v)) v = 0;
    // Scaling by 32767 keeps +1.0 in range; -1.0 gives -32767, so -32768 never comes from a float.
    return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
  }
  return int16_t(U16(p + 2));
}

}  // namespace

std::shared_ptr<AudioClip> ReadWav(std::span<const uint8_t> bytes, const std::string& name, std::string& error) {
  const uint8_t* data = bytes.data();
  const size_t size = bytes.size();
  // The size test comes first, so the header is not read from a shorter buffer.
  if (size < 12 || !Id(data, "RIFF") || !Id(data + 8, "WAVE")) {
    error = "not a WAVE file (no RIFF/WAVE header)";
    return nullptr;
  }
  // The stored size leaves out its own 8-byte header. The sum is 64-bit, so a size near the 32-bit
  // limit cannot wrap and pass the test below.
  const uint64_t riffEnd = uint64_t(U32(data + 4)) + 8;
  if (riffEnd > size) {
    error = "truncated: the RIFF chunk claims " + std::to_string(riffEnd) + " bytes, the file has " + std::to_string(size);
    return nullptr;
  }
  Format format;
  bool haveFormat = false;
  const uint8_t* samples = nullptr;
  uint32_t sampleBytes = 0;
  size_t at = 12;
  while (at + 8 <= riffEnd) {
    const uint8_t* chunk = data + at;
    const uint32_t chunkSize = U32(chunk + 4);
    // Past this test the whole chunk body lies inside the buffer, which ParseFormat and the sample
    // loop depend on.
    if (at + 8 + uint64_t(chunkSize) > riffEnd) {
      error = "the \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" chunk at byte " + std::to_string(at) +
              " runs past the end of the file";
      return nullptr;
    }
    if (Id(chunk, "fmt ")) {
      if (haveFormat) {
        error = "more than one fmt chunk";
        return nullptr;
      }
      if (!ParseFormat(chunk + 8, chunkSize, format, error)) return nullptr;
      haveFormat = true;
    } else if (Id(chunk, "data")) {
      if (!haveFormat) {
        error = "the data chunk comes before the fmt chunk";
        return nullptr;
      }
      // The pointer is set even for an empty data chunk, so a second one is still noticed.
      if (samples) {
        error = "more than one data chunk";
        return nullptr;
      }
      samples = chunk + 8;
      sampleBytes = chunkSize;
    }
    // A 5-byte chunk advances by 8 + 5 + 1 = 14. If the last pad byte is absent, the loop simply
    // ends.
    at += 8 + size_t(chunkSize) + (chunkSize & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) {
    error = "no fmt chunk";
    return nullptr;
  }
  if (!samples) {
    error = "no data chunk";
    return nullptr;
  }
  if (sampleBytes % uint32_t(format.blockAlign) != 0) {
    error = "the data chunk ends in the middle of a sample frame";
    return nullptr;
  }
  const size_t frames = sampleBytes / uint32_t(format.blockAlign);
  if (frames == 0) {
    error = "the data chunk holds no samples";
    return nullptr;
  }
  const int bytesPerSample = format.bits / 8;
  std::vector<int16_t> pcm(frames * size_t(format.channels));
  // The index counts single samples, not frames, so stereo stays interleaved as in the file.
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = ToInt16(samples + i * size_t(bytesPerSample), format);
  return AudioClip::FromSamples(name, format.channels, int(format.rate), std::move(pcm));
}

}  // namespace engine
