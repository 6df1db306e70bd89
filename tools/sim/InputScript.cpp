/*
 * Turns the text of an input script into a list of actions ordered by time. Each line is checked
 * as UTF-8, cut at '#', split into words and matched by its verb, and the first bad line ends the
 * parse with a message naming the source and line. Load only fetches the bytes and hands them to
 * Parse, so text from a file and text from memory follow the same rules.
 */
#include "tools/sim/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/data/AssetDatabase.h"

namespace sim {

namespace {
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsUtf8(const std::string& text) {
  // i moves by whole characters: 1 for ASCII, extra + 1 for a longer sequence, so each turn starts
  // on a lead byte.
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    unsigned min = 0, code = 0;
    if (c < 0x80) { ++i; continue; }
    // The bits kept from the lead byte start the code point, and min is the smallest value that
    // needs this length. 0x80 to 0xBF cannot lead, and 0xC0 and 0xC1 could only begin overlong
    // forms, so all of them end at the last else.
    if (c >= 0xC2 && c <= 0xDF) { extra = 1; min = 0x80; code = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { extra = 2; min = 0x800; code = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { extra = 3; min = 0x10000; code = c & 0x07; }
    else return false;
    if (i + size_t(extra) >= text.size()) return false;  // cut short
    // Each following byte adds six bits: E2 82 AC starts at 2, becomes 0x82, then 0x20AC.
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // The byte ranges above still let some bad sequences through: E0 80 80 decodes to 0, below its
    // min of 0x800, ED A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += size_t(extra) + 1;
  }
  return true;
}

// std::stod stops at the first character it cannot use, so "1.5s" reads 3 of 4 characters and is
// refused by the length test. It also accepts "inf" and "nan", hence isfinite, and throws when
// there is no number or it is out of range. `out` may already be changed when this returns false.
bool ParseNumber(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}
}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& source, std::string& error) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNumber = 0;
  // lineNumber is captured by reference, so the message names the line being read at the time of
  // the call. Returning nullopt lets a caller report and leave in one statement.
  auto fail = [&](const std::string& what) {
    error = source + ":" + std::to_string(lineNumber) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNumber;
    // Object paths and operations end up in traces and messages, which must stay valid text.
    if (!IsUtf8(raw)) return fail("the line is not valid UTF-8 text");
    // Without a '#', find gives npos and substr keeps the whole line. The cut is made before the
    // verb is known, so an object path cannot contain '#'.
    std::string line = raw.substr(0, raw.find('#'));
    std::vector<std::string> w = Words(line);
    // Blank and comment-only lines add no action but have been counted, which keeps reported line
    // numbers true to the text.
    if (w.empty()) continue;
    InputAction a;
    a.line = lineNumber;
    if (!ParseNumber(w[0], a.time) || a.time < 0) return fail("expected a time in seconds first, found \"" + w[0] + "\"");
    if (w.size() < 2) return fail("expected an action after the time (down, up, click, call or ui)");
    const std::string& verb = w[1];
    if (verb == "down") {
      a.kind = InputAction::Kind::Down;
      if (w.size() == 2 || (w.size() == 3 && w[2] == "DEFAULT")) a.point = InputAction::Point::Default;
      else if (w.size() == 3 && w[2] == "LEFT") a.point = InputAction::Point::Left;
      else if (w.size() == 3 && w[2] == "RIGHT") a.point = InputAction::Point::Right;
      else if (w.size() == 4) {
        double x, y;
        if (!ParseNumber(w[2], x) || !ParseNumber(w[3], y)) return fail("expected two numbers for the point of \"down\"");
        a.point = InputAction::Point::Explicit;
        a.x = float(x);
        a.y = float(y);
      } else {
        return fail("\"down\" takes DEFAULT, LEFT, RIGHT or a point <x> <y>");
      }
    } else if (verb == "up") {
      if (w.size() != 2) return fail("\"up\" takes nothing more");
      a.kind = InputAction::Kind::Up;
    } else if (verb == "click") {
      if (w.size() < 3) return fail("\"click\" needs an object path");
      a.kind = InputAction::Kind::Click;
      // The path is the rest of the line, so object names may hold spaces.
      const size_t at = line.find("click") + 5;
      // The time before it has parsed as a number, so the first "click" in the line is the verb.
      // In "2.5 click Menu/Play Button" it is found at 4, `at` is 9 and the path starts at 10. The
      // third word checked for above guarantees there is something to find.
      a.target = line.substr(line.find_first_not_of(" \t", at));
      // Trailing blanks would become part of the name, as would the '\r' that getline leaves on
      // lines ending in CRLF.
      a.target.erase(a.target.find_last_not_of(" \t\r") + 1);
    } else if (verb == "call") {
      if (w.size() < 3 || w.size() > 4) return fail("\"call\" needs an operation and at most one argument");
      a.kind = InputAction::Kind::Call;
      a.target = w[2];
      if (w.size() == 4) a.argument = w[3];
    } else if (verb == "ui") {
      if (w.size() != 2) return fail("\"ui\" takes nothing more");
      a.kind = InputAction::Kind::Ui;
    } else {
      return fail("unknown action \"" + verb + "\" (expected down, up, click, call or ui)");
    }
    script.actions.push_back(std::move(a));
  }
  // Lines may be written in any order. A stable sort keeps "1 down" before "1 up" when they stand
  // that way in the text, where a plain sort could swap them.
  std::stable_sort(script.actions.begin(), script.actions.end(),
                   [](const InputAction& a, const InputAction& b) { return a.time < b.time; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  engine::DataErrors problems;
  const auto bytes = engine::ReadAssetBytes(path, path, problems);
  if (!bytes) {
    // Reading the front entry relies on ReadAssetBytes having recorded a problem whenever it
    // returns no bytes.
    error = path + ": " + problems.front().message;
    return std::nullopt;
  }
  return Parse(std::string(bytes->begin(), bytes->end()), path, error);
}

}  // namespace sim
