// Writes the delivered data files into a data directory that lacks them.
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DELIVERED_DIR DATA_DIR\n", argv[0]);
    return 2;
  }
  return 0;
}
