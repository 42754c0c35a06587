#include <cstdio>
#include <cstring>

#include "version.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", nw::program_name, nw::program_version);
    return 0;
  }
  std::fprintf(stderr, "%s %s: the tracker screen is not built yet\n", nw::program_name, nw::program_version);
  return 1;
}
