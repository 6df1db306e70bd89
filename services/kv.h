#pragma once
// One parameter of an analytics event: a key and a value that is a string, a 64-bit integer or
// a real number. At most one of the three flags is set.
#include <cstdint>
#include <string>

namespace QuorvaneSDKSlim {

struct kv {
  std::string key;
  bool IsString = false;
  std::string valueString;
  bool IsLong = false;
  int64_t valueLong = 0;
  bool IsDouble = false;
  double valueDouble = 0;

  kv() = default;
  kv(std::string i_Key, int i_Value) : key(std::move(i_Key)) { SetValueLong(i_Value); }
  kv(std::string i_Key, int64_t i_Value) : key(std::move(i_Key)) { SetValueLong(i_Value); }
  kv(std::string i_Key, std::string i_Value) : key(std::move(i_Key)) { SetValueString(std::move(i_Value)); }
  kv(std::string i_Key, const char* i_Value) : key(std::move(i_Key)) { SetValueString(i_Value); }
  kv(std::string i_Key, float i_Value) : key(std::move(i_Key)) { SetValueDouble(i_Value); }
  kv(std::string i_Key, double i_Value) : key(std::move(i_Key)) { SetValueDouble(i_Value); }
  kv(std::string i_Key, bool i_Value) : key(std::move(i_Key)) { SetValueString(i_Value ? "True" : "False"); }

  void ClearValues() {
    IsString = IsLong = IsDouble = false;
    valueString.clear();
    valueLong = 0;
    valueDouble = 0;
  }
  void SetValueString(std::string value) {
    ClearValues();
    valueString = std::move(value);
    IsString = true;
  }
  void SetValueLong(int64_t value) {
    ClearValues();
    valueLong = value;
    IsLong = true;
  }
  void SetValueDouble(double value) {
    ClearValues();
    valueDouble = value;
    IsDouble = true;
  }
};

}  // namespace QuorvaneSDKSlim
