/*
 * Passes every read and write of a typed remote value straight to the engine's Prefs store under
 * the value's own Key. The getters hand Prefs the in-app default as the fallback, and the setters
 * are const because they change the store and not the object.
 */
#include "services/FirebaseRemoteValues.h"

#include <fmt/format.h>

#include "engine/storage/Prefs.h"

namespace QuorvaneSDKSlim {

using engine::Prefs;

FirebaseStringValue::FirebaseStringValue(std::string i_Key, std::string i_DefaultValue)
    : Key(std::move(i_Key)), m_DefaultValue(std::move(i_DefaultValue)) {}
std::string FirebaseStringValue::Value() const { return Prefs::GetString(Key, m_DefaultValue); }
void FirebaseStringValue::SetValue(const std::string& value) const { Prefs::SetString(Key, value); }

FirebaseIntValue::FirebaseIntValue(std::string i_Key, int i_DefaultValue) : Key(std::move(i_Key)), m_DefaultValue(i_DefaultValue) {}
int FirebaseIntValue::Value() const { return Prefs::GetInt(Key, m_DefaultValue); }
void FirebaseIntValue::SetValue(int value) const { Prefs::SetInt(Key, value); }

FirebaseFloatValue::FirebaseFloatValue(std::string i_Key, float i_DefaultValue)
    : Key(std::move(i_Key)), m_DefaultValue(i_DefaultValue) {}
float FirebaseFloatValue::Value() const { return Prefs::GetFloat(Key, m_DefaultValue); }
void FirebaseFloatValue::SetValue(float value) const { Prefs::SetFloat(Key, value); }
// Uses fmt because it prints the shortest exact form: 0.5 gives "Default : 0.5", where
// std::to_string would give 0.500000.
std::string FirebaseFloatValue::m_DefaultValueStr() const { return fmt::format("Default : {}", m_DefaultValue); }

FirebaseBoolValue::FirebaseBoolValue(std::string i_Key, bool i_DefaultValue) : Key(std::move(i_Key)), m_DefaultValue(i_DefaultValue) {}
// The default takes the same 1/0 form as a stored value, so a missing key with default true
// compares 1 == 1. A stored 2 reads as false.
bool FirebaseBoolValue::Value() const { return Prefs::GetInt(Key, m_DefaultValue ? 1 : 0) == 1; }
void FirebaseBoolValue::SetValue(bool value) const { Prefs::SetInt(Key, value ? 1 : 0); }

}  // namespace QuorvaneSDKSlim
