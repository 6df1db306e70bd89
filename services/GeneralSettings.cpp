/*
 * Binds the build-wide settings to their names in the asset, which must match the strings given
 * here, and loads them through the default asset database.
 */
#include "services/GeneralSettings.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"

namespace QuorvaneSDKSlim {

TIPTOE_ASSET(GeneralSettings) {
  type.Field("IsDebugEnabled", &GeneralSettings::IsDebugEnabled);
  type.Field("RateUsLevels", &GeneralSettings::RateUsLevels);
  type.Field("GooglePlayId", &GeneralSettings::GooglePlayId);
  type.Field("AppStoreId", &GeneralSettings::AppStoreId);
}

const GeneralSettings* GeneralSettings::Load() { return engine::AssetDatabase::Default().Load<GeneralSettings>(kPath); }

}  // namespace QuorvaneSDKSlim
