// tiptoe: the game on the desktop.
#include <cstdio>

#include "app/App.h"

int main(int argc, char** argv) {
  std::string error;
  // Arguments start after the program name; a failed parse prints its error and the usage text,
  // then returns 2.
  auto options = app::AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "tiptoe: %s\n%s", error.c_str(), app::AppOptions::Usage());
    return 2;
  }
  return app::App(std::move(*options)).Run();
}
