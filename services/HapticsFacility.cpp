/*
 * Holds the single installed haptics facility in a function-local static built on first use, so
 * Current() has an object to return even before Install.
 */
#include "services/HapticsFacility.h"

namespace QuorvaneSDKSlim {

namespace {
class QuietHaptics final : public HapticsFacility {
 public:
  void Initialise() override {}
  void Release() override {}
  void Play(HapticTypes) override {}
};

std::unique_ptr<HapticsFacility>& Installed() {
  static std::unique_ptr<HapticsFacility> facility = std::make_unique<QuietHaptics>();
  return facility;
}
}  // namespace

HapticsFacility& HapticsFacility::Current() { return *Installed(); }

void HapticsFacility::Install(std::unique_ptr<HapticsFacility> i_Facility) {
  // The assignment destroys the previous facility, so a reference kept from Current() must not be
  // used afterwards.
  Installed() = i_Facility ? std::move(i_Facility) : std::make_unique<QuietHaptics>();
}

}  // namespace QuorvaneSDKSlim
