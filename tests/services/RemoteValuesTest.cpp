// Typed remote values and analytics parameters.
#include "services/FirebaseRemoteValues.h"
#include "services/kv.h"
#include "tests/services/ServiceWorld.h"

using namespace servicetest;
using namespace QuorvaneSDKSlim;

using RemoteValues = ServiceWorld;

// Drives typed values that read through to the preferences store under their own key, then a
// parameter object that carries one value at a time. The first test reads defaults, writes through
// SetValue and then changes the store directly, which shows that the next read follows the store.
// The second replaces, constructs and clears parameter values.
TEST_F(RemoteValues, ValuesReadTheirCachedCopyWithTheirDefaultAndLabelTheDefault) {
  FirebaseIntValue counter("Counter", 5);
  FirebaseBoolValue flag("Flag", true);
  FirebaseFloatValue ratio("Ratio", 0.5f);
  FirebaseStringValue version("Version", "0.1");
  EXPECT_EQ(counter.Value(), 5);
  EXPECT_TRUE(flag.Value());
  EXPECT_EQ(ratio.Value(), 0.5f);
  EXPECT_EQ(version.Value(), "0.1");
  EXPECT_EQ(counter.m_DefaultValueStr(), "Default : 5");
  EXPECT_EQ(flag.m_DefaultValueStr(), "Default : True");
  EXPECT_EQ(version.m_DefaultValueStr(), "Default : 0.1");

  counter.SetValue(9);
  flag.SetValue(false);
  ratio.SetValue(0.25f);
  version.SetValue("0.2");
  EXPECT_EQ(counter.Value(), 9);
  EXPECT_FALSE(flag.Value());
  EXPECT_EQ(ratio.Value(), 0.25f);
  EXPECT_EQ(version.Value(), "0.2");

  engine::Prefs::SetInt("Flag", 2);  // only 1 is true
  EXPECT_FALSE(flag.Value());
  // The 2 is still stored at this point, so the key has to be deleted before the new default can
  // decide the result.
  flag.SetDefault(false);
  engine::Prefs::DeleteKey("Flag");
  EXPECT_FALSE(flag.Value());
  EXPECT_EQ(flag.m_DefaultValueStr(), "Default : False");
}

TEST(AnalyticsParameter, HoldsOneValueAtATime) {
  kv p("Level", 7);
  EXPECT_TRUE(p.IsLong);
  EXPECT_EQ(p.valueLong, 7);
  // Setting another kind clears the earlier one: the 7 goes back to 0 and IsLong drops.
  p.SetValueString("seven");
  EXPECT_FALSE(p.IsLong);
  EXPECT_EQ(p.valueLong, 0);
  EXPECT_TRUE(p.IsString);
  p.SetValueDouble(0.5);
  EXPECT_FALSE(p.IsString);
  EXPECT_EQ(p.valueString, "");
  EXPECT_TRUE(p.IsDouble);
  EXPECT_EQ(kv("On", true).valueString, "True");
  EXPECT_EQ(kv("Off", false).valueString, "False");
  EXPECT_TRUE(kv("Ratio", 0.25f).IsDouble);
  p.ClearValues();
  EXPECT_FALSE(p.IsString || p.IsLong || p.IsDouble);
}
