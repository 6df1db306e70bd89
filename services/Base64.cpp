/*
 * Converts between bytes and Base64 text, both ways through a 24-bit group that holds three bytes
 * or four 6-bit characters. Decode looks characters up in a reverse table built at compile time
 * from the alphabet that Encode indexes, so the two directions can't drift apart. Neither keeps
 * state between calls.
 */
#include "services/Base64.h"

#include <array>
#include <cctype>

namespace QuorvaneSDKSlim {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Entries outside the alphabet are -1, because 0 is a real value (that of 'A').
constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = int8_t(i);
  return t;
}
constexpr std::array<int8_t, 256> kTable = MakeTable();
}  // namespace

bool Base64::Decode(std::string_view text, std::string& out, std::string& error) {
  out.clear();
  out.reserve(text.size() / 4 * 3);
  uint32_t group = 0;
  int inGroup = 0, padding = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // The unsigned cast keeps bytes above 127 from becoming negative, which isspace must not be
    // given and which would index outside kTable.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isspace(c)) continue;
    if (c == '=') {
      // Padding only ends the last group: "xx==" or "xxx=".
      if (inGroup < 2 || inGroup + padding >= 4) {
        error = "misplaced '=' at character " + std::to_string(i);
        return false;
      }
      ++padding;
      if (inGroup + padding == 4) {
        // The shift fills the absent characters with zero bits so the bytes sit where a full group
        // has them. "TWE=" holds 19, 22, 4 in 18 bits; shifted by 6 it yields 0x4D and 0x61, "Ma".
        group <<= 6 * padding;
        out.push_back(char(group >> 16));
        if (inGroup == 3) out.push_back(char(group >> 8 & 0xFF));
        inGroup = 0;
        group = 0;
      }
      continue;
    }
    if (padding > 0) {
      error = "text after the padding at character " + std::to_string(i);
      return false;
    }
    const int8_t v = kTable[c];
    if (v < 0) {
      error = "character " + std::to_string(i) + " is not Base64";
      return false;
    }
    group = group << 6 | uint32_t(v);
    if (++inGroup == 4) {
      out.push_back(char(group >> 16));
      out.push_back(char(group >> 8 & 0xFF));
      out.push_back(char(group & 0xFF));
      inGroup = 0;
      group = 0;
    }
  }
  // Unpadded text such as "TWE" ends here, as does "TW=" with one '=' too few. Empty text passes
  // and gives empty output.
  if (inGroup != 0) {
    error = "the text ends in the middle of a group";
    return false;
  }
  return true;
}

std::string Base64::Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t g = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[g >> s & 63]);
  }
  // One or two bytes are left over. One byte gives two characters and "==" ('M' becomes "TQ=="),
  // two bytes give three characters and one '='.
  if (const size_t rest = bytes.size() - i) {
    uint32_t g = uint32_t(uint8_t(bytes[i])) << 16;
    if (rest == 2) g |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out.push_back(kAlphabet[g >> 18 & 63]);
    out.push_back(kAlphabet[g >> 12 & 63]);
    out.push_back(rest == 2 ? kAlphabet[g >> 6 & 63] : '=');
    out.push_back('=');
  }
  return out;
}

}  // namespace QuorvaneSDKSlim
