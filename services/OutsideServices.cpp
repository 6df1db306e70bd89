/*
 * Stores named values in insertion order using a linear search, and holds the single program-wide
 * set of services that Install replaces and Current returns.
 */
#include "services/OutsideServices.h"

namespace QuorvaneSDKSlim {

void OutsideValues::Set(const std::string& name, OutsideValue value) {
  for (auto& [key, held] : entries_)
    if (key == name) {
      // Overwriting in place keeps the entry's original position.
      held = std::move(value);
      return;
    }
  entries_.emplace_back(name, std::move(value));
}

OutsideServices& OutsideServices::Current() {
  static OutsideServices current;
  return current;
}

void OutsideServices::Install(OutsideServices services) { Current() = std::move(services); }

}  // namespace QuorvaneSDKSlim
