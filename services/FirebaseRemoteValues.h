#pragma once
// Typed remote values. A remote value never lives in memory: reading it reads the cached copy
// in the settings store under its key, with its in-app default until a fetch wrote the key.
#include <string>

namespace QuorvaneSDKSlim {

struct FirebaseStringValue {
  std::string Key;
  std::string m_DefaultValue;

  FirebaseStringValue(std::string i_Key, std::string i_DefaultValue);
  std::string Value() const;
  void SetValue(const std::string& value) const;
  std::string m_DefaultValueStr() const { return "Default : " + m_DefaultValue; }
};

struct FirebaseIntValue {
  std::string Key;
  int m_DefaultValue = 0;

  FirebaseIntValue(std::string i_Key, int i_DefaultValue);
  int Value() const;
  void SetValue(int value) const;
  std::string m_DefaultValueStr() const { return "Default : " + std::to_string(m_DefaultValue); }
};

struct FirebaseFloatValue {
  std::string Key;
  float m_DefaultValue = 0;

  FirebaseFloatValue(std::string i_Key, float i_DefaultValue);
  float Value() const;
  void SetValue(float value) const;
  std::string m_DefaultValueStr() const;
};

// Stored as the integers 1 and 0; true only when the stored integer is 1.
struct FirebaseBoolValue {
  std::string Key;
  bool m_DefaultValue = false;

  FirebaseBoolValue(std::string i_Key, bool i_DefaultValue);
  bool Value() const;
  void SetValue(bool value) const;
  void SetDefault(bool i_Value) { m_DefaultValue = i_Value; }
  std::string m_DefaultValueStr() const { return std::string("Default : ") + (m_DefaultValue ? "True" : "False"); }
};

}  // namespace QuorvaneSDKSlim
