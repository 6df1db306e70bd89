/*
 * Binds the two ad mediation app keys to the names they have in the settings asset, and loads it
 * through the default asset database.
 */
#include "services/GameSettings.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"

namespace QuorvaneSDKSlim {

TIPTOE_ASSET(GameSettings) {
  type.Field("IronSourceAndroidID", &GameSettings::IronSourceAndroidID);
  type.Field("IronSourceAppleID", &GameSettings::IronSourceAppleID);
}

const GameSettings* GameSettings::Load() { return engine::AssetDatabase::Default().Load<GameSettings>(kPath); }

}  // namespace QuorvaneSDKSlim
