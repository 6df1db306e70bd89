#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding). Line breaks and other whitespace between
// the characters are allowed, as in text files; anything else is refused.
#include <string>
#include <string_view>

namespace QuorvaneSDKSlim {

struct Base64 {
  // False with `error` saying where the text went wrong; `out` is then unspecified.
  static bool Decode(std::string_view text, std::string& out, std::string& error);
  static std::string Encode(std::string_view bytes);
};

}  // namespace QuorvaneSDKSlim
