#pragma once
// Problems found in data files, each with the file and a JSON pointer into it.
#include <string>
#include <vector>

namespace engine {

struct DataError {
  std::string file;
  std::string pointer;  // JSON pointer, "" for the whole document
  std::string message;
  std::string ToString() const { return file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message; }
};

using DataErrors = std::vector<DataError>;

}  // namespace engine
