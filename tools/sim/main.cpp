#include "tools/sim/SimOptions.h"
#include <cstdio>
int main(int argc, char** argv) {
  (void)argc; (void)argv;
  std::fputs(sim::SimOptions::Usage(), stdout);
  return 2;
}
