/*
 * Chunks are built as byte strings that the caller joins: FmtChunk and DataChunk return finished
 * chunks, and Riff wraps their concatenation in the outer header. The split lets a test drop,
 * damage or add a chunk before or after wrapping. Numbers are written low byte first, as the
 * format wants.
 */
#pragma once
// Builds WAV files in memory for the tests.
#include <cstdint>
#include <string>
#include <vector>

struct WavSpec {
  uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  uint16_t subFormat = 1;  // extensible only
};

inline void Put16(std::string& s, uint32_t v) { s += char(v & 0xFF); s += char((v >> 8) & 0xFF); }
inline void Put32(std::string& s, uint32_t v) { Put16(s, v & 0xFFFF); Put16(s, v >> 16); }

inline std::string FmtChunk(const WavSpec& w) {
  std::string c = "fmt ";
  const bool ext = w.format == 0xFFFE;
  Put32(c, ext ? 40 : 16);
  Put16(c, w.format);
  Put16(c, w.channels);
  Put32(c, w.rate);
  Put32(c, w.rate * w.channels * w.bits / 8);
  Put16(c, w.channels * w.bits / 8);
  Put16(c, w.bits);
  if (ext) {
    Put16(c, 22);
    Put16(c, w.bits);
    Put32(c, 0);
    Put16(c, w.subFormat);
    // The explicit length 14 keeps the zero bytes, at which a plain literal would end.
    c += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  return c;
}

inline std::string DataChunk(const std::string& samples) {
  std::string c = "data";
  Put32(c, uint32_t(samples.size()));
  c += samples;
  // The padding byte is not counted in the size: 3 sample bytes store size 3 but take up 4.
  if (samples.size() % 2) c += '\0';
  return c;
}

inline std::string Riff(const std::string& chunks) {
  std::string s = "RIFF";
  Put32(s, uint32_t(chunks.size() + 4));
  return s + "WAVE" + chunks;
}

// A mono 16-bit clip of `frames` frames of silence.
inline std::string SilentWav(uint32_t rate, uint32_t frames) {
  WavSpec w;
  w.rate = rate;
  return Riff(FmtChunk(w) + DataChunk(std::string(frames * 2, '\0')));
}
