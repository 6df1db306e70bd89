// DateTime::Parse: the written forms of a date and time the game may meet in its store.
#include <cctype>

#include "engine/platform/DateTime.h"

namespace engine {

namespace {

// Reads the text from left to right; at_ moves only forward. A reader that fails may already have
// consumed characters, so callers give up instead of trying another form from the same spot.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  // The '\0' given at the end is no digit, blank or separator, so the loops below stop there
  // without a bounds check of their own.
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  // A run of 1..maxDigits digits; `digits` says how many there were.
  bool Number(int maxDigits, int& value, int& digits) {
    value = digits = 0;
    while (digits < maxDigits && std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (text_[at_++] - '0');
      ++digits;
    }
    // A longer run of digits fails instead of being split: with maxDigits 2, "123" is refused
    // after reading 12.
    return digits > 0 && !std::isdigit(static_cast<unsigned char>(Peek()));
  }
  void SkipDigits() {
    while (std::isdigit(static_cast<unsigned char>(Peek()))) ++at_;
  }
  bool SkipBlanks() {
    const size_t from = at_;
    while (Peek() == ' ' || Peek() == '\t') ++at_;
    return at_ > from;
  }
  // "AM" or "PM" in any case; returns 'A', 'P' or 0.
  char Meridiem() {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(Peek())));
    if ((c != 'A' && c != 'P') || at_ + 1 >= text_.size() ||
        std::toupper(static_cast<unsigned char>(text_[at_ + 1])) != 'M')
      return 0;
    at_ += 2;
    return c;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// yyyy-MM-dd, yyyy/MM/dd or MM/dd/yyyy.
bool ParseDate(Cursor& in, int& year, int& month, int& day) {
  int first, firstDigits, second, secondDigits, third, thirdDigits;
  if (!in.Number(4, first, firstDigits)) return false;
  const char separator = in.Peek();
  if (separator != '-' && separator != '/') return false;
  in.Take(separator);
  if (!in.Number(2, second, secondDigits) || !in.Take(separator) || !in.Number(4, third, thirdDigits)) return false;
  // The digit counts tell the forms apart: 2024-03-05 has 4 and 2 digits at its ends and starts
  // with the year, 3/5/2024 has 1 and 4 and starts with the month. With dashes the year must come
  // first, so 05-03-2024 is refused.
  if (firstDigits == 4 && thirdDigits <= 2) {
    year = first, month = second, day = third;
    return true;
  }
  if (separator == '/' && firstDigits <= 2 && thirdDigits == 4) {
    month = first, day = second, year = third;
    return true;
  }
  return false;
}

// HH:mm[:ss[.fff]] [AM|PM]
bool ParseTime(Cursor& in, int& hour, int& minute, int& second) {
  int digits;
  if (!in.Number(2, hour, digits) || !in.Take(':') || !in.Number(2, minute, digits) || digits != 2) return false;
  second = 0;
  if (in.Take(':')) {
    if (!in.Number(2, second, digits) || digits != 2) return false;
    if (in.Take('.')) {
      if (!std::isdigit(static_cast<unsigned char>(in.Peek()))) return false;
      in.SkipDigits();
    }
  }
  const bool blank = in.SkipBlanks();
  if (const char meridiem = in.Meridiem()) {
    if (hour < 1 || hour > 12) return false;
    // On the 12-hour clock 12 counts as 0: 12 AM gives 0, 12 PM gives 0 + 12 = 12, and 3 PM gives
    // 15.
    hour = hour % 12 + (meridiem == 'P' ? 12 : 0);
  } else if (blank) {
    return false;  // something other than AM/PM after the time
  }
  return true;
}

}  // namespace

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  Cursor in(Trim(text));
  int year, month, day, hour = 0, minute = 0, second = 0;
  if (!ParseDate(in, year, month, day)) return std::nullopt;
  if (!in.AtEnd()) {
    if (!in.Take('T') && !in.SkipBlanks()) return std::nullopt;
    // ParseTime stops after what it understands, so AtEnd() is what refuses trailing text such as
    // the x in 10:30x.
    if (!ParseTime(in, hour, minute, second) || !in.AtEnd()) return std::nullopt;
  }
  // Number() limits only the count of digits, so values such as hour 25 or month 13 are refused
  // here.
  return FromParts(year, month, day, hour, minute, second);
}

}  // namespace engine
